// Files that come from outside the window: a netlist named on the command line, and files
// dropped on the window from a file manager.
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include "app/path_names.h"
#include "app/start_up.h"
#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;
using tavrino::kRefDes;

// Row 3 is the one a part file is dropped on: row 5 shares its footprint, row 1 lies above it
// and row 4's footprint differs in a blank.
const char kFirst[] =
    "PARTS\n"
    "SO8 = U1\n"
    "DIP14 = U2;74HC00\n"
    "SO8 = U3\n"
    "SO8  = U4\n"
    "SO8 = U5\n"
    "NETS\n";
// What a dropped netlist holds: one component, unlike kFirst.
const char kDropped[] = "PARTS\r\nR0805 = R1\r\nNETS\r\n";
// U2 is row 2 of kFirst and its footprint there is DIP14 too, so a merge of this map names row 2
// alone "7400" and leaves the other four rows without a part.
const char kMap[] = " U2=7400  :DIP14 \r\n";

// kNetlistOpen means that kFirst was opened through the file dialog before the drag starts, which
// is why that state counts one dialog in the checks.
enum class State { kNoNetlist, kNetlistOpen };
enum class Spot {
  kOpenNetButton,
  kSaveAltButton,
  kStatusBar,
  kFootPrintRow3,
  kPartRow3,
  kFootPrintTitle
};
// What the drop is expected to change. kNothing also stands for a refused move: then no drop event
// is sent at all.
enum class Effect { kNothing, kOpened, kMerged, kRuled, kNamed };

}  // namespace

// The macro specialises a Qt template and has to stand at global scope, which is why the unnamed
// namespace closes before these lines and opens again after them. The test table's columns and
// QFETCH carry the three enums as metatypes.
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Spot)
Q_DECLARE_METATYPE(Effect)

namespace {

// Each answer starts out false. `drop` stays so when the move was refused, because DragFiles then
// sends a leave in place of the drop.
struct DragAnswers {
  bool enter = false;  // the drag came in (later moves reach the window)
  bool move = false;   // the file may be dropped at the point
  bool drop = false;   // the drop was taken, as a copy
};

// A point of the window over `spot`, in window coordinates.
QPoint PointOf(WindowFixture& w, Spot spot) {
  MainWindowTestAccess& f = w.window();
  const auto centre = [&f](QWidget* widget) {
    return widget->mapTo(f.widget(), widget->rect().center());
  };
  // The centre of a cell is relative to the grid's viewport, not to the grid widget, so it is
  // mapped from the viewport. Mapping from the grid would miss the cell by whatever frame lies
  // around the viewport.
  const auto cell = [&](int col, int row) {
    return f.grid()->viewport()->mapTo(f.widget(), w.CellCentre(col, row));
  };
  switch (spot) {
    case Spot::kOpenNetButton:
      return centre(f.open_net_button());
    case Spot::kSaveAltButton:
      return centre(f.save_alt_button());
    case Spot::kStatusBar:
      return centre(f.status_bar());
    case Spot::kFootPrintRow3:
      return cell(kFootPrint, 3);
    case Spot::kPartRow3:
      return cell(kPart, 3);
    case Spot::kFootPrintTitle:
      // Grid row 0 is the title row; the components start at row 1.
      return cell(kFootPrint, 0);
  }
  return {};
}

// Drags `urls` onto the window at `window_pos` as the platform does: the widget under the point
// gets an enter and at once a move, then, when the move was accepted, the drop (else a leave).
// Whatever the drop queued runs before this returns.
DragAnswers DragFiles(MainWindow* window, const QList<QUrl>& urls, QPoint window_pos,
                      Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
  // childAt() gives the innermost child at the point, or null where the window itself lies bare.
  // The position is then converted to that widget's coordinates, since a drag event carries the
  // position relative to its receiver.
  QWidget* target = window->childAt(window_pos);
  if (!target) target = window;
  const QPointF pos = target->mapFrom(window, window_pos);
  QMimeData data;
  data.setUrls(urls);
  DragAnswers answers;
  // Qt passes an enter event up from the target through its parents until a widget accepts it, and
  // that widget then receives the moves and the drop. So the enter has to be sent first: without
  // an accepted enter, a move has no receiver and stays ignored. Each event is set to ignored
  // before sending, so that an accepted one can only have been accepted by a handler.
  QDragEnterEvent enter(pos.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(target, &enter);
  answers.enter = enter.isAccepted();
  QDragMoveEvent move(pos.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
  move.ignore();
  QApplication::sendEvent(target, &move);
  // Being accepted is not enough. A drop taken as a move tells the source that it may remove its
  // file, so only an answer with the copy action counts.
  answers.move = move.isAccepted() && move.dropAction() == Qt::CopyAction;
  if (answers.move) {
    // By the time of a drop the mouse button has been released, hence NoButton here but LeftButton
    // in the enter and the move.
    QDropEvent drop(pos, actions, &data, Qt::NoButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(target, &drop);
    answers.drop = drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
  } else {
    // The leave ends the refused drag for its receiver, so that a later DragFiles call on the same
    // window starts afresh.
    QDragLeaveEvent leave;
    QApplication::sendEvent(target, &leave);
  }
  QCoreApplication::sendPostedEvents();
  return answers;
}

// The paths need not exist. Several tests pass part files in a "lib" folder to which they write
// nothing, and the drop still names rows from the path alone.
QList<QUrl> LocalFiles(const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  return urls;
}

}  // namespace

// The drop tests go through DragFiles to a fixture's window. The command line tests go through
// ReadCommandLine, through ShowMainWindow with a second window whose boxes the fixture answers and
// records, or through the built program. The window tests each make their own fixture, so counts
// of dialogs, messages and history steps start afresh in each.
class OpenFromOutsideTest : public QObject {
  Q_OBJECT

 private slots:
  // --- Dropped files ---

  void dropOfAFile_data() {
    QTest::addColumn<QStringList>("files");  // names in the folder "dropped", or URLs
    QTest::addColumn<State>("state");
    QTest::addColumn<Spot>("spot");
    // Kept apart from the effect because a drag may come in over a spot where it cannot be
    // dropped: the pointer can still move on to one where it can. Only a drag that could be
    // dropped nowhere is refused on entering.
    QTest::addColumn<bool>("enters");
    QTest::addColumn<Effect>("effect");

    const State none = State::kNoNetlist;
    const State open = State::kNetlistOpen;
    const QStringList net = {"board.net"};
    const QStringList map = {"board.mpf"};
    // No such file is written to the folder "dropped". The name given to the rows and the part
    // folder both come from the dropped path.
    const QStringList part = {"SO8W.prt"};
    QTest::newRow("netlist on a button")
        << net << none << Spot::kOpenNetButton << true << Effect::kOpened;
    // Without a netlist open, the drag arrives over a control that cannot be used yet. Qt skips
    // disabled widgets on the way up to the parents, so the window must still get the drag.
    QTest::newRow("netlist on a disabled button")
        << net << none << Spot::kSaveAltButton << true << Effect::kOpened;
    QTest::newRow("netlist in capitals on a cell, over another")
        << QStringList{"BOARD.NET"} << open << Spot::kFootPrintRow3 << true << Effect::kOpened;
    QTest::newRow("netlist on the status bar")
        << net << open << Spot::kStatusBar << true << Effect::kOpened;
    // With no table to merge into, no spot could take the map, so the drag is refused on entering
    // and not only at the move.
    QTest::newRow("map before any netlist")
        << map << none << Spot::kPartRow3 << false << Effect::kNothing;
    QTest::newRow("map on a button")
        << map << open << Spot::kOpenNetButton << true << Effect::kMerged;
    QTest::newRow("map in mixed case on a cell")
        << QStringList{"Board.Mpf"} << open << Spot::kPartRow3 << true << Effect::kMerged;
    QTest::newRow("rules file on a cell")
        << QStringList{"parts.rules"} << open << Spot::kPartRow3 << true << Effect::kRuled;
    QTest::newRow("rules file in capitals on a button")
        << QStringList{"PARTS.RULES"} << open << Spot::kOpenNetButton << true << Effect::kRuled;
    QTest::newRow("rules file before any netlist")
        << QStringList{"parts.rules"} << none << Spot::kPartRow3 << false << Effect::kNothing;
    QTest::newRow("part file on a FootPrint cell")
        << part << open << Spot::kFootPrintRow3 << true << Effect::kNamed;
    QTest::newRow("part file in capitals on a FootPrint cell")
        << QStringList{"SO8W.PRT"} << open << Spot::kFootPrintRow3 << true << Effect::kNamed;
    // The same file is taken two rows above on the FootPrint cell of this row. A Part cell takes
    // it only as part of a selection of several rows, which partFileDropOnASelectionNamesIt
    // covers.
    QTest::newRow("part file on a Part cell")
        << part << open << Spot::kPartRow3 << true << Effect::kNothing;
    QTest::newRow("part file on the FootPrint title")
        << part << open << Spot::kFootPrintTitle << true << Effect::kNothing;
    QTest::newRow("part file on a button")
        << part << open << Spot::kOpenNetButton << true << Effect::kNothing;
    QTest::newRow("part file before any netlist")
        << part << none << Spot::kFootPrintRow3 << false << Effect::kNothing;
    // The file holds a readable netlist, as does "net" in the next row. Both are refused all the
    // same, so it is the extension that decides and not the content.
    QTest::newRow("a file of another kind")
        << QStringList{"board.alt"} << open << Spot::kFootPrintRow3 << false << Effect::kNothing;
    QTest::newRow("a file without extension")
        << QStringList{"net"} << open << Spot::kFootPrintRow3 << false << Effect::kNothing;
    // Each of the two would be taken alone; it is the number of files that makes the drag
    // unacceptable.
    QTest::newRow("two netlists") << QStringList{"board.net", "BOARD.NET"} << none
                                  << Spot::kOpenNetButton << false << Effect::kNothing;
    QTest::newRow("a netlist and a map") << QStringList{"board.net", "board.mpf"} << open
                                         << Spot::kOpenNetButton << false << Effect::kNothing;
    QTest::newRow("a netlist on the web") << QStringList{"https://example.com/board.net"} << none
                                          << Spot::kOpenNetButton << false << Effect::kNothing;
  }
  void dropOfAFile() {
    QFETCH(QStringList, files);
    QFETCH(State, state);
    QFETCH(Spot, spot);
    QFETCH(bool, enters);
    QFETCH(Effect, effect);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    if (state == State::kNetlistOpen) w.OpenNetlist("first.net", kFirst);
    QVERIFY(QDir().mkpath(w.Path("dropped")));
    // Names that differ only in case get the same content, so a file system that ignores case,
    // where the second write replaces the first, gives the same results.
    for (const char* name : {"board.net", "BOARD.NET", "net"}) {
      w.WriteFile(QStringLiteral("dropped/") + name, kDropped);
    }
    for (const char* name : {"board.mpf", "Board.Mpf"}) {
      w.WriteFile(QStringLiteral("dropped/") + name, kMap);
    }
    for (const char* name : {"parts.rules", "PARTS.RULES"}) {
      // Footprint, value and part name, separated by tabs. Only U2 of kFirst has footprint DIP14
      // and value 74HC00, so the rule gives the same single name as kMap.
      w.WriteFile(QStringLiteral("dropped/") + name, "DIP14\t74HC00\t7400\r\n");
    }
    w.WriteFile("dropped/board.alt", kDropped);
    QList<QUrl> urls;
    for (const QString& file : files) {
      // The colon is looked for in the name from the test table, not in the full path, so a drive
      // letter in the fixture's folder cannot turn a local file into a URL.
      urls.append(file.contains(QLatin1Char(':')) ? QUrl(file)
                                                  : QUrl::fromLocalFile(w.Path("dropped/" + file)));
    }

    // This state is taken after first.net was opened and before the drag, so that the kNothing
    // case compares against what the drop found and the other cases can count the steps it added.
    const std::vector<std::string> cells = w.AllCells();
    const QString net_name = f.net_name_field()->text();
    const QString work_dir = f.board().WorkDir();
    const QString part_dir = f.board().PartDir();
    const int steps = f.part_history()->count();
    const QString dropped_dir = w.Path("dropped") + QDir::separator();

    // Every spot lies on a control: the drag reaches the window through it.
    const QPoint point = PointOf(w, spot);
    QVERIFY(f.widget()->childAt(point));
    const DragAnswers answers = DragFiles(f.widget(), urls, point);

    QCOMPARE(answers.enter, enters);
    // A refusal has to show while the file is still being dragged. An accepted move followed by a
    // drop that does nothing would fail here.
    QCOMPARE(answers.move, effect != Effect::kNothing);
    QCOMPARE(answers.drop, effect != Effect::kNothing);
    QCOMPARE(w.messages(), QStringList());
    QCOMPARE(w.questions(), QStringList());  // nothing unsaved to ask about
    // The one dialog is the one that opened first.net; the drop itself must show none.
    QCOMPARE(w.dialogs_shown(), state == State::kNetlistOpen ? 1 : 0);
    switch (effect) {
      case Effect::kNothing:
        QCOMPARE(w.AllCells(), cells);
        QCOMPARE(f.net_name_field()->text(), net_name);
        // Eight blanks are what the field shows as long as no map has been merged.
        QCOMPARE(f.map_name_field()->text(), QStringLiteral("        "));
        QCOMPARE(f.board().WorkDir(), work_dir);
        QCOMPARE(f.board().PartDir(), part_dir);
        QCOMPARE(f.part_history()->count(), steps);
        break;
      case Effect::kOpened:
        // The title row and the one component R1.
        QCOMPARE(f.grid()->RowCount(), 2);
        // The blank after the "=" in the netlist line stays part of the cell.
        QCOMPARE(w.Cell(kRefDes, 1), std::string(" R1"));
        QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 1"));
        // baseName() cuts at the first dot and keeps the case, so "BOARD.NET" is shown as "BOARD".
        QCOMPARE(f.net_name_field()->text(), QFileInfo(files.front()).baseName());
        QCOMPARE(FileNameOfPath(f.board().NetlistPath()), files.front());
        QCOMPARE(f.board().WorkDir(), dropped_dir);
        QVERIFY(f.load_map_button()->isEnabled());
        break;
      case Effect::kMerged:
        QCOMPARE(w.Parts(), std::vector<std::string>({" ", "7400", " ", " ", " "}));
        QCOMPARE(f.map_name_field()->text(), QFileInfo(files.front()).baseName());
        QCOMPARE(f.board().WorkDir(), dropped_dir);
        QCOMPARE(f.part_history()->count(), steps + 1);
        break;
      case Effect::kRuled:
        QCOMPARE(w.Parts(), std::vector<std::string>({" ", "7400", " ", " ", " "}));
        QCOMPARE(f.board().RulesPath(), w.Path("dropped/" + files.front()));
        // Unlike a netlist or a map, a rules file leaves the work folder where it was and is
        // remembered by its own path.
        QCOMPARE(f.board().WorkDir(), work_dir);
        QCOMPARE(f.part_history()->count(), steps + 1);
        break;
      case Effect::kNamed:
        // The drop on row 3 names that row and the later ones with exactly its footprint: row 5,
        // but not row 1 above it, nor row 4, whose footprint has one blank more. Two of five rows
        // are named, which leaves the three counted in the status bar below.
        QCOMPARE(w.Parts(), std::vector<std::string>({" ", " ", "SO8W", " ", "SO8W"}));
        QCOMPARE(f.board().PartDir(), dropped_dir);
        QCOMPARE(f.board().WorkDir(), work_dir);
        QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :3"));
        break;
    }
  }

  // A drag that offers only to move the file is refused: taking it would let the file manager
  // delete the netlist.
  void aDragThatOnlyMovesIsRefused() {
    WindowFixture w;
    w.WriteFile("board.net", kDropped);
    const DragAnswers answers = DragFiles(w.window().widget(), LocalFiles({w.Path("board.net")}),
                                          PointOf(w, Spot::kOpenNetButton), Qt::MoveAction);
    QVERIFY(!answers.enter && !answers.move && !answers.drop);
    // The grid has 15 rows while no netlist is open; reading kDropped would have made it 2.
    QCOMPARE(w.window().grid()->RowCount(), 15);
    QVERIFY(QFile::exists(w.Path("board.net")));
  }

  // The part file is picked by the drop as by the dialog: the same names, one step to undo.
  void partFileDropIsOneStepOfTheHistory() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kFirst);
    const QString lib = w.Path("lib") + QDir::separator();
    // Of "SO8.V2.prt" the rows get "SO8", the part before the first dot.
    QVERIFY(
        DragFiles(f.widget(), LocalFiles({lib + "SO8.V2.prt"}), PointOf(w, Spot::kFootPrintRow3))
            .drop);
    QCOMPARE(w.Parts(), std::vector<std::string>({" ", " ", "SO8", " ", "SO8"}));
    QCOMPARE(f.part_history()->count(), 1);
    // One step holds both cells, rows 3 and 5, so a single undo clears them together.
    QCOMPARE(f.ChangedCellCount(0), 2);

    // The next pick in the dialog starts where the dropped file lay.
    w.CancelNextDialog();
    // The dialog is opened only to see the folder it starts in. It is cancelled, so the history
    // still has one step for the undo below.
    w.DoubleClickCell(kFootPrint, 2);
    QCOMPARE(w.last_dialog().initial_dir, lib);

    f.part_history()->undo();
    // The undo must also bring the count in the status bar back to five, not just the cells.
    QCOMPARE(w.Parts(), std::vector<std::string>(5, " "));
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :5"));
    f.part_history()->redo();
    QCOMPARE(w.Parts(), std::vector<std::string>({" ", " ", "SO8", " ", "SO8"}));
  }

  // On a row of a selection of several, a part file names the selection, from any of its cells.
  void partFileDropOnASelectionNamesIt() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kFirst);
    w.ClickCell(kPart, 1);
    w.ClickCell(kPart, 3, Qt::ShiftModifier);
    const QString lib = w.Path("lib") + QDir::separator();
    // The drop lands on a Part cell, which would refuse the file if only one row were selected.
    QVERIFY(DragFiles(f.widget(), LocalFiles({lib + "TP.prt"}), PointOf(w, Spot::kPartRow3)).drop);
    // Footprints play no part here: row 2 is a DIP14 and is named with the two SO8 rows.
    QCOMPARE(w.Parts(), std::vector<std::string>({"TP", "TP", "TP", " ", " "}));
    QCOMPARE(f.part_history()->count(), 1);

    // On a row outside the selection it names that row and the later ones of its footprint.
    w.ClickCell(kPart, 4);
    w.ClickCell(kPart, 5, Qt::ShiftModifier);
    QVERIFY(DragFiles(f.widget(), LocalFiles({lib + "SO8N.prt"}), PointOf(w, Spot::kFootPrintRow3))
                .drop);
    // Row 3 lies outside the selection of rows 4 and 5, so the footprint decides. Row 3 loses its
    // "TP" to the new name and row 5 follows it. Row 4 is selected but stays empty because its
    // footprint differs, and row 1 keeps "TP" because it lies above.
    QCOMPARE(w.Parts(), std::vector<std::string>({"TP", "TP", "SO8N", " ", "SO8N"}));
  }

  // A drop while the edit box is open stores the box first, as a click on Load MPF would.
  void mapDropStoresTheOpenEditBoxFirst() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kFirst);
    w.WriteFile("board.mpf", kMap);
    w.DoubleClickCell(kPart, 1);
    // The text is typed but not confirmed, so at the time of the drop it exists only in the edit
    // box.
    w.Type(QStringLiteral("7404"));
    QVERIFY(DragFiles(f.widget(), LocalFiles({w.Path("board.mpf")}), PointOf(w, Spot::kStatusBar))
                .drop);
    QVERIFY(!f.part_edit()->isVisible());
    QCOMPARE(w.Parts(), std::vector<std::string>({"7404", "7400", " ", " ", " "}));
    // The stored edit is the first step and the merge the second, so each can be undone by itself.
    QCOMPARE(f.part_history()->count(), 2);
  }

  // A part file whose name the netlist's text cannot hold is refused as a pick of it is.
  void partFileDropReportsAsThePickDoes() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kFirst);
    const QString file = w.Path("lib") + QStringLiteral("/\u03A9-SO8.prt");
    // The drop counts as taken although the name is refused: the drag looks at the kind of file
    // and the spot, and the name is judged only when the rows are to be named.
    QVERIFY(DragFiles(f.widget(), LocalFiles({file}), PointOf(w, Spot::kFootPrintRow3)).drop);
    w.AnswerNextDialog(file);
    w.DoubleClickCell(kFootPrint, 3);
    QCOMPARE(w.messages().size(), 2);
    QCOMPARE(w.messages()[0], w.messages()[1]);
    QCOMPARE(w.Parts(), std::vector<std::string>(5, " "));
    // A refused name leaves no empty step behind, neither from the drop nor from the dialog.
    QCOMPARE(f.part_history()->count(), 0);
  }

  // A dropped netlist throws the part names away as Open NET does: only after the question.
  void netlistDropAsksAboutUnsavedPartNames() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kFirst);
    w.WriteFile("board.net", kDropped);
    // The drop of a part file makes the unsaved names that the question is about.
    QVERIFY(DragFiles(f.widget(), LocalFiles({w.Path("lib/SO8W.prt")}),
                      PointOf(w, Spot::kFootPrintRow3))
                .drop);
    const std::vector<std::string> cells = w.AllCells();

    w.AnswerNextQuestion(ui::SaveAnswer::kCancel);
    // The drop is accepted even though the question is then cancelled, so an accepted drop does
    // not mean that the netlist was opened. The checks below show that the table, the name and the
    // history were left alone.
    QVERIFY(DragFiles(f.widget(), LocalFiles({w.Path("board.net")}), PointOf(w, Spot::kStatusBar))
                .drop);
    QCOMPARE(w.questions().size(), 1);
    QCOMPARE(w.AllCells(), cells);
    QCOMPARE(f.net_name_field()->text(), QStringLiteral("first"));
    QCOMPARE(f.part_history()->count(), 1);

    // Open NET asks the same question.
    w.AnswerNextQuestion(ui::SaveAnswer::kCancel);
    Click(f.open_net_button());
    QCOMPARE(w.questions().size(), 2);
    QCOMPARE(w.questions()[1], w.questions()[0]);
    // Still only the dialog that opened first.net: cancelling the question stops Open NET before
    // it asks for a file.
    QCOMPARE(w.dialogs_shown(), 1);

    w.AnswerNextQuestion(ui::SaveAnswer::kDiscard);
    QVERIFY(DragFiles(f.widget(), LocalFiles({w.Path("board.net")}), PointOf(w, Spot::kStatusBar))
                .drop);
    QCOMPARE(w.questions().size(), 3);
    QCOMPARE(w.Cell(kRefDes, 1), std::string(" R1"));
    QCOMPARE(f.net_name_field()->text(), QStringLiteral("board"));
    // The new netlist starts with an empty history, so the names thrown away cannot be brought
    // back into a table of other rows.
    QCOMPARE(f.part_history()->count(), 0);
  }

  // --- The command line ---

  void commandLineNamesTheFiles_data() {
    QTest::addColumn<QStringList>("arguments");
    // Under the current folder; "/" starts an absolute one.
    QTest::addColumn<QString>("netlist");
    QTest::addColumn<QString>("map");
    QTest::newRow("nothing") << QStringList{"tavrino"} << QString() << QString();
    QTest::newRow("a name") << QStringList{"tavrino", "board.net"} << "board.net" << QString();
    QTest::newRow("a relative path")
        << QStringList{"tavrino", "./sub/../sub/board.net"} << "sub/board.net" << QString();
    QTest::newRow("an absolute path")
        << QStringList{"tavrino", "/tmp/x/board.net"} << "/tmp/x/board.net" << QString();
    QTest::newRow("a name like an option, after --")
        << QStringList{"tavrino", "--", "-x.net"} << "-x.net" << QString();
    // Only the map extension is set apart, in any case of letters; a name with another extension
    // such as ".txt" is taken as the netlist.
    QTest::newRow("any other extension is a netlist")
        << QStringList{"tavrino", "board.txt"} << "board.txt" << QString();
    QTest::newRow("a map file alone")
        << QStringList{"tavrino", "Board.MPF"} << QString() << "Board.MPF";
    QTest::newRow("a map file, then its netlist")
        << QStringList{"tavrino", "board.mpf", "board.net"} << "board.net"
        << "board.mpf";
  }
  void commandLineNamesTheFiles() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, netlist);
    QFETCH(QString, map);
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    StartFiles named;
    const std::optional<int> status = ReadCommandLine(arguments, named);
    // The current folder belongs to the whole process. It is put back before the first comparison,
    // because a failing QCOMPARE returns at once and would leave the later tests in a folder that
    // is deleted with `dir`.
    QDir::setCurrent(before);
    QCOMPARE(status, std::nullopt);
    // Full paths as the system writes them: "C:\\boards\\board.net" on Windows, where "/tmp" is
    // on the current drive.
    const auto expected = [&dir](const QString& path) {
      // An argument that was not given must stay empty. Without this line it would turn into the
      // path of the folder itself.
      if (path.isEmpty()) return path;
      // The canonical path is used because the temporary folder may be reached through a link,
      // while the current folder is reported with links resolved.
      const QDir current(QDir(dir.path()).canonicalPath());
      return QDir::toNativeSeparators(QDir::cleanPath(current.absoluteFilePath(path)));
    };
    QCOMPARE(named.netlist, expected(netlist));
    QCOMPARE(named.map, expected(map));
  }

  // As main() does it: the window shows first, the netlist opens when the events run.
  void commandLineNetlistOpensOnceTheWindowShows() {
    WindowFixture w;  // answers the boxes
    w.WriteFile("board.v2.net", kFirst);
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(w.Path(QString())));
    StartFiles files;
    QCOMPARE(ReadCommandLine({"tavrino", "board.v2.net"}, files), std::nullopt);
    // The current folder is back to the old one before the window opens the file, so the relative
    // name works only if ReadCommandLine has already made it a full path.
    QDir::setCurrent(before);

    MainWindow window;
    MainWindowTestAccess f(window);
    ShowMainWindow(window, files);
    QVERIFY(window.isVisible());
    // Still the empty grid right after showing: the netlist must not be read inside
    // ShowMainWindow. Once the queued events run, the grid has 6 rows, the title and five
    // components.
    QCOMPARE(f.grid()->RowCount(), 15);
    QCoreApplication::sendPostedEvents();
    QTRY_COMPARE(f.grid()->RowCount(), 6);

    QCOMPARE(w.messages(), QStringList());
    QCOMPARE(w.questions(), QStringList());
    QCOMPARE(w.dialogs_shown(), 0);
    // The field shows the name up to the first dot, while the board's path keeps "board.v2.net"
    // whole.
    QCOMPARE(f.net_name_field()->text(), QStringLiteral("board"));
    QCOMPARE(FileNameOfPath(f.board().NetlistPath()), QStringLiteral("board.v2.net"));
    QCOMPARE(f.board().WorkDir(),
             QDir::toNativeSeparators(QDir(w.Path(QString())).canonicalPath() + QLatin1Char('/')));
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 5"));
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :5"));
    QVERIFY(f.save_alt_button()->isEnabled() && f.load_map_button()->isEnabled());

    // Save ALT reads it from where it was named.
    w.AnswerNextDialog(w.Path("board.alt"));
    Click(f.save_alt_button());
    QCOMPARE(w.messages(), QStringList());
    // kFirst has bare line feeds, but the ALT is written with carriage return and line feed.
    QVERIFY(w.ReadFile("board.alt").starts_with("PARTS\r\n"));
  }

  // Each path, a missing file and then the fixture's folder itself, is given to a new window as
  // from the command line and to the fixture's window through Open NET. Both must report the same
  // message and end with the same work folder and name field.
  void commandLineNetlistThatCannotBeReadIsReportedAsByOpenNet() {
    WindowFixture w;
    for (const QString& path : {w.Path("missing.net"), w.Path(QString())}) {
      // The fixture collects the messages of both windows in one list, so each round adds two:
      // entries 0 and 1 for the missing file, 2 and 3 for the folder. The checks after the loop
      // read the first of each pair.
      const qsizetype shown = w.messages().size();
      MainWindow window;
      MainWindowTestAccess f(window);
      ShowMainWindow(window, {.netlist = path, .map = {}});
      QTRY_COMPARE(w.messages().size(), shown + 1);
      QVERIFY(f.save_alt_button()->isEnabled());
      QCOMPARE(f.grid()->RowCount(), 15);

      w.AnswerNextDialog(path);
      Click(w.window().open_net_button());
      QCOMPARE(w.messages().size(), shown + 2);
      QCOMPARE(w.messages()[shown], w.messages()[shown + 1]);
      QCOMPARE(f.board().WorkDir(), w.window().board().WorkDir());
      QCOMPARE(f.net_name_field()->text(), w.window().net_name_field()->text());
    }
    QCOMPARE(w.messages()[0],
             FileError("Error open file", w.Path("missing.net"), "No such file or directory"));
    QCOMPARE(w.messages()[2], FileError("Error open file", w.Path(QString()), "Is a directory"));
  }

  // A map file on the command line loads once a netlist fills the table: the one named beside
  // it, or the one Open NET asks for from the map's folder. Without one, nothing is merged.
  void commandLineMapFileLoadsIntoItsNetlist_data() {
    QTest::addColumn<bool>("netlist_named");      // the command line names kFirst's file too
    QTest::addColumn<QString>("netlist_picked");  // answer to Open NET; empty: cancelled
    QTest::addColumn<bool>("merged");
    QTest::newRow("named beside it") << true << QString() << true;
    QTest::newRow("picked in Open NET") << false << "board.net" << true;
    QTest::newRow("Open NET cancelled") << false << QString() << false;
    QTest::newRow("a netlist that cannot be read") << false << "missing.net" << false;
  }
  void commandLineMapFileLoadsIntoItsNetlist() {
    QFETCH(bool, netlist_named);
    QFETCH(QString, netlist_picked);
    QFETCH(bool, merged);
    WindowFixture w;
    w.WriteFile("board.net", kFirst);
    // The map lies in another folder than the netlist, so that the work folder and the dialog's
    // start folder show which of the two files they came from.
    QVERIFY(QDir().mkdir(w.Path("maps")));
    w.WriteFile("maps/board.mpf", kMap);
    if (netlist_picked.isEmpty()) {
      // This also applies when the netlist is named on the command line. No dialog is expected
      // then, and the merged result shows that none was needed.
      w.CancelNextDialog();
    } else {
      w.AnswerNextDialog(w.Path(netlist_picked));
    }

    MainWindow window;
    MainWindowTestAccess f(window);
    ShowMainWindow(window, {.netlist = netlist_named ? w.Path("board.net") : QString(),
                            .map = w.Path("maps/board.mpf")});
    QCoreApplication::sendPostedEvents();
    // The wait ends when the netlist has filled the table or when a dialog has been shown. Waiting
    // for the 6 rows alone would time out in the two cases where no netlist gets opened.
    QTRY_COMPARE(f.grid()->RowCount() == 6 || w.dialogs_shown() == 1, true);

    if (!netlist_named) {
      QCOMPARE(w.dialogs_shown(), 1);
      QCOMPARE(w.last_dialog().kind, ui::FileDialog::Kind::kOpen);
      QCOMPARE(w.last_dialog().filter_index, 1);
      QCOMPARE(w.last_dialog().initial_dir, w.Path("maps/"));
    }
    QCOMPARE(w.questions(), QStringList());
    if (merged) {
      QCOMPARE(w.messages(), QStringList());
      QCOMPARE(f.grid()->Cell(kPart, 2), std::string("7400"));
      QCOMPARE(f.map_name_field()->text(), QStringLiteral("board"));
      QCOMPARE(f.part_history()->count(), 1);
      // The work folder is the map's and not the netlist's, as the map is the file loaded last.
      QCOMPARE(f.board().WorkDir(), w.Path("maps/"));
    } else {
      QCOMPARE(f.map_name_field()->text(), QStringLiteral("        "));
      QCOMPARE(f.part_history()->count(), 0);
      // Cancelling the dialog is no error and gives no message. A netlist that cannot be read
      // gives its own message, and none about the map that was left unmerged.
      const QStringList expected =
          netlist_picked.isEmpty()
              ? QStringList()
              : QStringList{FileError("Error open file", w.Path(netlist_picked),
                                      "No such file or directory")};
      QCOMPARE(w.messages(), expected);
    }
  }

  // The program itself: what it prints, and the status it ends with, before any window and
  // without a display to show one on.
  void programAnswersHelpVersionAndUsageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Tavrino 2.8\n"
                               << "";
    // The pattern's ".*" stands for the name under which the program was started, which depends on
    // where it was built.
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << "Usage: .* \\[options\\] \\[FILE.net\\] \\[FILE.mpf\\]\n"
                            << "";
    QTest::newRow("two netlists") << QStringList{"a.net", "b.txt"} << 1 << ""
                                  << "Tavrino: one netlist and one map file at a time\n";
    // "b.MPF" counts as a second map in spite of its capitals and of the netlist between the two.
    QTest::newRow("two map files") << QStringList{"a.mpf", "a.net", "b.MPF"} << 1 << ""
                                   << "Tavrino: one netlist and one map file at a time\n";
    QTest::newRow("an unknown option") << QStringList{"--map", "a.mpf"} << 1 << ""
                                       << "Tavrino: Unknown option 'map'.\n";
  }
  void programAnswersHelpVersionAndUsageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess program;
    // Without a runtime folder Qt warns about it on standard error.
    QTemporaryDir runtime_dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir.path());
    // With these removed the program has no display to connect to and no platform chosen by the
    // test run, so it can only succeed if it answers before it needs a window.
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(QString::fromLatin1(display));
    }
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TAVRINO_WINDOW_PATH), arguments);
    QVERIFY(program.waitForFinished(30000));
    // A crash is told apart first, because the exit code means something only after a normal end.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
    // An empty pattern would match any text, so the cases that should print nothing are compared
    // exactly instead.
    if (out.isEmpty()) {
      QCOMPARE(printed, QString());
    } else {
      // The pattern may match anywhere in the output, which lets the list of options follow the
      // usage line of --help.
      QVERIFY2(QRegularExpression(out).match(printed).hasMatch(), qPrintable(printed));
    }
    // Standard error is compared in full, so a single warning from Qt would fail the test; that is
    // what the runtime folder above prevents.
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), err);
  }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the declaration.
TAVRINO_TEST_MAIN(OpenFromOutsideTest)
#include "open_from_outside_test.moc"
