// tavrino-bench-memory [COMPONENTS]: opens a generated board of COMPONENTS components (100,000
// when not given; 0 opens nothing) into the real window through "Open NET", paints it, prints
// the status bar and ends. Run it under `/usr/bin/time -v` to read the window's peak memory.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/form1.h"
#include "board_generator.h"
#include "ui/application.h"
#include "ui/file_dialog.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int components = argc > 1 ? std::atoi(argv[1]) : 100'000;
  ui::Application app(argc, argv);
  ui::Application::SetTitle(QStringLiteral("Tavrino"));

  // The file is written and the generator's copy freed before the window exists, so that the
  // peak is the window's own.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("board.net"));
  if (components > 0) {
    const std::string netlist = tavrino::bench::MakeBoard(components).netlist;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(netlist.data(), static_cast<qint64>(netlist.size())) !=
            static_cast<qint64>(netlist.size())) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  ui::FileDialog::SetAnswererForTesting([&path](ui::FileDialog& dialog) {
    dialog.FileName = path;
    return true;
  });

  TForm1 form;
  form.show();
  QCoreApplication::processEvents();
  if (components > 0) {
    form.Button1->click();
    QCoreApplication::processEvents();
  }
  for (int panel = 0; panel < 3; ++panel) {
    std::printf("%s\n", qPrintable(form.StatusBar1->PanelText(panel)));
  }
  ui::FileDialog::SetAnswererForTesting(nullptr);
  return 0;
}
