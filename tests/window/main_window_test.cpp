// The main window as it opens, its ticker, "Open NET" and the exception boundary.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "app/path_names.h"
#include "ui/application.h"
#include "ui/message_box.h"
#include "window_test_support.h"

namespace {

// U2 has no footprint on its own line and takes DIP14 from the line before, so the table shows it
// with U1's footprint. U1 and U2 carry a remark after the semicolon and U3 has none, which gives
// U3 a remark cell of two blanks. The tests that save an ALT file compare its first lines with
// this text, so a change here changes what they expect.
const char kThreeComponents[] =
    "PARTS\r\n"
    "DIP14 = U1;74HC00\r\n"
    "      U2;74HC04\r\n"
    "SO8 = U3\r\n"
    "\r\n"
    "NETS\r\n"
    "N1 = U1.1 U2.3\r\n";

// An object whose handler throws, to reach the application's exception boundary.
class Thrower : public QObject {
 public:
  // Throws for QEvent::User alone, the first number Qt leaves to applications, so events that Qt
  // sends of its own accord pass on to QObject as usual.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("Out of cheese");
    return QObject::event(event);
  }
};

}  // namespace

// Each test builds its own WindowFixture and so starts from a freshly opened window with no
// netlist. The answer to a file dialog has to be queued on the fixture before the click or key
// that opens the dialog. The slots ending in _data supply the rows over which Qt Test repeats the
// slot of the same name.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Its first size is also its least; it can be made larger and maximised (window_size_test).
  void windowOpensAtItsSizeWithItsCaption() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    // The project's version, as --version gives it.
    QCOMPARE(f.widget()->windowTitle(), QStringLiteral("Tavrino   v" TAVRINO_VERSION));
    QCOMPARE(ui::Application::Title(), QStringLiteral("Tavrino"));
    QCOMPARE(f.widget()->size(), QSize(459, 468));
    QCOMPARE(f.widget()->minimumSize(), QSize(459, 468));
    // QWIDGETSIZE_MAX is Qt's own default, so this holds as long as the window sets no upper limit
    // to its size.
    QCOMPARE(f.widget()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(f.widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(f.widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(f.widget()->font().pixelSize(), 10);
    QVERIFY(!f.widget()->windowIcon().isNull());
  }

  void controlsStandWhereTheyBelong() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    // A row with an empty text stands for a control that has none to compare. The numbers have to
    // fit together: the status bar starts at 453 and is 15 high, which ends it at 468, the height
    // of the window.
    const struct {
      QWidget* control;
      QRect geometry;
      QString text;
    } cases[] = {
        {f.name_frame(), {20, 13, 410, 40}, {}},
        {f.net_label(), {26, 26, 28, 13}, "NET :"},
        {f.net_name_field(), {59, 24, 85, 17}, "        "},
        {f.map_label(), {166, 26, 28, 13}, "MPF :"},
        {f.map_name_field(), {197, 24, 85, 17}, "        "},
        {f.alt_label(), {306, 26, 26, 13}, "ALT :"},
        {f.alt_name_field(), {335, 24, 85, 17}, "        "},
        {f.open_net_button(), {22, 65, 93, 20}, "Open NET"},
        {f.load_map_button(), {126, 65, 93, 20}, "Load MPF"},
        {f.save_map_button(), {229, 65, 93, 20}, "Save MPF"},
        {f.save_alt_button(), {333, 65, 93, 20}, "Save ALT"},
        {f.part_edit(), {182, 85, 85, 21}, "Edit1"},
        {f.grid(), {20, 104, 406, 300}, {}},
        {f.find_no_part_button(), {88, 416, 75, 20}, "Find NoParts"},
        {f.find_new_button(), {184, 416, 75, 20}, "NEW"},
        {f.status_bar(), {0, 453, 459, 15}, {}},
    };
    for (const auto& c : cases) {
      QCOMPARE(c.control->geometry(), c.geometry);
      // QWidget has no text(), so the control is tried as each kind that has one. The cast gives
      // null for the other kinds, and a frame, the grid or the status bar is checked for its
      // geometry only.
      if (auto* label = qobject_cast<QLabel*>(c.control)) QCOMPARE(label->text(), c.text);
      if (auto* button = qobject_cast<QPushButton*>(c.control)) QCOMPARE(button->text(), c.text);
      if (auto* edit = qobject_cast<QLineEdit*>(c.control)) QCOMPARE(edit->text(), c.text);
    }
    QCOMPARE(f.net_name_field()->alignment(), Qt::AlignCenter);
  }

  void initialStateBeforeAnyNetlist() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    QVERIFY(f.open_net_button()->isEnabled());
    QVERIFY(!f.save_alt_button()->isEnabled());
    QVERIFY(!f.save_map_button()->isEnabled());
    QVERIFY(!f.load_map_button()->isEnabled());
    QVERIFY(f.find_no_part_button()->isHidden());
    QVERIFY(f.find_new_button()->isHidden());
    QVERIFY(f.part_edit()->isHidden());
    // At least as wide as ever; the counts of a board of 100,000 components show whole.
    const int widths[] = {120, 90, 65, 50};
    // Before a netlist is opened the captions stand without a number; the widest texts below have
    // the number filled in.
    const char* texts[] = {"Components :", "No parts :", "New :", ""};
    const char* widest[] = {"Components : 100000", "No parts :100000", "New :100000", ""};
    QCOMPARE(f.status_bar()->PanelCount(), 4);
    for (int i = 0; i < 4; ++i) {
      // A lower bound only, because the panel has to grow with the width of its text in the font
      // in use.
      QVERIFY(f.status_bar()->PanelWidth(i) >= widths[i]);
      QCOMPARE(f.status_bar()->PanelText(i), QString::fromLatin1(texts[i]));
      const int text_width =
          f.status_bar()->fontMetrics().horizontalAdvance(QString::fromLatin1(widest[i]));
      // The text needs four pixels to spare inside the panel. On failure the message is the text
      // that did not fit.
      QVERIFY2(text_width + 4 <= f.status_bar()->PanelRect(i).width(), widest[i]);
    }
    QCOMPARE(f.status_bar()->PanelWidth(3), 50);
    // The last panel is drawn to the edge of the bar, whatever its nominal width of 50.
    // QRect::right() is the last pixel inside the rectangle, hence the minus one.
    QCOMPARE(f.status_bar()->PanelRect(3).right(), f.status_bar()->width() - 1);
    QVERIFY(f.board().NetlistPath().isEmpty() && f.board().WorkDir().isEmpty() &&
            f.board().PartDir().isEmpty());
    // The timer drives the ticker four times a second; the ticker's own test calls TickHint
    // directly and need not wait for it.
    QVERIFY(f.hint_timer()->isActive());
    QCOMPARE(f.hint_timer()->interval(), 250);
    // Descriptions and patterns alternate between the bars. The filter_index that other tests
    // compare counts these pairs from 1, so Open NET's index 1 is the *.net pair; reordering the
    // pairs changes what an index selects.
    QCOMPARE(f.open_dialog().filter(),
             QStringLiteral("Orcad NetList (*.net)|*.net|Map file (*.mpf)|*.mpf|Part (*.prt)|*.prt|"
                            "All files|*.*"));
    QCOMPARE(f.save_dialog().filter(),
             QStringLiteral("Pcad file (*.alt)|*.alt|Map file(*.mpf)|*.mpf|All files|*.*"));
  }

  void gridAsItOpens() {
    WindowFixture w;
    ui::ComponentGrid* g = w.window().grid();
    // The title row and 14 empty rows. The same 14 comes back as the count of rows without a part
    // when a netlist has no components.
    QCOMPARE(g->RowCount(), 15);
    QCOMPARE(g->ColCount(), 5);
    const int widths[] = {41, 111, 71, 51, 181};
    const char* titles[] = {" No ", "FootPrint", "Part", "RefDes", "Remark"};
    for (int col = 0; col < 5; ++col) {
      QCOMPARE(g->ColWidth(col), widths[col]);
      QCOMPARE(w.Cell(col, 0), std::string(titles[col]));
      // Row 0 holds the titles, so the empty cells start at row 1.
      for (int row = 1; row < 15; ++row) QVERIFY(w.Cell(col, row).empty());
    }
    QCOMPARE(g->DefaultRowHeight(), 20);
    QCOMPARE(g->GridLineWidth(), 1);
    QCOMPARE(g->Col(), 1);
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->TopRow(), 1);
    QCOMPARE(g->verticalScrollBar()->value(), g->verticalScrollBar()->minimum());
    QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(g->toolTip(), QStringLiteral("Dbl-Click on FootPrint or Part for change value"));
    // The first cells lie where the widths put them, the title row and the No column above and
    // left of the data cells' origin; the Remark column is cut by the grid's edge.
    QCOMPARE(g->CellRect(0, 0), QRect(-42, -21, 41, 20));
    QCOMPARE(g->CellRect(2, 1), QRect(154 - 42, 0, 71, 20));
    // The point is (118, 9), inside the Part cell of row 1, which spans 112 to 182 across and 0 to
    // 19 down.
    QCOMPARE(g->MouseToCell(QPoint(160 - 42, 30 - 21)), QPoint(2, 1));
    QCOMPARE(g->MouseToCell(QPoint(10 - 42, 10 - 21)), QPoint(0, 0));
    QVERIFY(g->viewport()->width() < 41 + 111 + 71 + 51 + 181 + 5);
  }

  void focusOrderStartsAtTheGrid() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    // Focus arrives through the event loop after the window is shown, so the check is repeated
    // until it holds or times out.
    QTRY_VERIFY(f.grid()->hasFocus());
    QWidget* expected[] = {f.grid(), f.open_net_button(), f.load_map_button(), f.save_map_button(),
                           f.save_alt_button()};
    QWidget* widget = f.grid();
    // Each round compares the widget reached and then walks on to the next one that Tab could stop
    // at. The chain also holds hidden widgets and ones that take no focus; the two search buttons
    // are hidden before a netlist is opened and therefore missing from the expected list. The
    // chain is a ring, so the walk ends at the latest when it is back at the grid.
    for (QWidget* next : expected) {
      QCOMPARE(widget, next);
      do {
        widget = widget->nextInFocusChain();
      } while (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(f.widget()));
    }
    QCOMPARE(f.net_name_field()->focusPolicy(), Qt::NoFocus);
  }

  void tickerRotatesThroughPanel3() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    const QString first =
        QStringLiteral("         Dbl-Click on Footrint or Part  for change it ... ");
    QCOMPARE(first.size(), 58);
    QStringList shown;
    // The text is 58 characters long and moves one character a tick. Tick 1 shows it unmoved, and
    // tick 59, index 58, shows it unmoved again. The loop makes 233 ticks, so the last index is
    // 232, which is 4 * 58 and has to equal index 3 * 58.
    for (int tick = 1; tick <= 59 + 58 * 3; ++tick) {
      f.TickHint();
      shown.append(f.status_bar()->PanelText(3));
      QCOMPARE(shown.last().size(), 58);
    }
    QCOMPARE(shown[0], first);
    // Nine ticks after the first, the nine leading blanks have moved to the end, where they join
    // the one already there.
    QCOMPARE(shown[9],
             QStringLiteral("Dbl-Click on Footrint or Part  for change it ...          "));
    QCOMPARE(shown[58], first);
    QCOMPARE(shown.last(), shown[58 * 3]);
  }

  void openNetFillsTheTableAndCounts() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.v2.net", kThreeComponents);

    QCOMPARE(w.dialogs_shown(), 1);
    QCOMPARE(w.last_dialog().filter_index, 1);
    // No netlist has been opened yet, so the dialog has neither a name nor a folder to propose.
    QCOMPARE(w.last_dialog().file_name, QString());
    QCOMPARE(w.last_dialog().initial_dir, QString());
    QVERIFY(w.messages().isEmpty());

    ui::ComponentGrid* g = f.grid();
    QCOMPARE(g->RowCount(), 4);
    // The blanks are part of the cell values: one behind the footprint, one before the reference,
    // and a single blank for a component without a part. Comparisons elsewhere in these tests rely
    // on the same form.
    const std::string rows[3][5] = {{"1", "DIP14 ", " ", " U1", "74HC00"},
                                    {"2", "DIP14 ", " ", " U2", "74HC04"},
                                    {"3", "SO8 ", " ", " U3", "  "}};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 5; ++c) QCOMPARE(w.Cell(c, r + 1), rows[r][c]);
    }
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 3"));
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :3"));
    QCOMPARE(f.status_bar()->PanelText(2), QStringLiteral("New :0"));
    QVERIFY(f.save_alt_button()->isEnabled() && f.save_map_button()->isEnabled() &&
            f.load_map_button()->isEnabled());
    QVERIFY(f.find_no_part_button()->isVisible());
    QCOMPARE(f.find_no_part_button()->text(), QStringLiteral("Find NoParts"));
    QVERIFY(f.find_new_button()->isHidden());
    // The caption changes from NEW to Find New when a netlist opens, even though nothing is marked
    // new and the button stays hidden.
    QCOMPARE(f.find_new_button()->text(), QStringLiteral("Find New"));
    // The field cuts the name at its first dot, so board.v2.net shows as board, while the stored
    // path keeps the whole name.
    QCOMPARE(f.net_name_field()->text(), QStringLiteral("board"));
    QCOMPARE(FileNameOfPath(f.board().NetlistPath()), QStringLiteral("board.v2.net"));
    QCOMPARE(f.board().WorkDir(), w.Path(QString()) + QDir::separator());
    QVERIFY(f.board().WorkDir().endsWith(QDir::separator()));

    // The next dialog starts from what this one chose, the netlist's whole name proposed.
    w.CancelNextDialog();
    QTest::mouseClick(f.open_net_button(), Qt::LeftButton);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("board.v2.net"));
    QCOMPARE(w.last_dialog().initial_dir, f.board().WorkDir());
    QCOMPARE(g->RowCount(), 4);
  }

  void aShorterNetlistReplacesALongerOne() {
    WindowFixture w;
    std::string ten = "PARTS\n";
    for (int i = 1; i <= 10; ++i) ten += "R0805 = R" + std::to_string(i) + "\n";
    w.OpenNetlist("ten.net", ten);
    // Ten components and the title row. The shorter netlist then has to take rows away, not merely
    // overwrite the first three.
    QCOMPARE(w.window().grid()->RowCount(), 11);
    w.OpenNetlist("three.net", kThreeComponents);
    QCOMPARE(w.window().grid()->RowCount(), 4);
    QCOMPARE(w.Cell(tavrino::kRefDes, 3), std::string(" U3"));
    QCOMPARE(w.window().status_bar()->PanelText(0), QStringLiteral("Components : 3"));
  }

  void aNetlistWithoutComponentsChangesNothingButCounts() {
    WindowFixture w;
    w.OpenNetlist("empty.net", "PARTS\n\nNETS\n");
    MainWindowTestAccess& f = w.window();
    // With no components the table keeps the rows it had, here the 14 empty ones from the start.
    // They count as rows without a part, so the second panel says 14 while the first still has no
    // number.
    QCOMPARE(f.grid()->RowCount(), 15);
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components :"));
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :14"));
    QCOMPARE(f.status_bar()->PanelText(2), QStringLiteral("New :0"));
    QVERIFY(f.find_no_part_button()->isVisible());
  }

  // A file chosen by mistake says that it holds no netlist; what else happens is what a
  // netlist without components does: the rows stay, the name and the buttons change.
  void aFileWithoutPartsSectionSaysSo_data() {
    // An empty message means that no message box is expected. The field is what the name field has
    // to show: the file name up to its first dot, or nothing if it has no dot.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("a README") << "README.md" << QByteArray("# Board\n\nparts list: see BOM\n")
                              << "README.md: no PARTS section"
                              << "README";
    QTest::newRow("a map file") << "board.v2.mpf" << QByteArray(" U1=7400  :DIP14 \r\n")
                                << "board.v2.mpf: no PARTS section"
                                << "board";
    // With no dot in the name the field goes blank, although the file name itself is kept for the
    // path.
    QTest::newRow("an empty file without extension")
        << "empty" << QByteArray() << "empty: no PARTS section"
        << "";
    // Ctrl-Z ends the text, so the PARTS line behind it does not count. The escape stops after 1A
    // because P is no hexadecimal digit; a letter from A to F there would be taken into it.
    QTest::newRow("PARTS only behind a Ctrl-Z")
        << "cut.net" << QByteArray("x\n\x1APARTS\nA = U1\n") << "cut.net: no PARTS section"
        << "cut";
    // The section is there but empty, which is no mistake: no message, and otherwise the same
    // outcome as the rows above.
    QTest::newRow("an empty PARTS section")
        << "none.net" << QByteArray("PARTS\r\n\r\nNETS\r\n") << QString() << "none";
  }
  void aFileWithoutPartsSectionSaysSo() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, field);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kThreeComponents);
    const std::vector<std::string> cells = w.AllCells();

    // The second file lies in a folder of its own, so that the check on the working folder can
    // tell it from the folder of first.net.
    QVERIFY(QDir().mkpath(w.Path("docs")));
    w.OpenNetlist("docs/" + name, bytes.toStdString());

    QCOMPARE(w.messages(), message.isEmpty() ? QStringList() : QStringList({message}));
    QCOMPARE(w.AllCells(), cells);
    // The count is that of first.net, whose rows are still in the table, while the name and path
    // below already belong to the new file.
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 3"));
    QCOMPARE(f.net_name_field()->text(), field);
    QCOMPARE(FileNameOfPath(f.board().NetlistPath()), name);
    QCOMPARE(f.board().WorkDir(), w.Path("docs") + QDir::separator());
    QVERIFY(f.save_alt_button()->isEnabled());
  }

  // A netlist that a Windows tool saved as UTF-16 is refused as such, not as a file without a
  // PARTS section: the table, its name and the netlist that Save ALT reads stay those of the
  // netlist open before.
  void aUtf16NetlistIsRefusedAndTheOpenOneStays_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString netlist = QString::fromLatin1(kThreeComponents);
    QTest::newRow("little-endian") << SavedAsUtf16(netlist, QStringConverter::Utf16LE, true);
    QTest::newRow("big-endian") << SavedAsUtf16(netlist, QStringConverter::Utf16BE, true);
    // Without the mark the encoding has to be recognised from the bytes themselves.
    QTest::newRow("little-endian without byte-order mark")
        << SavedAsUtf16(netlist, QStringConverter::Utf16LE, false);
  }
  void aUtf16NetlistIsRefusedAndTheOpenOneStays() {
    QFETCH(QByteArray, bytes);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kThreeComponents);
    // A part name that exists only in the table, so that the ALT file saved at the end shows
    // whether the assignment outlived the refusal.
    f.SetPart(1, "7400");
    const std::vector<std::string> cells = w.AllCells();

    QVERIFY(QDir().mkpath(w.Path("docs")));
    w.OpenNetlist("docs/board.net", bytes.toStdString());

    // Exactly one message, with the full path; the one about a missing PARTS section must not come
    // as well.
    QCOMPARE(w.messages(), QStringList({Utf16Refusal(w.Path("docs/board.net"))}));
    QCOMPARE(w.AllCells(), cells);
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 3"));
    QCOMPARE(f.net_name_field()->text(), QStringLiteral("first"));
    QCOMPARE(FileNameOfPath(f.board().NetlistPath()), QStringLiteral("first.net"));
    w.AnswerNextDialog(w.Path("first.alt"));
    Click(f.save_alt_button());
    QCOMPARE(w.messages().size(), 1);
    // U1 and its remark can only come from first.net, and 7400 only from the table. Had the path
    // moved on to the refused file, this output would differ.
    QVERIFY(w.ReadFile("first.alt").starts_with("PARTS\r\n7400  =  U1;74HC00\r\n"));
  }

  void openNetReportsAFileThatCannotBeOpened() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kThreeComponents);
    // Two ways to fail: a file that does not exist, and the fixture's own folder, which exists but
    // cannot be read as a file. The messages are compared in this order.
    for (const QString& chosen : {w.Path("missing.net"), w.Path(QString())}) {
      w.AnswerNextDialog(chosen);
      QTest::mouseClick(f.open_net_button(), Qt::LeftButton);
    }
    QCOMPARE(w.messages(),
             QStringList(
                 {FileError("Error open file", w.Path("missing.net"), "No such file or directory"),
                  FileError("Error open file", w.Path(QString()), "Is a directory")}));
    QCOMPARE(f.grid()->RowCount(), 4);
    QCOMPARE(w.Cell(tavrino::kRefDes, 1), std::string(" U1"));
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 3"));
    QVERIFY(f.save_alt_button()->isEnabled());
    // The name stays that of the netlist in the table, which Save ALT goes on reading.
    QCOMPARE(f.net_name_field()->text(), QStringLiteral("first"));
    QCOMPARE(FileNameOfPath(f.board().NetlistPath()), QStringLiteral("first.net"));
    w.AnswerNextDialog(w.Path("first.alt"));
    QTest::mouseClick(f.save_alt_button(), Qt::LeftButton);
    QCOMPARE(w.messages().size(), 2);
    // The part cell of U1 is a single blank. Two more blanks follow the part name in the file, as
    // in "7400  =", which makes three before the equals sign.
    QVERIFY(w.ReadFile("first.alt").starts_with("PARTS\r\n   =  U1;74HC00\r\n"));
  }

  void cancelledOpenChangesNothing() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.CancelNextDialog();
    QTest::mouseClick(f.open_net_button(), Qt::LeftButton);
    QVERIFY(!f.save_alt_button()->isEnabled());
    // The eight blanks are the text the field has when the window opens.
    QCOMPARE(f.net_name_field()->text(), QStringLiteral("        "));
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :"));
  }

  void aHundredThousandComponentsOpenIntoTheGridAsAView() {
    WindowFixture w;
    std::string netlist = "PARTS\n";
    for (int i = 1; i <= 100000; ++i) {
      // Every seventh component is a U with another footprint, the others are R. 100000 leaves 5
      // when divided by 7, so the last row is R100000.
      netlist += (i % 7 ? "R0805 = R" : "SO8 = U") + std::to_string(i) + ";remark\n";
    }
    netlist += "NETS\n";
    // Taken before the netlist is opened and compared afterwards: equal counts show that the grid
    // makes no child object per row or cell, which would be far too heavy at this size.
    const int widgets_before = w.window().grid()->findChildren<QObject*>().size();
    w.OpenNetlist("big.net", netlist);
    MainWindowTestAccess& f = w.window();
    QCOMPARE(f.grid()->RowCount(), 100001);
    QCOMPARE(w.Cell(tavrino::kRefDes, 100000), std::string(" R100000"));
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 100000"));
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :100000"));
    QCOMPARE(f.grid()->findChildren<QObject*>().size(), widgets_before);
    // Jumping to the end shows the last rows.
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.grid()->Row(), 100000);
    // CellRect is empty for a cell scrolled out of sight, so this shows that the grid has scrolled
    // along with the current cell.
    QVERIFY(!f.grid()->CellRect(1, 100000).isEmpty());
  }

  void anExceptionFromAHandlerIsShownAndTheProgramGoesOn() {
    WindowFixture w;
    Thrower thrower;
    QEvent event(QEvent::User);
    // sendEvent delivers at once, in this call. An exception that the application did not catch on
    // the way would come out here and end the test.
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(w.messages(), QStringList({"Out of cheese"}));
    // Still running: the window answers the next command.
    w.OpenNetlist("after.net", kThreeComponents);
    QCOMPARE(w.window().grid()->RowCount(), 4);
  }

  // The caption names the open netlist and marks unsaved part names the platform's way; the
  // name fields show base names with the whole path in their tooltip.
  void captionAndNameFieldsTellTheFiles() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    const QString program = QStringLiteral("Tavrino   v" TAVRINO_VERSION);
    QCOMPARE(f.widget()->windowTitle(), program);
    w.OpenNetlist("board.v2.net", kThreeComponents);
    // [*] is Qt's placeholder in a window title. It stays in windowTitle() as written, and on
    // screen gives way to the modified mark or to nothing, according to isWindowModified().
    QCOMPARE(f.widget()->windowTitle(), program + QStringLiteral(" - board.v2.net[*]"));
    QVERIFY(!f.widget()->isWindowModified());
    QCOMPARE(f.net_name_field()->text(), QStringLiteral("board"));
    QCOMPARE(f.net_name_field()->toolTip(), w.Path("board.v2.net"));
    QCOMPARE(f.map_name_field()->toolTip(), QString());

    w.DoubleClickCell(tavrino::kPart, 1);
    w.Type("7400");
    w.Press(Qt::Key_Return);
    QVERIFY(f.widget()->isWindowModified());
    // Undoing the only change brings the names back to their saved state, so the mark goes. The
    // redo below sets it again, because saving needs a change to clear.
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!f.widget()->isWindowModified());
    w.Press(Qt::Key_Y, Qt::ControlModifier);
    w.AnswerNextDialog(w.Path("saved.mpf"));
    Click(f.save_map_button());
    QVERIFY(!f.widget()->isWindowModified());
    QCOMPARE(f.map_name_field()->toolTip(), w.Path("saved.mpf"));
  }

  // Ctrl+Q closes the window as its close button does: through the question about unsaved part
  // names, whose buttons answer to Alt+S, Alt+D and Alt+C.
  void quitKeyAsksAboutUnsavedNames() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kThreeComponents);
    w.DoubleClickCell(tavrino::kPart, 1);
    w.Type("7400");
    w.Press(Qt::Key_Return);

    w.Press(Qt::Key_Q, Qt::ControlModifier);  // the question is cancelled
    QCOMPARE(w.questions().size(), 1);
    QVERIFY(f.widget()->isVisible());

    // The real box: each button has its Alt key; Discard closes the window.
    ui::SetQuestionAnswererForTesting(nullptr);
    QStringList buttons;
    QTimer answer;
    answer.setInterval(10);
    // The real box runs its own event loop inside the key press below, and nothing after that
    // press runs until the box is closed. A timer still fires in that loop, so it is what reads
    // the buttons and answers.
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The box may not be up at the first tick; the timer then tries again 10 ms later.
      if (!box) return;
      // Stopped before the click, so that no further tick can act on a box that is already
      // closing.
      answer.stop();
      QAbstractButton* discard = nullptr;
      for (QAbstractButton* button : box->buttons()) {
        buttons.append(button->text() + QLatin1Char(' ') + button->shortcut().toString());
        // Found by its role, not its caption, since the captions are themselves under test.
        if (box->buttonRole(button) == QMessageBox::DestructiveRole) discard = button;
      }
      if (discard) {
        QTest::mouseClick(discard, Qt::LeftButton);
      } else {
        // Closes the box even if it has no such button; otherwise the press below would never
        // return and the test would hang instead of failing.
        box->reject();
      }
    });
    // Has to run before the key is pressed, since the press returns only after the box has been
    // answered.
    answer.start();
    w.Press(Qt::Key_Q, Qt::ControlModifier);
    // The order of buttons in a message box differs between platforms, so the list is sorted
    // before it is compared. The Alt keys come from the ampersands in the captions.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"&Cancel Alt+C", "&Discard Alt+D", "&Save Alt+S"}));
    QVERIFY(!f.widget()->isVisible());
  }
};

// A class with Q_OBJECT declared in a .cpp file needs its generated .moc included in the same
// file, after the class; without it the slots have no meta-object and the program does not link.
TAVRINO_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
