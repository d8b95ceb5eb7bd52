#pragma once

#include <QLineEdit>

class QCompleter;

#include "ui/text_codec.h"

namespace ui {

// A one-line edit box over a cell that reports when the user is done with it: Finished when it
// loses the keyboard focus to another control of its window or on Return, Cancelled on Escape. It
// accepts only characters that have bytes in the encoding of the cells it edits, so that what the
// user sees in it is exactly what gets stored. While it has the focus, Ctrl+Z undoes and
// Ctrl+Shift+Z and Ctrl+Y redo its own typing; those keys do not reach the window. Any other key
// that is the shortcut of an action of its window goes to the window, whatever the platform binds
// it to in a line edit.
class EditBox : public QLineEdit {
  Q_OBJECT

 public:
  // `encoding` tells, each time the box checks a text, the encoding of the cells it edits.
  EditBox(EncodingSource encoding, QWidget* parent = nullptr);
  // The box may lose the focus as its QWidget part goes: its text is not checked any more then.
  ~EditBox() override;

  tavrino::CellEncoding Encoding() const { return encoding_(); }

  // Offers the completions of `completer` in a list under the box as the user types: Up, Down
  // and Return take one, typing on ignores the list, Escape closes it (and only then the box).
  void OfferCompletions(QCompleter* completer);

 signals:
  void Finished();
  void Cancelled();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  EncodingSource encoding_;
};

}  // namespace ui
