#include "ui/edit_box.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace ui {
namespace {
class ByteValidator : public QValidator {
 public:
  explicit ByteValidator(EditBox* box) : QValidator(box), box_(box) {}
  State validate(QString& input, int&) const override {
    return HasBytesFor(input, box_->Encoding()) ? Acceptable : Invalid;
  }

 private:
  EditBox* box_;
};

bool IsUndoKey(const QKeyEvent& event) {
  return event.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
}

// Named here rather than left to the platform's key bindings, which need not include Ctrl+Y.
bool IsRedoKey(const QKeyEvent& event) {
  return event.keyCombination() ==
             QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
         event.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

// Whether one of the window's own actions has the key as its shortcut.
bool IsWindowShortcut(const QWidget& box, const QKeyEvent& event) {
  const QKeySequence key(event.keyCombination());
  const QList<QAction*> actions = box.window()->actions();
  return std::any_of(actions.begin(), actions.end(),
                     [&key](const QAction* action) { return action->shortcuts().contains(key); });
}
}  // namespace

EditBox::EditBox(EncodingSource encoding, QWidget* parent)
    : QLineEdit(parent), encoding_(std::move(encoding)) {
  setValidator(new ByteValidator(this));
}

EditBox::~EditBox() { setValidator(nullptr); }

void EditBox::OfferCompletions(QCompleter* completer) {
  setCompleter(completer);
  // The list is a window of its own: it takes the box's look, not the desktop's.
  completer->popup()->setFont(font());
  completer->popup()->setPalette(palette());
  // Ahead of the completer's own filter, which would hand Escape on to the box as well.
  completer->popup()->installEventFilter(this);
}

bool EditBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && completer() && watched == completer()->popup() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    completer()->popup()->hide();
    return true;
  }
  return QLineEdit::eventFilter(watched, event);
}

bool EditBox::event(QEvent* event) {
  // Claimed before the window's shortcuts see them: the window's own undo would change cells
  // under the open box.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (IsUndoKey(key) || IsRedoKey(key)) {
      event->accept();
      return true;
    }
    // Left to the window even where the platform binds the key to a move in the line (Ctrl+E,
    // the end of the line, under X11).
    if (IsWindowShortcut(*this, key)) {
      event->ignore();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void EditBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit Finished();
      return;
    case Qt::Key_Escape:
      emit Cancelled();
      return;
    default:
      break;
  }
  if (IsUndoKey(*event)) {
    undo();
  } else if (IsRedoKey(*event)) {
    redo();
  } else {
    QLineEdit::keyPressEvent(event);
  }
}

void EditBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Switching to another program or opening a menu keeps the edit going; only a move of the
  // focus inside the window ends it.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
    return;
  }
  emit Finished();
}

}  // namespace ui
