// Part assignment from the grid: the part-file pick on a FootPrint cell and the edit box over a
// Part cell, driven with real double-clicks and key presses.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;
using tavrino::kRefDes;

// `rows` components whose footprints cycle through FP0, FP1 and FP2.
std::string LongBoard(int rows) {
  std::string netlist = "PARTS\n";
  for (int i = 1; i <= rows; ++i) {
    netlist += "FP" + std::to_string(i % 3) + " = R" + std::to_string(i) + "\n";
  }
  return netlist + "NETS\n";
}

// The box's place as the window computes it from the cell's rectangle, 74 x 20.
QRect BoxOver(MainWindowTestAccess& f, int row) {
  const QRect cell = f.grid()->CellRect(kPart, row);
  return QRect(f.grid()->viewport()->mapTo(f.widget(), cell.topLeft() - QPoint(1, 1)),
               QSize(74, 20));
}

// The box stands open and focused over the Part cell of `row`, holding the cell's text all
// selected, and is what the user sees there.
void CheckBoxOpenOver(MainWindowTestAccess& f, int row) {
  QVERIFY(f.part_edit()->isVisible());
  QTRY_VERIFY(f.part_edit()->hasFocus());
  const QString part = f.grid()->CellText(kPart, row);
  QCOMPARE(f.part_edit()->text(), part);
  QCOMPARE(f.part_edit()->selectedText(), part);
  QCOMPARE(f.part_edit()->geometry(), BoxOver(f, row));
  const QPoint cell_centre =
      f.grid()->viewport()->mapTo(f.widget(), f.grid()->CellRect(kPart, row).center());
  QCOMPARE(f.widget()->childAt(cell_centre), f.part_edit());
}

void CheckCounts(MainWindowTestAccess& f, int no_part, int marked_new) {
  QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :%1").arg(no_part));
  QCOMPARE(f.status_bar()->PanelText(2), QStringLiteral("New :%1").arg(marked_new));
  QCOMPARE(f.find_no_part_button()->isVisible(), no_part > 0);
  QCOMPARE(f.find_new_button()->isVisible(), marked_new > 0);
  if (no_part == 0) QCOMPARE(f.find_no_part_button()->text(), QStringLiteral("Find NoPart"));
  if (marked_new == 0) QCOMPARE(f.find_new_button()->text(), QStringLiteral("Find New"));
}

enum class Leave { kClickOnGrid, kTab, kReturn, kEscape };

// Records the mouse events that reach the grid's viewport.
class MouseEventLog : public QObject {
 public:
  std::vector<QEvent::Type> types;
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        types.push_back(event->type());
        break;
      default:
        break;
    }
    return false;
  }
};

}  // namespace

Q_DECLARE_METATYPE(Leave)

class EditingTest : public QObject {
  Q_OBJECT

 private slots:
  void pickOnFootPrintNamesTheRowAndLowerRowsWithItsFootprint() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    f.SetPart(1, "OLD");
    f.SetPart(6, "NEW");
    CheckCounts(f, 5, 1);

    const QString lib = w.Path("lib") + QDir::separator();
    w.AnswerNextDialog(lib + "SO8.V2.prt");
    w.DoubleClickCell(kFootPrint, 3);

    QCOMPARE(w.dialogs_shown(), 2);  // the netlist's and the part file's
    QCOMPARE(w.last_dialog().kind, ui::FileDialog::Kind::kOpen);
    QCOMPARE(w.last_dialog().filter_index, 3);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral(" "));
    QCOMPARE(w.last_dialog().initial_dir, QString());
    QCOMPARE(f.board().PartDir(), lib);
    // Rows 3, 6 and 7 carry "SO8 " exactly; row 1 lies above, rows 4 and 5 differ in a blank
    // or in case.
    const std::vector<std::string> parts = {"Part", "OLD", " ", "SO8", " ", " ", "SO8", "SO8"};
    QCOMPARE(w.Column(kPart), parts);
    CheckCounts(f, 3, 0);

    // The next pick starts in the folder of this one, with the name preset to a blank again.
    const QString other = w.Path("other") + QDir::separator();
    w.AnswerNextDialog(other + "SO8W.prt");
    w.DoubleClickCell(kFootPrint, 4);
    QCOMPARE(w.last_dialog().initial_dir, lib);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral(" "));
    QCOMPARE(f.board().PartDir(), other);
    QCOMPARE(w.Cell(kPart, 4), std::string("SO8W"));
    CheckCounts(f, 2, 0);

    w.AnswerNextDialog(lib + "DIP14.prt");
    w.DoubleClickCell(kFootPrint, 2);
    w.AnswerNextDialog(lib + "SO8L.prt");
    w.DoubleClickCell(kFootPrint, 5);
    QCOMPARE(w.Cell(kPart, 2), std::string("DIP14"));
    QCOMPARE(w.Cell(kPart, 5), std::string("SO8L"));
    CheckCounts(f, 0, 0);
    QCOMPARE(w.dialogs_shown(), 5);
  }

  void cancelledPickChangesNothing() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    w.AnswerNextDialog(w.Path("lib") + "/DIP14.prt");
    w.DoubleClickCell(kFootPrint, 2);
    const std::vector<std::string> parts = w.Column(kPart);
    const QString part_dir = f.board().PartDir();
    // Marks the panel: a recount after the cancel would overwrite it.
    f.status_bar()->SetPanelText(1, QStringLiteral("unchanged"));

    w.CancelNextDialog();
    w.DoubleClickCell(kFootPrint, 1);
    QCOMPARE(w.dialogs_shown(), 3);
    QCOMPARE(w.last_dialog().initial_dir, part_dir);
    QCOMPARE(w.Column(kPart), parts);
    QCOMPARE(f.board().PartDir(), part_dir);
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("unchanged"));
    QVERIFY(f.find_no_part_button()->isVisible());
  }

  void doubleClickReachesTheGridAsPressThenDoubleClick() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    MouseEventLog log;
    f.grid()->viewport()->installEventFilter(&log);
    w.DoubleClickCell(kPart, 3);
    const std::vector<QEvent::Type> expected = {
        QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
        QEvent::MouseButtonRelease};
    QCOMPARE(log.types, expected);
    QCOMPARE(f.grid()->Col(), kPart);
    QCOMPARE(f.grid()->Row(), 3);
    CheckBoxOpenOver(f, 3);

    // A double-click event alone, without its press, still selects the cell before the box opens.
    w.Press(Qt::Key_Tab);
    log.types.clear();
    QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       w.CellCentre(kPart, 5));
    QCOMPARE(log.types, std::vector<QEvent::Type>{QEvent::MouseButtonDblClick});
    QCOMPARE(f.grid()->Row(), 5);
    CheckBoxOpenOver(f, 5);
  }

  void editBoxOpensHoldingThePartSelected() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    f.SetPart(7, "RES_10K");
    f.SetPart(3, "R\xe9sum\xe9");
    QCOMPARE(f.part_edit()->text(), QStringLiteral("Edit1"));
    const std::vector<std::string> parts = w.Column(kPart);
    for (int row : {1, 7, 3}) {
      w.DoubleClickCell(kPart, row);
      QCOMPARE(f.grid()->Col(), kPart);
      QCOMPARE(f.grid()->Row(), row);
      CheckBoxOpenOver(f, row);
      QCOMPARE(f.part_edit()->size(), QSize(74, 20));
      w.Press(Qt::Key_Tab);
    }
    QCOMPARE(f.part_edit()->text(), QStringLiteral("R\u00e9sum\u00e9"));
    // Left without typing, each cell keeps its bytes, and no step goes into the history.
    QCOMPARE(w.Column(kPart), parts);
    QCOMPARE(f.part_history()->count(), 0);
    QCOMPARE(BoxOver(f, 1), QRect(154 + 20 + 1, 21 + 104 + 1, 74, 20));
  }

  // In a UTF-8 netlist the box holds the part as the grid shows it and gives back its bytes.
  void editBoxHoldsThePartInTheNetlistsEncoding() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("utf8.net", "PARTS\nR0805 = R1;1k\xCE\xA9\nR0805 = R2\nNETS\n");
    QCOMPARE(f.grid()->Encoding(), tavrino::CellEncoding::kUtf8);
    w.DoubleClickCell(kPart, 1);
    w.Type(QStringLiteral("1k\u03a9"));
    w.Press(Qt::Key_Return);

    w.DoubleClickCell(kPart, 1);
    CheckBoxOpenOver(f, 1);
    QCOMPARE(f.part_edit()->text(), QStringLiteral("1k\u03a9"));
    w.Press(Qt::Key_Tab);
    QCOMPARE(Bytes(w.Cell(kPart, 1)), QByteArray("1k\xCE\xA9"));
    w.DoubleClickCell(kPart, 1);
    w.Press(Qt::Key_End);
    w.Type("2");
    w.Press(Qt::Key_Return);
    QCOMPARE(Bytes(w.Cell(kPart, 1)), QByteArray("1k\xCE\xA9"
                                                 "2"));
    QCOMPARE(f.part_history()->count(), 2);
  }

  void leavingTheBoxStoresWhatWasTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("no_part");
    QTest::addColumn<int>("marked_new");
    // Rows 1 and 3 to 7 have no part; row 2, edited here, has "OLD", which the box opens with,
    // selected, so that typing replaces it.
    QTest::newRow("part name, click on the grid")
        << "74HC00" << Leave::kClickOnGrid << "74HC00" << QByteArray("74HC00") << 6 << 0;
    QTest::newRow("part name, Return")
        << "74HC00" << Leave::kReturn << "74HC00" << QByteArray("74HC00") << 6 << 0;
    QTest::newRow("part name, Escape stores nothing")
        << "74HC00" << Leave::kEscape << "74HC00" << QByteArray("OLD") << 6 << 0;
    QTest::newRow("nothing typed, Tab")
        << "" << Leave::kTab << "OLD" << QByteArray("OLD") << 6 << 0;
    QTest::newRow("nothing typed, click")
        << "" << Leave::kClickOnGrid << "OLD" << QByteArray("OLD") << 6 << 0;
    QTest::newRow("nothing typed, Return")
        << "" << Leave::kReturn << "OLD" << QByteArray("OLD") << 6 << 0;
    QTest::newRow("leading blank") << " R1" << Leave::kTab << " R1" << QByteArray(" R1") << 7 << 0;
    QTest::newRow("NEW") << "NEW" << Leave::kClickOnGrid << "NEW" << QByteArray("NEW") << 6 << 1;
    QTest::newRow("Latin-1 letters become one byte each")
        << "R\u00e9sum\u00e9" << Leave::kTab << "R\u00e9sum\u00e9" << QByteArray("R\xe9sum\xe9")
        << 6 << 0;
    QTest::newRow("a character without a Latin-1 byte is refused")
        << "a\u03a9b" << Leave::kTab << "ab" << QByteArray("ab") << 6 << 0;
  }

  void leavingTheBoxStoresWhatWasTyped() {
    QFETCH(QString, typed);
    QFETCH(Leave, leave);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    QFETCH(int, no_part);
    QFETCH(int, marked_new);

    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    f.SetPart(2, "OLD");
    const std::vector<std::string> footprints = w.Column(kFootPrint);
    std::vector<std::string> parts = w.Column(kPart);

    w.DoubleClickCell(kPart, 2);
    CheckBoxOpenOver(f, 2);
    w.Type(typed);
    QCOMPARE(f.part_edit()->text(), shown);
    QCOMPARE(f.grid()->Row(), 2);  // keys typed into the box do not reach the grid
    QCOMPARE(w.Cell(kPart, 2), std::string("OLD"));

    switch (leave) {
      case Leave::kTab:
        w.Press(Qt::Key_Tab);
        break;
      case Leave::kReturn:
        w.Press(Qt::Key_Return);
        break;
      case Leave::kEscape:
        w.Press(Qt::Key_Escape);
        break;
      case Leave::kClickOnGrid:
        w.ClickCell(kFootPrint, 5);
        // The store comes first, then the grid's own handling of the press.
        QCOMPARE(f.grid()->Row(), 5);
        QCOMPARE(f.grid()->Col(), kFootPrint);
        break;
    }
    QVERIFY(f.part_edit()->isHidden());
    QVERIFY(f.grid()->hasFocus());
    parts[2] = stored.toStdString();
    QCOMPARE(w.Column(kPart), parts);
    QCOMPARE(w.Column(kFootPrint), footprints);
    CheckCounts(f, no_part, marked_new);
  }

  // The box edits the part it holds: keys other than typed characters act on its text, Ctrl+Z
  // included, which undoes the box's own typing and leaves the window's history alone.
  void keysInTheBoxEditThePart_data() {
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("history_steps");
    QTestEventList erase;
    erase.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("Backspace erases it") << erase << QByteArray() << 2;
    QTestEventList append;
    append.addKeyClick(Qt::Key_End);
    append.addKeyClicks("-2");
    QTest::newRow("End, then typed on") << append << QByteArray("RES_10K-2") << 2;
    QTestEventList cut;
    cut.addKeyClick(Qt::Key_Home);
    for (int i = 0; i < 4; ++i) cut.addKeyClick(Qt::Key_Delete);
    QTest::newRow("Home, then Delete") << cut << QByteArray("10K") << 2;
    QTestEventList undone;
    undone.addKeyClicks("X");
    undone.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
    QTest::newRow("typed, then Ctrl+Z in the box") << undone << QByteArray("RES_10K") << 1;
    QTestEventList redone = undone;
    redone.addKeyClick(Qt::Key_Y, Qt::ControlModifier);
    QTest::newRow("Ctrl+Z, then Ctrl+Y in the box") << redone << QByteArray("X") << 2;
  }
  void keysInTheBoxEditThePart() {
    QFETCH(QTestEventList, keys);
    QFETCH(QByteArray, stored);
    QFETCH(int, history_steps);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    w.DoubleClickCell(kPart, 2);
    w.Type("RES_10K");
    w.Press(Qt::Key_Return);
    QCOMPARE(f.part_history()->count(), 1);

    w.DoubleClickCell(kPart, 2);
    CheckBoxOpenOver(f, 2);
    keys.simulate(f.part_edit());
    QVERIFY(f.part_edit()->isVisible());
    QCOMPARE(w.Cell(kPart, 2), std::string("RES_10K"));
    w.Press(Qt::Key_Return);

    QCOMPARE(Bytes(w.Cell(kPart, 2)), stored);
    QCOMPARE(f.part_history()->count(), history_steps);
    QCOMPARE(f.grid()->Row(), 2);
  }

  // Switching to another program is no end of the edit: the box stays open with its text, and
  // the edit goes on when the user comes back.
  void editGoesOnAcrossASwitchToAnotherWindow() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    f.SetPart(2, "OLD");

    w.DoubleClickCell(kPart, 2);
    CheckBoxOpenOver(f, 2);
    w.Type("LM3");

    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!f.part_edit()->hasFocus());
    QVERIFY(f.part_edit()->isVisible());
    QCOMPARE(f.part_edit()->text(), QStringLiteral("LM3"));
    QCOMPARE(w.Cell(kPart, 2), std::string("OLD"));

    f.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.widget()));
    QTRY_VERIFY(f.part_edit()->hasFocus());
    w.Type("58");
    w.Press(Qt::Key_Tab);
    QVERIFY(f.part_edit()->isHidden());
    QCOMPARE(w.Cell(kPart, 2), std::string("LM358"));
  }

  void doubleClickOnAnotherPartCellStoresThenOpensOverIt() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    w.DoubleClickCell(kPart, 1);
    w.Type("NEW1");
    w.DoubleClickCell(kPart, 4);
    QCOMPARE(w.Cell(kPart, 1), std::string("NEW1"));
    CheckCounts(f, 6, 1);
    CheckBoxOpenOver(f, 4);
    QCOMPARE(w.Cell(kPart, 4), std::string(" "));

    w.Type("SO8");
    w.DoubleClickCell(kPart, 1);  // back over the first row: the box holds what it stored there
    QCOMPARE(w.Cell(kPart, 4), std::string("SO8"));
    CheckBoxOpenOver(f, 1);
    CheckCounts(f, 5, 1);
    w.Type("P1");
    w.Press(Qt::Key_Tab);
    QCOMPARE(w.Cell(kPart, 1), std::string("P1"));
    CheckCounts(f, 5, 0);
  }

  void doubleClicksElsewhereDoNothing_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rows_down");  // whole rows below the cell's centre
    QTest::newRow("No") << 0 << 3 << 0;
    QTest::newRow("RefDes") << 3 << 3 << 0;
    QTest::newRow("Remark") << 4 << 3 << 0;
    QTest::newRow("FootPrint title") << 1 << 0 << 0;
    QTest::newRow("Part title") << 2 << 0 << 0;
    QTest::newRow("No title") << 0 << 0 << 0;
    QTest::newRow("FootPrint below the last row") << 1 << 7 << 2;
    QTest::newRow("Part below the last row") << 2 << 7 << 2;
  }

  void doubleClicksElsewhereDoNothing() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, rows_down);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    std::vector<std::vector<std::string>> cells;
    for (int c = 0; c < 5; ++c) cells.push_back(w.Column(c));
    const QString panel1 = f.status_bar()->PanelText(1);

    w.AnswerNextDialog(w.Path("lib") + "/SO8.prt");  // would be taken by a wrong pick
    const QPoint at = w.CellCentre(col, row) + QPoint(0, rows_down * 21);
    QVERIFY(f.grid()->rect().contains(f.grid()->viewport()->mapTo(f.grid(), at)));
    const int dialogs = w.dialogs_shown();
    w.DoubleClickGrid(at);

    QCOMPARE(w.dialogs_shown(), dialogs);
    QVERIFY(f.part_edit()->isHidden());
    QVERIFY(f.grid()->hasFocus());
    for (int c = 0; c < 5; ++c) QCOMPARE(w.Column(c), cells[c]);
    QCOMPARE(f.status_bar()->PanelText(1), panel1);
    QVERIFY(f.board().PartDir().isEmpty());
  }

  void afterScrollingTheCellUnderThePointerIsTheOneDoubleClicked() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("long.net", LongBoard(200));
    ui::ComponentGrid* g = f.grid();
    w.ClickCell(kFootPrint, 1);
    QVERIFY(g->hasFocus());
    for (int i = 0; i < 5; ++i) w.Press(Qt::Key_PageDown);
    const int top = g->TopRow();
    QVERIFY(top > 40);
    // The scroll bar counts the rows below the title row from 0.
    QCOMPARE(g->verticalScrollBar()->value(), top - 1);

    const int edited = top + 2;
    w.DoubleClickCell(kPart, edited);
    QCOMPARE(g->TopRow(), top);
    QCOMPARE(g->Row(), edited);
    CheckBoxOpenOver(f, edited);
    w.Type("X");
    w.Press(Qt::Key_Tab);
    QCOMPARE(w.Cell(kPart, edited), std::string("X"));
    CheckCounts(f, 199, 0);

    // The pick names the clicked row and every third row below it, which share its footprint.
    const int picked = top + 4;
    w.AnswerNextDialog(w.Path("lib") + "/PICK.prt");
    w.DoubleClickCell(kFootPrint, picked);
    int named = 0;
    for (int row = 1; row <= 200; ++row) {
      const bool expect = row >= picked && (row - picked) % 3 == 0;
      if (row == edited) continue;
      QCOMPARE(w.Cell(kPart, row), std::string(expect ? "PICK" : " "));
      named += expect;
    }
    QCOMPARE(named, (200 - picked) / 3 + 1);
    CheckCounts(f, 199 - named, 0);
  }

  void scrollingTheGridEndsTheEditBeforeTheRowsMove_data() {
    QTest::addColumn<bool>("by_wheel");
    QTest::newRow("wheel over the rows") << true;
    QTest::newRow("click on the scroll bar") << false;
  }

  void scrollingTheGridEndsTheEditBeforeTheRowsMove() {
    QFETCH(bool, by_wheel);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("long.net", LongBoard(200));
    ui::ComponentGrid* g = f.grid();
    w.DoubleClickCell(kPart, 3);
    w.Type("X");

    if (by_wheel) {
      // A turn of the wheel, as the platform delivers it to the widget under the pointer.
      const QPoint at = w.CellCentre(kRefDes, 5);
      QWheelEvent wheel(at, g->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QSpontaneKeyEvent::setSpontaneous(&wheel);
      QApplication::instance()->notify(g->viewport(), &wheel);
    } else {
      QScrollBar* bar = g->verticalScrollBar();
      const QPoint below_handle(bar->width() / 2, bar->height() - 30);
      QTest::mouseClick(f.widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        bar->mapTo(f.widget(), below_handle));
    }

    // Had the box stayed open, it would now stand over another row than the one it stores into.
    QVERIFY(g->TopRow() > 1);
    QVERIFY(f.part_edit()->isHidden());
    QCOMPARE(w.Cell(kPart, 3), std::string("X"));
    QVERIFY(g->hasFocus());
    CheckCounts(f, 199, 0);
  }

  void typedTextGoesToTheRowTheBoxWasOpenedOver_data() {
    QTest::addColumn<bool>("by_keyboard");
    QTest::addColumn<int>("current_row");
    QTest::newRow("current cell clicked") << false << 2;
    QTest::newRow("current cell moved with the keys") << true << 6;
  }

  void typedTextGoesToTheRowTheBoxWasOpenedOver() {
    QFETCH(bool, by_keyboard);
    QFETCH(int, current_row);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    ui::ComponentGrid* g = f.grid();
    if (by_keyboard) {
      w.ClickCell(kFootPrint, 1);
      for (int row = 1; row < current_row; ++row) w.Press(Qt::Key_Down);
      w.Press(Qt::Key_Right);
    } else {
      w.ClickCell(kPart, current_row);
    }
    QCOMPARE(g->Row(), current_row);
    QCOMPARE(g->Col(), kPart);
    const std::vector<std::string> footprints = w.Column(kFootPrint);
    std::vector<std::string> parts = w.Column(kPart);

    // Shift extends the selection: the current cell stays where it was, the box opens over row 4,
    // and what it holds names the rows selected, from the current one to row 4.
    w.DoubleClickCell(kPart, 4, Qt::ShiftModifier);
    QCOMPARE(g->Row(), current_row);
    CheckBoxOpenOver(f, 4);
    w.Type("U4PART");
    w.Press(Qt::Key_Tab);

    for (int row = std::min(4, current_row); row <= std::max(4, current_row); ++row) {
      parts[row] = "U4PART";
    }
    QCOMPARE(w.Column(kPart), parts);
    QCOMPARE(w.Column(kFootPrint), footprints);
    CheckCounts(f, 4, 0);
  }
};

TAVRINO_TEST_MAIN(EditingTest)
#include "editing_window_test.moc"
