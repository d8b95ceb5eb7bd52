#include "ui/edit_box.h"

#include <QFocusEvent>
#include <QValidator>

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
}  // namespace

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) { setValidator(new ByteValidator(this)); }

void EditBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Switching to another program or opening a menu keeps the edit going; only a move of the
  // focus inside the window ends it.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
    return;
  }
  emit Exit();
}

}  // namespace ui
