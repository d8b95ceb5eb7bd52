#pragma once

#include <QStatusBar>
#include <QString>
#include <QVector>

class QLabel;

namespace ui {

// A status bar of numbered panels (from 0) of fixed widths; the last one stretches to the right
// edge. Each panel is a label with a sunken border that shows one line of text in the bar's font,
// so that a screen reader reads the bar's texts as the user sees them. A tooltip set on the bar
// shows over every panel.
class StatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit StatusBar(QWidget* parent = nullptr);

  void AddPanel(int width, const QString& text = QString());
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  int PanelWidth(int index) const { return panels_[index].width; }
  QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);
  // The panel's label.
  QLabel* Panel(int index) const { return panels_[index].label; }

  // The panel's rectangle in the bar, the last one stretched.
  QRect PanelRect(int index) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlacePanels();

  struct PanelEntry {
    int width;
    QLabel* label;
  };
  QVector<PanelEntry> panels_;
};

}  // namespace ui
