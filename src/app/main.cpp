#include "app/app_icon.h"
#include "app/main_window.h"
#include "ui/application.h"

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  ui::Application::SetTitle(QStringLiteral("Tavrino"));
  app.setWindowIcon(AppIcon());
  try {
    MainWindow window;
    window.show();
    app.exec();
  } catch (...) {
    ui::Application::ShowCurrentException();
  }
  return 0;
}
