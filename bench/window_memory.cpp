// tavrino-bench-memory: the window's peak memory, read with `/usr/bin/time -v`.
//
//   tavrino-bench-memory --make-board COMPONENTS FILE [MAP]
//                                                       writes the generated netlist to FILE
//                                                       (and its map file to MAP)
//   tavrino-bench-memory [FILE]                         opens FILE into the real window through
//                                                       "Open NET" (no FILE: the empty window),
//                                                       paints it, prints the status bar, ends
//
// Making the board is a run of its own, so that the generator's memory is not counted with the
// window's. The window runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "board_generator.h"
#include "ui/application.h"
#include "ui/file_dialog.h"
#include "window/main_window_test_access.h"
#include "window/user_files.h"

namespace {

int WriteFile(const char* path, const std::string& bytes) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size())) {
    std::fprintf(stderr, "tavrino-bench-memory: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

int MakeBoardFiles(int components, const char* netlist_path, const char* map_path) {
  const tavrino::bench::Board board = tavrino::bench::MakeBoard(components);
  if (WriteFile(netlist_path, board.netlist) != 0) return 1;
  return map_path ? WriteFile(map_path, board.map) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--make-board") == 0) {
    return MakeBoardFiles(std::atoi(argv[2]), argv[3], argc == 5 ? argv[4] : nullptr);
  }
  if (argc > 2) {
    std::fprintf(stderr,
                 "usage: tavrino-bench-memory [FILE] | --make-board COMPONENTS FILE [MAP]\n");
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  KeepAwayFromUserFiles();
  const QString path = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
  ui::Application app(argc, argv);
  ui::Application::SetTitle(QStringLiteral("Tavrino"));
  ui::FileDialog::SetAnswererForTesting(
      [&path](const ui::FileDialog&, const ui::FileDialog::Request&) -> std::optional<QString> {
        return path;
      });

  MainWindow form;
  form.show();
  QCoreApplication::processEvents();
  if (!path.isEmpty()) {
    MainWindowTestAccess(form).open_net_button()->click();
    QCoreApplication::processEvents();
  }
  for (int panel = 0; panel < 3; ++panel) {
    std::printf("%s\n", qPrintable(MainWindowTestAccess(form).status_bar()->PanelText(panel)));
  }
  ui::FileDialog::SetAnswererForTesting(nullptr);
  return 0;
}
