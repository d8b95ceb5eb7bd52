/*
 * Paints a row of text panels side by side. The panel list is the only state: AddPanel and
 * SetPanelText change it and schedule a repaint, and paintEvent takes each panel's place from
 * PanelRect, so the area marked for repainting and the area drawn follow one geometry.
 */
#include "ui/status_bar.h"

#include <QPainter>

#include "ui/bevel.h"

namespace ui {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
}

void StatusBar::AddPanel(int width, const QString& text) {
  panels_.append(Panel{width, text});
  update();
}

void StatusBar::SetPanelText(int index, const QString& text) {
  if (panels_[index].text == text) return;
  panels_[index].text = text;
  update(PanelRect(index));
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

void StatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  for (int i = 0; i < PanelCount(); ++i) {
    // Each panel is a sunken frame with a pixel of the bar's face between neighbours.
    const QRect frame = PanelRect(i).adjusted(0, 0, -2, 0);
    DrawBevel(painter, frame, pal, Bevel::kSunken);
    painter.setPen(pal.color(QPalette::WindowText));
    const QRect text_rect = frame.adjusted(2, 0, -1, 0);
    painter.setClipRect(text_rect);
    painter.drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     panels_[i].text);
    painter.setClipping(false);
  }
}

}  // namespace ui
