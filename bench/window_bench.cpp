// The window, offscreen: "Open NET" of a big board into the real grid, through the dialog, until
// the counts are shown; one part typed into the edit box with its recount; a part-file pick that
// names every row of a footprint, and its undo; the part names the edit box offers; and
// "Load MPF" with its revision report.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QByteArray>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QKeySequence>
#include <QObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "boards.h"
#include "ui/application.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "window/main_window_test_access.h"
#include "window/user_files.h"

namespace tavrino::bench {
namespace {

// Counts the paints of a widget, to tell that the grid was really drawn after a command.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Answers every file dialog with one path and swallows message boxes while it lives.
class AnsweredDialogs {
 public:
  explicit AnsweredDialogs(const QString& path) {
    ui::FileDialog::SetAnswererForTesting(
        [path](const ui::FileDialog&, const ui::FileDialog::Request&) -> std::optional<QString> {
          return path;
        });
    ui::SetMessageSinkForTesting([](const QString&) {});
  }
  ~AnsweredDialogs() {
    ui::FileDialog::SetAnswererForTesting(nullptr);
    ui::SetMessageSinkForTesting(nullptr);
  }
};

// The application object, made by the first window benchmark and kept to the end. Until then
// the process has no GUI, like the batch tool, so that the core benchmarks measure the core alone:
// on AVX-512 machines Qt's GUI leaves the upper halves of the vector registers dirty at times
// (after its start-up, after a window is closed), and until something clears them plain SSE code
// such as the map merge runs about three times slower. bench/run-bench.sh therefore runs the core
// and the window in two processes.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "tavrino-bench";
  static char* argv[] = {name, nullptr};
  static const ui::Application* application = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every window starts as on a first run, and the user's own settings stay as they are.
    KeepAwayFromUserFiles();
    auto* made = new ui::Application(argc, argv);
    ui::Application::SetTitle(QStringLiteral("Tavrino"));
    return made;
  }();
  (void)application;
}

std::unique_ptr<MainWindow> ShownWindow() {
  EnsureApplication();
  auto form = std::make_unique<MainWindow>();
  form->show();
  QCoreApplication::processEvents();
  return form;
}

// The counts the status bar shows once the board is open and nothing is assigned yet.
bool ShowsOpenedBoard(MainWindow& form, int components) {
  return MainWindowTestAccess(form).status_bar()->PanelText(0) ==
             QStringLiteral("Components : %1").arg(components) &&
         MainWindowTestAccess(form).status_bar()->PanelText(1) ==
             QStringLiteral("No parts :%1").arg(components) &&
         MainWindowTestAccess(form).status_bar()->PanelText(2) == QStringLiteral("New :0");
}

// A shown window with the board of `components` components opened through "Open NET", as a user
// opens it; none when the board does not show.
std::unique_ptr<MainWindow> WindowWithBoard(int components) {
  const AnsweredDialogs dialogs(NetlistFileOf(components));
  std::unique_ptr<MainWindow> form = ShownWindow();
  MainWindowTestAccess(*form).open_net_button()->click();
  QCoreApplication::processEvents();
  if (!ShowsOpenedBoard(*form, components)) return nullptr;
  return form;
}

// 8a. "Open NET" clicked in a new window: the dialog answers, the file is read into the grid's
// table, the counts are shown and the grid is painted. Making and closing the window is not
// timed.
void BM_WindowOpenNet(benchmark::State& state) {
  const int components = static_cast<int>(state.range(0));
  const AnsweredDialogs dialogs(NetlistFileOf(components));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<MainWindow> form = ShownWindow();
    auto* painted = new PaintCounter(MainWindowTestAccess(*form).grid()->viewport());
    state.ResumeTiming();

    MainWindowTestAccess(*form).open_net_button()->click();
    QCoreApplication::processEvents();

    state.PauseTiming();
    if (!ShowsOpenedBoard(*form, components) || painted->paints == 0) {
      state.SkipWithError("the board was not shown");
    }
    form.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * components);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(BoardOf(components).netlist.size()));
}
BENCHMARK(BM_WindowOpenNet)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// 8b. One edit with the board open: the Part cell of row 1 double-clicked (the box opens over
// it), a name typed, the box left (the name is stored and the counts recomputed), the window
// painted. Every other edit clears the cell again, so both counts move.
void BM_WindowEditPart(benchmark::State& state) {
  const int components = static_cast<int>(state.range(0));
  const std::unique_ptr<MainWindow> form = WindowWithBoard(components);
  if (!form) {
    state.SkipWithError("the board was not opened");
    return;
  }
  ui::ComponentGrid& grid = *MainWindowTestAccess(*form).grid();
  grid.SetRow(1);
  grid.SetCol(kPart);
  bool typed = false;
  for (auto _ : state) {
    MainWindowTestAccess(*form).EditCell(kPart, 1);
    typed = !typed;
    MainWindowTestAccess(*form).part_edit()->setText(typed ? QStringLiteral("LM358") : QString());
    // As typing does: a box left untyped stores nothing.
    MainWindowTestAccess(*form).part_edit()->setModified(true);
    MainWindowTestAccess(*form).StoreEdit();
    QCoreApplication::processEvents();
  }
  const int no_part = typed ? components - 1 : components;
  if (MainWindowTestAccess(*form).status_bar()->PanelText(1) !=
      QStringLiteral("No parts :%1").arg(no_part)) {
    state.SkipWithError("the edit was not counted");
  }
  state.SetItemsProcessed(state.iterations() * components);
}
BENCHMARK(BM_WindowEditPart)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// The window's Ctrl+Z, as the key triggers it.
QAction* UndoAction(MainWindow& form) {
  for (QAction* action : form.actions()) {
    if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Z)) return action;
  }
  return nullptr;
}

// 8d. A part-file pick on the FootPrint cell of row 1 of an open board (the dialog answers
// LM358.prt): every row of that footprint named as one step of the history (13,400 rows of the
// 100,000-component board), counted and painted; and Ctrl+Z, which takes the step back. Each is
// timed alone: the other one of the pair is not timed.
void WindowPickAndUndo(benchmark::State& state, bool time_undo) {
  const int components = static_cast<int>(state.range(0));
  const std::unique_ptr<MainWindow> form = WindowWithBoard(components);
  QAction* undo = form ? UndoAction(*form) : nullptr;
  if (undo == nullptr) {
    state.SkipWithError("the board was not opened");
    return;
  }
  MainWindowTestAccess access(*form);
  const ComponentTable& table = access.board().Table();
  int named = 0;
  for (int row = 1; row < table.RowCount(); ++row) {
    named += table.Cell(kFootPrint, row) == table.Cell(kFootPrint, 1);
  }
  const AnsweredDialogs dialogs(QStringLiteral("/parts/LM358.prt"));
  bool counted = true;
  for (auto _ : state) {
    if (time_undo) state.PauseTiming();
    access.EditCell(kFootPrint, 1);
    QCoreApplication::processEvents();
    counted &=
        access.status_bar()->PanelText(1) == QStringLiteral("No parts :%1").arg(components - named);
    if (time_undo) {
      state.ResumeTiming();
    } else {
      state.PauseTiming();
    }
    undo->trigger();
    QCoreApplication::processEvents();
    counted &= access.status_bar()->PanelText(1) == QStringLiteral("No parts :%1").arg(components);
    if (!time_undo) state.ResumeTiming();
  }
  if (!counted) state.SkipWithError("the pick or its undo was not counted");
  state.counters["rows"] = named;
  state.SetItemsProcessed(state.iterations() * named);
}
void BM_WindowPickPart(benchmark::State& state) { WindowPickAndUndo(state, false); }
void BM_WindowUndoPick(benchmark::State& state) { WindowPickAndUndo(state, true); }
BENCHMARK(BM_WindowPickPart)->Apply(BoardSizes)->Apply(TimedLikeTheRest);
BENCHMARK(BM_WindowUndoPick)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// A Part cell of 50 MB on row 1 of an open board: the grid painted again with it in view, and
// the tooltip over it worked out, both from the cell's start alone.
void BM_WindowHugeCell(benchmark::State& state) {
  const int components = static_cast<int>(state.range(0));
  const std::unique_ptr<MainWindow> form = WindowWithBoard(components);
  if (!form) {
    state.SkipWithError("the board was not opened");
    return;
  }
  MainWindowTestAccess access(*form);
  std::string huge;
  huge.reserve(50u << 20);
  for (int i = 0; huge.size() < (50u << 20); ++i) huge.append("LM358_").append(std::to_string(i));
  access.SetPart(1, huge);
  QCoreApplication::processEvents();
  ui::ComponentGrid& grid = *access.grid();
  auto* painted = new PaintCounter(grid.viewport());
  const QPoint over = grid.CellRect(kPart, 1).center();
  bool tip = true;
  for (auto _ : state) {
    grid.viewport()->repaint();
    tip &= !grid.ToolTipAt(over).isEmpty();
  }
  if (painted->paints == 0 || !tip) state.SkipWithError("the cell was not shown");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(huge.size()));
}
BENCHMARK(BM_WindowHugeCell)->Arg(1'000)->Apply(TimedLikeTheRest);

// 8c. The names offered in the edit box, on a board whose parts are 5,000 distinct names: the
// box opened over a Part cell (the list of known names made) and a few characters typed (the
// list filtered and shown), then the box closed unchanged.
void BM_WindowPartNameList(benchmark::State& state) {
  const int components = static_cast<int>(state.range(0));
  const std::unique_ptr<MainWindow> form = WindowWithBoard(components);
  if (!form) {
    state.SkipWithError("the board was not opened");
    return;
  }
  MainWindowTestAccess access(*form);
  constexpr int kNames = 5'000;
  access.ChangeCells([](ComponentTable& table) {
    for (int row = 1; row < table.RowCount(); ++row) {
      table.SetCell(kPart, row, "PART_" + std::to_string(row % kNames));
    }
  });
  QCompleter* completer = access.part_edit()->completer();
  int offered = 0;
  for (auto _ : state) {
    access.EditCell(kPart, 1);
    for (const char* typed : {"_1", "_12", "_123"}) {
      completer->setCompletionPrefix(QString::fromLatin1(typed));
      completer->complete();
      QCoreApplication::processEvents();
    }
    offered = completer->completionCount();
    access.StoreEdit();
  }
  // "_123" is in PART_123 and PART_1230 .. PART_1239.
  if (completer->model()->rowCount() != kNames || offered != 11) {
    state.SkipWithError("the names offered are not the board's");
  }
  state.SetItemsProcessed(state.iterations() * components);
}
BENCHMARK(BM_WindowPartNameList)->Arg(100'000)->Apply(TimedLikeTheRest);

// The board's map file (of the earlier revision) as a file, written on first use.
QString MapFileOf(int components) {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("board%1.mpf").arg(components));
  if (!QFile::exists(path)) {
    QFile file(path);
    const std::string& map = BoardOf(components).map;
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(map.data(), static_cast<qint64>(map.size())) !=
            static_cast<qint64>(map.size())) {
      return {};
    }
  }
  return path;
}

// 8d. "Load MPF" of the earlier revision's map on the open board: the merge with its report, the
// counts, and the revision report's window shown beside the table with its lists (about 5 % of
// the components each new, gone, and changed in footprint) and painted. The board is opened
// again, untimed, before each merge.
void BM_WindowLoadMap(benchmark::State& state) {
  const int components = static_cast<int>(state.range(0));
  const QString map_path = MapFileOf(components);
  std::unique_ptr<MainWindow> form = ShownWindow();
  MainWindowTestAccess access(*form);
  bool reported = true;
  for (auto _ : state) {
    state.PauseTiming();
    {
      const AnsweredDialogs dialogs(NetlistFileOf(components));
      access.open_net_button()->click();
      QCoreApplication::processEvents();
    }
    const AnsweredDialogs dialogs(map_path);
    state.ResumeTiming();

    access.load_map_button()->click();
    QCoreApplication::processEvents();

    state.PauseTiming();
    reported = reported && access.report_window()->isVisible() && access.ReportLines().size() > 4;
    state.ResumeTiming();
  }
  if (!reported) state.SkipWithError("the revision was not reported");
  state.SetItemsProcessed(state.iterations() * components);
}
BENCHMARK(BM_WindowLoadMap)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

}  // namespace
}  // namespace tavrino::bench
