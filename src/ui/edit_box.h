#pragma once

#include <QLineEdit>

#include "ui/text_codec.h"

namespace ui {

// A one-line edit box that reports when the user is done with it: Exit when it loses the keyboard
// focus to another control of its window or on Return, Cancel on Escape. It accepts only
// characters that have bytes in its cell encoding, so that what the user sees in it is exactly
// what gets stored. While it has the focus, Ctrl+Z undoes and Ctrl+Shift+Z and Ctrl+Y redo its
// own typing; those keys do not reach the window. Any other key that is the shortcut of an action
// of its window goes to the window, whatever the platform binds it to in a line edit.
class EditBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit EditBox(QWidget* parent = nullptr);

  // The encoding of the cells the box edits; the code page until set.
  CellEncoding Encoding() const { return encoding_; }
  void SetEncoding(CellEncoding encoding) { encoding_ = encoding; }

 signals:
  void Exit();
  void Cancel();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CellEncoding encoding_ = CellEncoding::kCodePage;
};

}  // namespace ui
