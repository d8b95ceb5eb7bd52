#include "app/app_icon.h"
#include "app/main_window.h"
#include "app/start_up.h"
#include "ui/application.h"

int main(int argc, char** argv) {
  // The command line is answered before the GUI starts: --help needs no display.
  ui::Application::SetTitle(QStringLiteral("Tavrino"));
  ui::Application::setApplicationVersion(QStringLiteral(TAVRINO_VERSION));
  StartFiles files;
  if (const std::optional<int> status = ReadCommandLine(CommandLineArguments(argc, argv), files)) {
    return *status;
  }

  ui::Application app(argc, argv);
  app.setWindowIcon(AppIcon());
  try {
    MainWindow window;
    ShowMainWindow(window, files);
    app.exec();
  } catch (...) {
    ui::Application::ShowCurrentException();
  }
  return 0;
}
