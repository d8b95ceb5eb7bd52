#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

namespace ui {

// A status bar of numbered panels (from 0) of fixed widths; the last one stretches to the right
// edge. Each panel shows one line of text in the bar's font.
class StatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit StatusBar(QWidget* parent = nullptr);

  void AddPanel(int width, const QString& text = QString());
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  int PanelWidth(int index) const { return panels_[index].width; }
  QString PanelText(int index) const { return panels_[index].text; }
  void SetPanelText(int index, const QString& text);

  // The panel's rectangle in the bar, the last one stretched.
  QRect PanelRect(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Panel {
    int width;
    QString text;
  };
  QVector<Panel> panels_;
};

}  // namespace ui
