// The part library beside the table: F9 and F6, a part chosen by key naming the row's footprint
// group and moving on, and the pick and the edit box proposing what fits the footprint.

#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTest>
#include <QUndoStack>
#include <string>
#include <vector>

#include "core/table/component_table.h"
#include "window_test_support.h"

using tavrino::kFootPrint;
using tavrino::kPart;

namespace {

// Rows 1, 3 and 5 are R0805; row 2 is SO8; row 4 (R0805) carries a part typed before.
const char kBoard[] =
    "PARTS\r\n"
    "R0805 = R1;10k\r\n"
    "SO8 = U1;LM358\r\n"
    "R0805 = R2;4k7\r\n"
    "R0805 = R3;1k\r\n"
    "R0805 = R4;22k\r\n"
    "NETS\r\n";

const char* const kPartFiles[] = {"CAP_0603.prt", "LM358_SO8.prt",   "RES_0805.prt",
                                  "RES_1206.prt", "SO8_GENERIC.prt", "TP_1MM.prt"};

QString Note(MainWindowTestAccess& f) { return f.status_bar()->PanelText(3); }

// Opens the board with its part folder "lib" made of kPartFiles.
void OpenBoardWithParts(WindowFixture& w) {
  QVERIFY(QDir().mkpath(w.Path("lib")));
  for (const char* file : kPartFiles) w.WriteFile(QStringLiteral("lib/") + file, "");
  w.OpenNetlist("board.net", kBoard);
  w.window().board().SetPartDir(w.Path("lib"));
}

QListView* PartList(MainWindowTestAccess& f) {
  return f.library_panel()->findChild<QListView*>(QStringLiteral("parts"));
}

}  // namespace

class PartLibraryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Hidden at first; F9 brings it beside the table, the window wider by its room, and the next
  // run opens as this one closed.
  void f9ShowsTheLibraryBesideTheTable() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenBoardWithParts(w);
    QVERIFY(!f.library_panel() || !f.library_panel()->isVisible());
    const int width = f.widget()->width();
    const QRect grid = f.grid()->geometry();

    w.Press(Qt::Key_F9);
    QVERIFY(f.library_panel()->isVisible());
    QVERIFY(f.widget()->width() > width);
    QCOMPARE(f.grid()->geometry(), grid);
    QVERIFY(f.library_panel()->geometry().left() > grid.right());
    QVERIFY(f.widget()->rect().contains(f.library_panel()->geometry()));
    QVERIFY(f.library_panel()->isAncestorOf(QApplication::focusWidget()));
    QTRY_COMPARE(f.library_panel()->CurrentPart(), QStringLiteral("RES_0805"));

    w.Reopen();
    QVERIFY(f.library_panel()->isVisible());
    w.Press(Qt::Key_F9);
    QVERIFY(!f.library_panel() || !f.library_panel()->isVisible());
    QCOMPARE(f.widget()->width(), width);
    QCOMPARE(QApplication::focusWidget(), f.grid());
    w.Reopen();
    QVERIFY(!f.library_panel() || !f.library_panel()->isVisible());

    // Near the screen's right edge, the window moves left to make the library's room.
    const QRect screen = f.widget()->screen()->availableGeometry();
    f.widget()->move(screen.right() - f.widget()->frameGeometry().width() - 10, screen.top());
    w.Press(Qt::Key_F9);
    QVERIFY(f.library_panel()->isVisible());
    QVERIFY(screen.contains(f.widget()->frameGeometry()));
  }

  // What the settings say of the library is read like every value: garbage leaves it hidden, and
  // a library remembered shown in a window remembered too narrow for it gets its room.
  void rememberedLibraryIsChecked_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown") << QByteArray("true") << true;
    QTest::newRow("hidden") << QByteArray("false") << false;
    QTest::newRow("perhaps") << QByteArray("perhaps") << false;
    QTest::newRow("a number") << QByteArray("1e9") << false;
    QTest::newRow("garbage") << QByteArray("\x89PNG\\x00=[") << false;
  }
  void rememberedLibraryIsChecked() {
    QFETCH(QByteArray, value);
    QFETCH(bool, shown);
    WindowFixture w("[Window]\nWidth=459\nHeight=468\nPartLibrary=" + value + "\n");
    MainWindowTestAccess& f = w.window();
    QCOMPARE(f.library_panel() && f.library_panel()->isVisible(), shown);
    if (shown) QVERIFY(f.widget()->rect().contains(f.library_panel()->geometry()));
    QCOMPARE(w.messages(), QStringList());
    w.OpenNetlist("board.net", kBoard);
    QCOMPARE(f.board().ComponentCount(), std::optional<int>(5));
  }

  // Return names the current row and the later rows of its footprint still to do, leaves the one
  // named already, and goes on to the next row without a part, whose footprint the list then
  // fits; the keys stay in the library.
  void returnNamesTheGroupAndMovesOn() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenBoardWithParts(w);
    f.board().NameRow(4, "TYPED");
    w.Press(Qt::Key_F9);
    QTRY_COMPARE(f.library_panel()->CurrentPart(), QStringLiteral("RES_0805"));
    const int steps = f.part_history()->count();

    w.Press(Qt::Key_Return);
    QCOMPARE(w.Parts(),
             (std::vector<std::string>{"RES_0805", " ", "RES_0805", "TYPED", "RES_0805"}));
    QCOMPARE(f.part_history()->count(), steps + 1);
    QCOMPARE(Note(f), QStringLiteral("RES_0805 \u2192 3 rows named, 0 replaced, 1 named already "
                                     "left as they were (Ctrl+Z)"));
    QCOMPARE(f.grid()->Row(), 2);
    QCOMPARE(f.library_panel()->CurrentPart(), QStringLiteral("LM358_SO8"));
    QVERIFY(f.library_panel()->isAncestorOf(QApplication::focusWidget()));

    // Typed, the filter narrows; Return names the SO8 row, and nothing is left to do.
    w.Type("gen");
    QCOMPARE(f.library_panel()->CurrentPart(), QStringLiteral("SO8_GENERIC"));
    w.Press(Qt::Key_Return);
    QCOMPARE(w.Cell(kPart, 2), std::string("SO8_GENERIC"));

    w.Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Cell(kPart, 2), std::string(" "));

    // F6 goes to the table and back; Escape in the library goes to the table.
    w.Press(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), f.grid());
    w.Press(Qt::Key_F6);
    QVERIFY(f.library_panel()->isAncestorOf(QApplication::focusWidget()));
    w.Press(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), f.grid());
  }

  // Several rows selected are named exactly, as a pick names them; a double-click chooses too.
  void aSelectionIsNamedAsItIs() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenBoardWithParts(w);
    w.ClickCell(kFootPrint, 1);
    w.ClickCell(kFootPrint, 2, Qt::ControlModifier);
    w.Press(Qt::Key_F9);
    QTRY_VERIFY(!f.library_panel()->ShownParts().isEmpty());
    QListView* list = PartList(f);
    const int tp = static_cast<int>(f.library_panel()->ShownParts().indexOf("TP_1MM"));
    // Through the window, as the platform delivers a double-click.
    const QPoint at =
        list->viewport()->mapTo(f.widget(), list->visualRect(list->model()->index(tp, 0)).center());
    QTest::mouseDClick(f.widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(w.Parts(), (std::vector<std::string>{"TP_1MM", "TP_1MM", " ", " ", " "}));
    QCOMPARE(f.grid()->Row(), 3);
    QCOMPARE(Note(f), QStringLiteral("TP_1MM \u2192 2 rows named, 0 replaced (Ctrl+Z)"));
  }

  // The library's "…" asks for a folder, which becomes the part folder of the picks too.
  void folderChosenForTheLibrary() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenBoardWithParts(w);
    QVERIFY(QDir().mkpath(w.Path("other")));
    w.WriteFile("other/DIODE_SOD123.prt", "");
    w.Press(Qt::Key_F9);
    w.AnswerNextDialog(w.Path("other"));
    Click(f.library_panel()->findChild<QPushButton*>(QStringLiteral("choose_folder")));
    QCOMPARE(w.last_dialog().kind, ui::FileDialog::Kind::kFolder);
    QCOMPARE(w.last_dialog().initial_dir, w.Path("lib") + QDir::separator());
    QTRY_COMPARE(f.library_panel()->ShownParts(), QStringList{"DIODE_SOD123"});
    QCOMPARE(f.board().PartDir(), w.Path("other") + QDir::separator());
  }

  // Without the library, the pick proposes the part file that fits the footprint best, and the
  // edit box offers the names that fit first.
  void pickAndEditBoxProposeWhatFits() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenBoardWithParts(w);
    w.CancelNextDialog();
    w.DoubleClickCell(kFootPrint, 2);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("LM358_SO8.prt"));
    w.CancelNextDialog();
    w.DoubleClickCell(kFootPrint, 1);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("RES_0805.prt"));

    w.DoubleClickCell(kPart, 1);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    QStringList offered;
    QCompleter* completer = f.part_edit()->completer();
    for (int row = 0; row < completer->model()->rowCount(); ++row) {
      offered.append(completer->model()->index(row, 0).data().toString());
    }
    QCOMPARE(offered, QStringList({"RES_0805", "CAP_0603", "LM358_SO8", "RES_1206", "SO8_GENERIC",
                                   "TP_1MM"}));
  }
};

TAVRINO_TEST_MAIN(PartLibraryWindowTest)
#include "part_library_window_test.moc"
