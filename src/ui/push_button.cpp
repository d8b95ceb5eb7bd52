#include "ui/push_button.h"

#include <QKeyEvent>

namespace ui {

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  // A default button gets a thicker frame once it has the focus.
  setAutoDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool is_return = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!is_return || modifiers != Qt::NoModifier) {
    QPushButton::keyPressEvent(event);
    return;
  }
  // A held key presses once: each press may open a dialog.
  if (!event->isAutoRepeat()) click();
  event->accept();
}

}  // namespace ui
