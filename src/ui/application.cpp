#include "ui/application.h"

#include <exception>

#include "ui/message_box.h"

namespace ui {
namespace {
QString& TitleText() {
  static QString title;
  return title;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  // Qt cannot carry an exception through its event loop, so it stops here.
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentException();
    return false;
  }
}

QString Application::Title() { return TitleText(); }

void Application::SetTitle(const QString& title) {
  TitleText() = title;
  // The title names the program for the desktop; the window keeps its own caption.
  QCoreApplication::setApplicationName(title);
}

void Application::ShowCurrentException() {
  QString text;
  try {
    throw;
  } catch (const std::exception& e) {
    text = QString::fromLocal8Bit(e.what());
  } catch (...) {
    text = QStringLiteral("Unknown error");
  }
  ShowMessage(nullptr, text, /*is_error=*/true);
}

}  // namespace ui
