#pragma once

#include <QLineEdit>

namespace ui {

// A one-line edit box that reports when it loses the keyboard focus to another control of its
// window (Exit), and that accepts only characters that have a byte in the cell encoding, so that
// what the user sees in it is exactly what gets stored.
class EditBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit EditBox(QWidget* parent = nullptr);

 signals:
  void Exit();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace ui
