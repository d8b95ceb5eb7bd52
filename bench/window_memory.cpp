// tavrino-bench-memory: the window's start and peak memory, read from outside (bash's `time`,
// `/usr/bin/time`).
//
//   tavrino-bench-memory --make-board COMPONENTS FILE [MAP]
//                                                       writes the generated netlist to FILE
//                                                       (and its map file to MAP)
//   tavrino-bench-memory [FILE]                         starts the real window as `tavrino FILE`
//                                                       does (no FILE: the empty window), and as
//                                                       soon as its grid is painted with the
//                                                       board in it, prints the status bar and
//                                                       ends at once
//
// Ending at once, without taking the window down, makes the process's wall time the time from
// its start until the user sees the board. Making the board is a run of its own, so that the
// generator's memory is not counted with the window's. The window runs offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/main_window.h"
#include "app/start_up.h"
#include "board_generator.h"
#include "ui/application.h"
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

// Tells when the grid has been painted with what the window is to show: any paint of the empty
// window, a paint after the netlist's components are counted in the status bar.
class ShownWatch : public QObject {
 public:
  ShownWatch(MainWindow& form, bool with_board) : access_(form), with_board_(with_board) {
    access_.grid()->viewport()->installEventFilter(this);
  }
  bool shown = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint &&
        (!with_board_ || access_.status_bar()->PanelText(0) != QStringLiteral("Components :"))) {
      shown = true;
    }
    return false;
  }

 private:
  MainWindowTestAccess access_;
  bool with_board_;
};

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
  StartFiles files;
  if (argc == 2) {
    const QFileInfo netlist(QString::fromLocal8Bit(argv[1]));
    if (!netlist.isFile()) {
      std::fprintf(stderr, "tavrino-bench-memory: no file %s\n", argv[1]);
      return 1;
    }
    files.netlist = netlist.absoluteFilePath();
  }
  ui::Application app(argc, argv);
  ui::Application::SetTitle(QStringLiteral("Tavrino"));

  MainWindow form;
  const ShownWatch watch(form, !files.netlist.isEmpty());
  ShowMainWindow(form, files);
  while (!watch.shown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  for (int panel = 0; panel < 3; ++panel) {
    std::printf("%s\n", qPrintable(MainWindowTestAccess(form).status_bar()->PanelText(panel)));
  }
  std::fflush(stdout);
  std::_Exit(0);
}
