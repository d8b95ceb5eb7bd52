#include "app/app_icon.h"
#include "app/main_window.h"
#include "app/start_up.h"
#include "ui/application.h"

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  ui::Application::SetTitle(QStringLiteral("Tavrino"));
  ui::Application::setApplicationVersion(QStringLiteral(TAVRINO_VERSION));
  app.setWindowIcon(AppIcon());
  const StartFiles files = FilesOfCommandLine(ui::Application::arguments());
  try {
    MainWindow window;
    ShowMainWindow(window, files);
    app.exec();
  } catch (...) {
    ui::Application::ShowCurrentException();
  }
  return 0;
}
