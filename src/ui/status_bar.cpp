#include "ui/status_bar.h"

#include <QLabel>
#include <QPainter>

#include "ui/bevel.h"

namespace ui {
namespace {

// A panel: its text inside a sunken border, drawn over any text that reaches it. Qt's styles
// frame a label in their own way; the panels keep the one-pixel bevel of the table's cells.
class PanelLabel : public QLabel {
 public:
  PanelLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setIndent(2);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    QPainter painter(this);
    DrawBevel(painter, rect(), palette(), Bevel::kSunken);
  }
};

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setSizeGripEnabled(false);
}

void StatusBar::AddPanel(int width, const QString& text) {
  auto* label = new PanelLabel(text, this);
  panels_.append(PanelEntry{width, label});
  PlacePanels();
  label->show();
}

QString StatusBar::PanelText(int index) const { return panels_[index].label->text(); }

void StatusBar::SetPanelText(int index, const QString& text) {
  QLabel* label = panels_[index].label;
  if (label->text() != text) label->setText(text);
}

QRect StatusBar::PanelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += panels_[i].width;
  // With widths 100 and 50 in a bar 400 wide, panel 1 starts at 100 and is 300 wide; its stored 50
  // counts only once another panel follows it.
  const int width =
      index == PanelCount() - 1 ? qMax(0, this->width() - left) : panels_[index].width;
  return QRect(left, 0, width, height());
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  PlacePanels();
}

void StatusBar::PlacePanels() {
  // The bar's face shows between neighbours.
  for (int i = 0; i < PanelCount(); ++i) {
    panels_[i].label->setGeometry(PanelRect(i).adjusted(0, 0, -2, 0));
  }
}

}  // namespace ui
