// Naming many rows at once: the grid's row selection, the edit box, a pick and Delete on it, the
// names offered while typing, and what the window says of it and of undo and redo.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;
using Parts = std::vector<std::string>;

// `count` components: the test points TP1.. on footprint TP, every third one an SO8 part U...
std::string Netlist(int count) {
  std::string netlist = "PARTS\r\n";
  for (int i = 1; i <= count; ++i) {
    netlist += i % 3 == 0 ? "SO8 = U" + std::to_string(i) + "\r\n"
                          : "TP = TP" + std::to_string(i) + "\r\n";
  }
  return netlist + "NETS\r\n";
}

QString Note(MainWindowTestAccess& f) { return f.status_bar()->PanelText(3); }

QStringList Offered(MainWindowTestAccess& f) {
  QStringList offered;
  QCompleter* completer = f.part_edit()->completer();
  for (bool more = completer->setCurrentRow(0); more;
       more = completer->setCurrentRow(completer->currentRow() + 1)) {
    offered.append(completer->currentCompletion());
  }
  return offered;
}

}  // namespace

class NamingRowsTest : public QObject {
  Q_OBJECT

 private slots:
  // Shift+click, Ctrl+click, F2, Return: one step of the history, said in the status bar; undo
  // and redo say what they did.
  void editBoxNamesTheSelectedRows() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", Netlist(9));
    w.ClickCell(kPart, 2);
    w.ClickCell(kPart, 4, Qt::ShiftModifier);
    w.ClickCell(kPart, 8, Qt::ControlModifier);
    QCOMPARE(f.grid()->SelectedRows(), std::vector<int>({2, 3, 4, 8}));
    QCOMPARE(f.grid()->Row(), 8);
    // Every data cell of the selected rows is shown selected, and no other.
    QVERIFY(f.grid()->IsCellSelected(kFootPrint, 3) && f.grid()->IsCellSelected(4, 8));
    QVERIFY(!f.grid()->IsCellSelected(kPart, 5) && !f.grid()->IsCellSelected(0, 3));

    w.Press(Qt::Key_F2);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    w.Type("TP_1MM");
    w.Press(Qt::Key_Return);
    QCOMPARE(w.Parts(), Parts({" ", "TP_1MM", "TP_1MM", "TP_1MM", " ", " ", " ", "TP_1MM", " "}));
    QCOMPARE(f.part_history()->count(), 1);
    QCOMPARE(Note(f), QStringLiteral("4 rows named TP_1MM (Ctrl+Z)"));

    w.Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Parts(), Parts(9, " "));
    QCOMPARE(Note(f), QStringLiteral("Undo: 4 rows named TP_1MM"));
    w.Press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Note(f), QStringLiteral("Redo: 4 rows named TP_1MM"));
    QCOMPARE(w.Parts()[7], std::string("TP_1MM"));

    // Ctrl+click takes a row away again; Ctrl+A selects all; Delete clears them in one step.
    w.ClickCell(kPart, 3, Qt::ControlModifier);
    QCOMPARE(f.grid()->SelectedRows(), std::vector<int>({2, 4, 8}));
    w.Press(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.grid()->SelectedRowCount(), 9);
    w.Press(Qt::Key_Delete);
    QCOMPARE(w.Parts(), Parts(9, " "));
    QCOMPARE(f.part_history()->count(), 2);
    QCOMPARE(Note(f), QStringLiteral("4 parts cleared (Ctrl+Z)"));
  }

  // The keyboard alone: Shift+arrows, Ctrl+Space and Ctrl+Down, then a double-click on a selected
  // cell, which keeps the selection it was given on; a plain click collapses it to its row once
  // no double-click can follow.
  void keysSelectAndADoubleClickKeepsTheSelection() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", Netlist(9));
    w.ClickCell(kPart, 6);
    w.Press(Qt::Key_Up, Qt::ShiftModifier);
    w.Press(Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(f.grid()->SelectedRows(), std::vector<int>({4, 5, 6}));
    QCOMPARE(f.grid()->Selection(), QRect(QPoint(kPart, 4), QPoint(kPart, 6)));
    // The current cell went up with the selection's end.
    QCOMPARE(f.grid()->Row(), 4);
    for (int i = 0; i < 4; ++i) w.Press(Qt::Key_Down, Qt::ControlModifier);
    w.Press(Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(f.grid()->SelectedRows(), std::vector<int>({4, 5, 6, 8}));
    QCOMPARE(f.grid()->Row(), 8);

    w.DoubleClickCell(kPart, 5);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    QCOMPARE(f.grid()->SelectedRowCount(), 4);
    w.Type("X");
    w.Press(Qt::Key_Tab);
    QCOMPARE(w.Parts(), Parts({" ", " ", " ", "X", "X", "X", " ", "X", " "}));

    w.ClickCell(kPart, 5);
    QCOMPARE(f.grid()->SelectedRowCount(), 4);
    QTRY_COMPARE(f.grid()->SelectedRows(), std::vector<int>({5}));
  }

  // A current cell moved out of the selection (Ctrl+Down, or a Ctrl+click that takes its row
  // away) names its own row: F2 on a Part cell edits that row alone, on a FootPrint cell picks
  // for its footprint.
  void aCurrentCellOutsideTheSelectionNamesItsOwnRow() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", Netlist(9));  // TP but rows 3, 6 and 9
    w.WriteFile("TP_1MM.prt", "");
    // The current cell on row 6, the other end of the selection on row 4.
    const auto select_4_to_6 = [&](int col) {
      w.ClickCell(col, 6);
      w.ClickCell(col, 4, Qt::ShiftModifier);
      QCOMPARE(f.grid()->SelectedRows(), std::vector<int>({4, 5, 6}));
      QCOMPARE(f.grid()->Row(), 6);
    };
    select_4_to_6(kPart);
    w.Press(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(f.grid()->Row(), 7);
    QCOMPARE(f.grid()->SelectedRows(), std::vector<int>({4, 5, 6}));
    w.Press(Qt::Key_F2);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    w.Type("X");
    w.Press(Qt::Key_Return);
    QCOMPARE(w.Parts(), Parts({" ", " ", " ", " ", " ", " ", "X", " ", " "}));

    QTest::qWait(QApplication::doubleClickInterval() + 10);  // no double-click of the clicks
    select_4_to_6(kPart);
    w.ClickCell(kPart, 5, Qt::ControlModifier);
    QCOMPARE(f.grid()->Row(), 5);
    QCOMPARE(f.grid()->SelectedRows(), std::vector<int>({4, 6}));
    w.Press(Qt::Key_F2);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    w.Type("Y");
    w.Press(Qt::Key_Return);
    QCOMPARE(w.Parts(), Parts({" ", " ", " ", " ", "Y", " ", "X", " ", " "}));

    QTest::qWait(QApplication::doubleClickInterval() + 10);
    select_4_to_6(kFootPrint);
    w.Press(Qt::Key_Down, Qt::ControlModifier);
    w.Press(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(f.grid()->Row(), 8);
    QCOMPARE(f.grid()->SelectedRows(), std::vector<int>({4, 5, 6}));
    w.AnswerNextDialog(w.Path("TP_1MM.prt"));
    w.Press(Qt::Key_F2);
    QCOMPARE(w.Parts(), Parts({" ", " ", " ", " ", "Y", " ", "X", "TP_1MM", " "}));
  }

  // A pick on a selected FootPrint cell names exactly the selection; with one row selected it
  // names the later rows of the footprint as before. Either says the name it gave.
  void pickNamesTheSelectionOrTheFootprint() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", Netlist(6));
    w.WriteFile("TQFP64_10X10MM_P0.5MM.prt", "");
    w.ClickCell(kFootPrint, 1);
    w.ClickCell(kFootPrint, 3, Qt::ShiftModifier);
    w.AnswerNextDialog(w.Path("TQFP64_10X10MM_P0.5MM.prt"));
    w.DoubleClickCell(kFootPrint, 2);
    QCOMPARE(w.Parts(),
             Parts({"TQFP64_10X10MM_P0", "TQFP64_10X10MM_P0", "TQFP64_10X10MM_P0", " ", " ", " "}));
    QCOMPARE(Note(f), QStringLiteral("TQFP64_10X10MM_P0 \u2192 3 rows named, 0 replaced (Ctrl+Z)"));

    w.ClickCell(kFootPrint, 2);
    QTRY_COMPARE(f.grid()->SelectedRowCount(), 1);
    w.AnswerNextDialog(w.Path("TQFP64_10X10MM_P0.5MM.prt"));
    w.DoubleClickCell(kFootPrint, 2);
    QCOMPARE(Note(f), QStringLiteral("TQFP64_10X10MM_P0 \u2192 2 rows named, 0 replaced (Ctrl+Z)"));
    QCOMPARE(w.Parts()[3], std::string("TQFP64_10X10MM_P0"));
    QCOMPARE(w.Parts()[4], std::string("TQFP64_10X10MM_P0"));
    QCOMPARE(w.Parts()[5], std::string(" "));  // an SO8
  }

  // A change of part names redraws the rows it changed and no others, without a reset of the
  // table's model (which would lose the selection and the place scrolled to); only another
  // netlist resets it.
  void namingRedrawsItsRowsWithoutAReset() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", Netlist(9));
    w.WriteFile("TP_1MM.prt", "");
    QAbstractItemModel* model = f.grid()->model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    const struct {
      const char* what;
      std::function<void()> act;
      int first_row, last_row;  // of the table: the rows named
    } steps[] = {
        {"an edit stored",
         [&] {
           w.DoubleClickCell(kPart, 4);
           w.Type("X");
           w.Press(Qt::Key_Return);
         },
         4, 4},
        {"a pick on a footprint from row 4",
         [&] {
           w.AnswerNextDialog(w.Path("TP_1MM.prt"));
           w.DoubleClickCell(kFootPrint, 4);
         },
         4, 8},
        {"its undo", [&] { w.Press(Qt::Key_Z, Qt::ControlModifier); }, 4, 8},
    };
    for (const auto& step : steps) {
      changes.clear();
      step.act();
      QVERIFY2(!changes.isEmpty(), step.what);
      int first = model->rowCount(), last = -1;
      for (const QList<QVariant>& change : std::as_const(changes)) {
        first = std::min(first, change[0].toModelIndex().row());
        last = std::max(last, change[1].toModelIndex().row());
      }
      // Model rows start below the title row.
      QCOMPARE(first + 1, step.first_row);
      QCOMPARE(last + 1, step.last_row);
      QCOMPARE(resets.count(), 0);
    }
    QCOMPARE(w.Parts(), Parts({" ", " ", " ", "X", " ", " ", " ", " ", " "}));
    // Back to no unsaved work, so that the next netlist opens without a question.
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(resets.count(), 0);
    w.OpenNetlist("other.net", Netlist(3));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model->rowCount(), 3);
  }

  // A part file typed without its extension is the one with it, where that exists.
  void partDialogFindsABareName() {
    WindowFixture w;
    w.OpenNetlist("board.net", Netlist(2));
    w.WriteFile("RES_0805.prt", "");
    w.AnswerNextDialog(w.Path("RES_0805"));
    w.DoubleClickCell(kFootPrint, 1);
    QCOMPARE(w.last_dialog().default_ext, QStringLiteral("prt"));
    QCOMPARE(w.Parts(), Parts({"RES_0805", "RES_0805"}));
    QCOMPARE(w.window().board().PartDir(), w.Path(QString()) + QDir::separator());
  }

  // The names of the table, of the map merged last and of the part folder's files are offered,
  // each once, matching anywhere and in any case.
  void editBoxOffersTheKnownNames() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", Netlist(4));
    w.WriteFile("board.mpf", " TP1=tp_2mm  :TP \r\n GONE=TP_HOOK  :TP \r\n TP2=NEW  :X \r\n");
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.load_map_button());
    QVERIFY(QDir().mkpath(w.Path("lib")));
    w.WriteFile("lib/Tp_Pad.v2.prt", "");
    w.WriteFile("lib/SO8.prt", "");
    w.WriteFile("lib/notes.txt", "");
    w.AnswerNextDialog(w.Path("lib/SO8.prt"));
    w.DoubleClickCell(kFootPrint, 3);

    w.DoubleClickCell(kPart, 4);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    QCOMPARE(f.part_edit()->completer()->model()->rowCount(), 4);
    w.Type("tp");
    QTRY_VERIFY(f.part_edit()->completer()->popup()->isVisible());
    QCOMPARE(Offered(f), QStringList({"tp_2mm", "TP_HOOK", "Tp_Pad"}));

    // Typing on ignores the list; Down and Return take a name from it.
    w.Type("_");
    w.Press(Qt::Key_Down);
    w.Press(Qt::Key_Down);
    w.Press(Qt::Key_Return);
    QCOMPARE(w.Cell(kPart, 4), std::string("TP_HOOK"));
    QVERIFY(f.part_edit()->isHidden());

    // Escape closes the list first, then the box.
    w.DoubleClickCell(kPart, 2);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    w.Type("hook");
    QTRY_VERIFY(f.part_edit()->completer()->popup()->isVisible());
    w.Press(Qt::Key_Escape);
    QVERIFY(!f.part_edit()->completer()->popup()->isVisible());
    QVERIFY(f.part_edit()->isVisible());
    w.Press(Qt::Key_Escape);
    QVERIFY(f.part_edit()->isHidden());
    QCOMPARE(w.Cell(kPart, 2), std::string("NEW"));
  }

  // Save ALT with rows still to do asks first; No shows the first of them and saves nothing.
  void saveAltAsksWhileRowsAreLeft_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("first_row");
    QTest::newRow("no part and NEW")
        << " TP1=A  :X \r\n"
        << "2 rows have no part and 1 is NEW; they are written without a part name. "
           "Save the ALT anyway?"
        << 1;
    QTest::newRow("one without a part")
        << " TP1=A  :TP \r\n TP2=B  :TP \r\n"
        << "1 row has no part; it is written without a part name. Save the ALT anyway?" << 3;
    QTest::newRow("NEW only") << " TP1=A  :TP \r\n TP2=B  :X \r\n U3=C  :X \r\n"
                              << "2 rows are NEW; they are written without a part name. "
                                 "Save the ALT anyway?"
                              << 2;
    QTest::newRow("finished") << " TP1=A  :TP \r\n TP2=B  :TP \r\n U3=C  :SO8 \r\n"
                              << QString() << 0;
  }

  void saveAltAsksWhileRowsAreLeft() {
    QFETCH(QString, map);
    QFETCH(QString, question);
    QFETCH(int, first_row);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", Netlist(3));
    w.WriteFile("board.mpf", map.toStdString());
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.load_map_button());
    w.ClickCell(kPart, 3);

    w.AnswerUnfinishedAlt(false);
    const int dialogs = w.dialogs_shown();
    w.AnswerNextDialog(w.Path("board.alt"));
    Click(f.save_alt_button());
    if (question.isEmpty()) {
      QVERIFY(w.unfinished_alt_questions().isEmpty());
      QVERIFY(QFileInfo::exists(w.Path("board.alt")));
      return;
    }
    QCOMPARE(w.unfinished_alt_questions(), QStringList{question});
    QCOMPARE(w.dialogs_shown(), dialogs);
    QVERIFY(!QFileInfo::exists(w.Path("board.alt")));
    QCOMPARE(f.grid()->Row(), first_row);

    w.AnswerUnfinishedAlt(true);
    Click(f.save_alt_button());
    QVERIFY(QFileInfo::exists(w.Path("board.alt")));
  }

  // A row reached by a search, or changed by an undo, is shown whole, with rows around it.
  void rowsReachedFromAfarAreShownWhole() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", Netlist(300));
    f.ChangeCells([](tavrino::ComponentTable& table) {
      for (int row = 1; row < table.RowCount(); ++row) table.SetCell(kPart, row, "P");
      table.SetCell(kPart, 200, " ");
    });
    ui::ComponentGrid* g = f.grid();
    const auto shown_in_context = [g](int row) {
      const QRect cell = g->CellRect(kFootPrint, row);
      return !cell.isEmpty() && g->viewport()->rect().contains(cell) && row > g->TopRow() &&
             row < g->TopRow() + g->VisibleRowCount() - 1;
    };
    w.ClickCell(kPart, 1);
    w.Press(Qt::Key_F3);
    QCOMPARE(g->Row(), 200);
    QVERIFY(shown_in_context(200));

    f.board().NameRow(253, "TP_1MM");
    w.Press(Qt::Key_Home, Qt::ControlModifier);
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Cell(kPart, 253), std::string("P"));
    QVERIFY(shown_in_context(253));

    // A step that named a near row and a far one: its undo and redo come to the first of them,
    // whichever is in view before.
    const std::vector<int> near_and_far = {20, 280};
    f.board().NameRows(near_and_far, "TP_2MM");
    for (const char* key : {"Ctrl+Z", "Ctrl+Y"}) {
      g->ScrollToRow(f.board().Table().RowCount() - 1);
      QVERIFY(!shown_in_context(20));
      QTest::keySequence(QApplication::focusWidget(), QKeySequence(QString::fromLatin1(key)));
      QVERIFY2(shown_in_context(20), key);
    }
    QCOMPARE(w.Cell(kPart, 20), std::string("TP_2MM"));
  }
};

TAVRINO_TEST_MAIN(NamingRowsTest)
#include "naming_rows_test.moc"
