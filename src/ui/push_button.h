#pragma once

#include <QPushButton>

namespace ui {

// A push button that the keyboard presses while it has the focus: Space, as every button, and
// Return or Enter, without being a default button (which would draw it differently).
class PushButton : public QPushButton {
  Q_OBJECT

 public:
  PushButton(const QString& caption, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ui
