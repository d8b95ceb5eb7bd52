#include "ui/message_box.h"

#include <QMessageBox>

#include "ui/application.h"

namespace ui {
namespace {
MessageSink& Sink() {
  static MessageSink sink;
  return sink;
}
}  // namespace

void ShowMessage(QWidget* parent, const QString& text, bool is_error) {
  if (Sink()) {
    Sink()(text);
    return;
  }
  QMessageBox box(is_error ? QMessageBox::Critical : QMessageBox::NoIcon, Application::Title(),
                  text, QMessageBox::Ok, parent);
  box.exec();
}

void SetMessageSinkForTesting(MessageSink sink) { Sink() = std::move(sink); }

}  // namespace ui
