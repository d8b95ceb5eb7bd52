// The revision report beside the table, and the part rules: Apply rules and Save rules.

#include <QApplication>
#include <QListView>
#include <QScreen>
#include <QTest>
#include <string>
#include <vector>

#include "core/table/component_table.h"
#include "window_test_support.h"

using tavrino::kFootPrint;
using tavrino::kPart;

namespace {

// Revision B of a board: R1 and R2 are as before, U1's footprint changed, C1 and C2 are new,
// U9 is gone.
const char kBoard[] =
    "PARTS\r\n"
    "R0805 = R1,10k\r\n"
    "R0805 = R2,10k\r\n"
    "SO8 = U1,LM358\r\n"
    "C0603 = C1,100n\r\n"
    "C0603 = C2,100n\r\n"
    "C0603 = C3,1u\r\n"
    "NETS\r\n";
const char kMap[] =
    " R1=RC0805-10K  :R0805 \r\n"
    " R2=RC0805-10K  :R0805 \r\n"
    " U1=LM358N  :DIP8 \r\n"
    " U9=7432  :DIP14 \r\n";

QString Note(MainWindowTestAccess& f) { return f.status_bar()->PanelText(3); }

void LoadMap(WindowFixture& w, const char* name, const std::string& bytes) {
  w.WriteFile(name, bytes);
  w.AnswerNextDialog(w.Path(name));
  Click(w.window().load_map_button());
}

// Opens revision B and merges the map of revision A into it.
void OpenRevisionB(WindowFixture& w) {
  w.OpenNetlist("board.net", kBoard);
  LoadMap(w, "boardA.mpf", kMap);
}

// The line of the report's list that reads `text`.
QModelIndex ReportLine(MainWindowTestAccess& f, const QString& text) {
  const QStringList lines = f.ReportLines();
  return f.report_list()->model()->index(static_cast<int>(lines.indexOf(text)), 0);
}

void DoubleClickReportLine(MainWindowTestAccess& f, const QString& text) {
  const QModelIndex index = ReportLine(f, text);
  QVERIFY(index.isValid());
  // Through the report's own window, as the platform delivers it.
  QWidget* viewport = f.report_list()->viewport();
  QTest::mouseDClick(
      f.report_window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
      viewport->mapTo(f.report_window(), f.report_list()->visualRect(index).center()));
}

void PressOnReportLine(MainWindowTestAccess& f, const QString& text, Qt::Key key) {
  const QModelIndex index = ReportLine(f, text);
  QVERIFY(index.isValid());
  f.report_list()->setCurrentIndex(index);
  // The report is a window of its own: its keys go to its list, whatever the main window's
  // focus is.
  QTest::keyClick(f.report_list(), key);
}

QString ToolTipOfCell(MainWindowTestAccess& f, int col, int row) {
  return f.grid()->ToolTipAt(f.grid()->CellRect(col, row).center());
}

}  // namespace

class RevisionAndRulesTest : public QObject {
  Q_OBJECT

 private slots:
  // The report's entries that name a row lead there, by a double-click or by Return; the other
  // lines leave the current cell where it is. The window stays up: it is no dialog.
  void reportEntriesLeadToTheirRows() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenRevisionB(w);
    QVERIFY(f.report_window()->isVisible());
    QCOMPARE(f.ReportLines(),
             QStringList({"Footprint changed: 1", "  U1: DIP8 -> SO8, was LM358N", "New: 3",
                          "  C1: C0603 (100n)", "  C2: C0603 (100n)", "  C3: C0603 (1u)", "Gone: 1",
                          "  U9: DIP14, 7432 (line 4)", "Unread: 0"}));
    // The first entry is the current line of the list; an entry's tooltip is its whole text.
    QCOMPARE(f.report_list()->currentIndex().row(), 1);
    QCOMPARE(f.report_list()->currentIndex().data(Qt::ToolTipRole).toString(),
             QStringLiteral("  U1: DIP8 -> SO8, was LM358N"));

    DoubleClickReportLine(f, QStringLiteral("  C2: C0603 (100n)"));
    QCOMPARE(f.grid()->Row(), 5);
    PressOnReportLine(f, QStringLiteral("  U1: DIP8 -> SO8, was LM358N"), Qt::Key_Return);
    QCOMPARE(f.grid()->Row(), 3);
    QCOMPARE(f.grid()->Col(), int(kFootPrint));
    PressOnReportLine(f, QStringLiteral("  U9: DIP14, 7432 (line 4)"), Qt::Key_Return);
    DoubleClickReportLine(f, QStringLiteral("New: 3"));
    QCOMPARE(f.grid()->Row(), 3);
    QVERIFY(f.report_window()->isVisible());

    // Escape closes it; Ctrl+Shift+R in the main window brings it back.
    QTest::keyClick(f.report_list(), Qt::Key_Escape);
    QVERIFY(!f.report_window()->isVisible());
    w.Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f.report_window()->isVisible());

    // Another netlist's rows are not the report's: it goes, and the key brings nothing back.
    w.OpenNetlist("other.net", kBoard);
    QVERIFY(!f.report_window()->isVisible());
    w.Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!f.report_window()->isVisible());
  }

  // Beside a maximised window the report lies over its right part, wholly on the screen and clear
  // of the current cell. A double-click on an entry gives the keys to the table, where F2 and
  // the arrows work at once; Escape there closes the report.
  void reportBesideAMaximisedWindow() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    f.widget()->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(f.widget()));
    OpenRevisionB(w);
    QWidget* report = f.report_window();
    QVERIFY(report->isVisible());
    const QRect available = f.widget()->screen()->availableGeometry();
    QVERIFY2(available.contains(report->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(report->frameGeometry().x())
                            .arg(report->frameGeometry().y())
                            .arg(report->frameGeometry().width())
                            .arg(report->frameGeometry().height())));
    QVERIFY(report->frameGeometry().intersects(f.widget()->frameGeometry()));

    DoubleClickReportLine(f, QStringLiteral("  C3: C0603 (1u)"));
    QCOMPARE(f.grid()->Row(), 6);
    const QRect cell = f.grid()->CellRect(f.grid()->Col(), f.grid()->Row());
    QVERIFY(!report->frameGeometry().intersects(
        QRect(f.grid()->viewport()->mapToGlobal(cell.topLeft()), cell.size())));
    QCOMPARE(QApplication::activeWindow(), f.widget());
    QCOMPARE(QApplication::focusWidget(), f.grid());
    w.Press(Qt::Key_Up);
    QCOMPARE(f.grid()->Row(), 5);
    w.Press(Qt::Key_Right);
    w.Press(Qt::Key_F2);
    QVERIFY(f.part_edit()->isVisible());
    w.Press(Qt::Key_Escape);  // the edit box first
    QVERIFY(!f.part_edit()->isVisible());
    QVERIFY(report->isVisible());
    w.Press(Qt::Key_Escape);
    QVERIFY(!report->isVisible());
  }

  // Over a NEW row, the tooltip says what it was before; once named, the row has no such note.
  void newRowTellsItsOldFootprintAndPart() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenRevisionB(w);
    f.grid()->ScrollToRow(1);
    const QString note = QStringLiteral("Footprint changed: U1: DIP8 -> SO8, was LM358N");
    QCOMPARE(ToolTipOfCell(f, kPart, 3), note);
    QCOMPARE(ToolTipOfCell(f, kFootPrint, 3), note);
    QCOMPARE(ToolTipOfCell(f, kPart, 2), f.grid()->toolTip());

    f.SetPart(3, "LM358D");
    QCOMPARE(ToolTipOfCell(f, kPart, 3), f.grid()->toolTip());
    // An undo of the merge takes the NEW mark, and the note, with it; a redo brings both back.
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ToolTipOfCell(f, kPart, 3), f.grid()->toolTip());
    w.Press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(ToolTipOfCell(f, kPart, 3), note);

    // The rows of another netlist have notes of their own, none yet.
    w.OpenNetlist("other.net", kBoard);
    f.SetPart(3, "NEW");
    QCOMPARE(ToolTipOfCell(f, kPart, 3), f.grid()->toolTip());
  }

  // Save report… proposes the netlist's name as a text file, asks before it replaces another
  // file, and saves the report again over its own file without asking.
  void saveReportWritesTheText() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenRevisionB(w);
    w.WriteFile("taken.txt", "keep me");
    w.AnswerNextDialog(w.Path("taken.txt"));
    w.AnswerNextYesNo(false);
    Click(f.report_save_button());
    QCOMPARE(w.questions(), QStringList{"taken.txt already exists. Replace it?"});
    QCOMPARE(w.ReadFile("taken.txt"), std::string("keep me"));
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("board"));
    QCOMPARE(w.last_dialog().default_ext, QStringLiteral("txt"));
    QCOMPARE(w.last_dialog().filter_index, 2);

    w.AnswerNextDialog(w.Path("changes.txt"));
    Click(f.report_save_button());
    w.AnswerNextDialog(w.Path("changes.txt"));
    Click(f.report_save_button());
    QCOMPARE(w.questions().size(), 1);
    QCOMPARE(w.ReadFile("changes.txt"),
             std::string("Revision report: boardA.mpf merged into board.net\r\n"
                         "2 parts back, 1 footprint changed, 3 new, 1 gone, 0 lines unread\r\n"
                         "\r\n"
                         "Footprint changed: 1\r\n"
                         "  U1: DIP8 -> SO8, was LM358N\r\n"
                         "\r\n"
                         "New: 3\r\n"
                         "  C1: C0603 (100n)\r\n"
                         "  C2: C0603 (100n)\r\n"
                         "  C3: C0603 (1u)\r\n"
                         "\r\n"
                         "Gone: 1\r\n"
                         "  U9: DIP14, 7432 (line 4)\r\n"
                         "\r\n"
                         "Unread: 0\r\n"));
    QCOMPARE(w.messages(), QStringList{});
  }

  // Apply rules names the rows without a part whose footprint and remark a rule matches, the
  // exact remark before "*", as one step; a NEW row too, by its new footprint and value, which
  // the note says; rows with a part stay as they are.
  void applyRulesNamesRowsWithoutAPart() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    QVERIFY(!f.apply_rules_button()->isEnabled());
    OpenRevisionB(w);
    QVERIFY(f.apply_rules_button()->isEnabled());
    QCOMPARE(f.apply_rules_button()->toolTip(), QStringLiteral("Apply rules (Ctrl+Shift+L)"));
    w.WriteFile("parts.rules",
                "\xEF\xBB\xBF# our parts\r\n"
                "R0805\t10k\tRC0805-OTHER\r\n"
                "SO8\tLM358\tLM358D\r\n"
                "C0603\t*\tC0603-ANY\r\n"
                "C0603\t100n\tC0603-100N\r\n");
    w.AnswerNextDialog(w.Path("parts.rules"));
    const int steps = f.part_history()->count();
    w.Press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.last_dialog().default_ext, QStringLiteral("rules"));
    QCOMPARE(w.Parts(), std::vector<std::string>({"RC0805-10K", "RC0805-10K", "LM358D",
                                                  "C0603-100N", "C0603-100N", "C0603-ANY"}));
    QCOMPARE(Note(f), QStringLiteral("4 rows named by parts.rules, 1 of them NEW (Ctrl+Z)"));
    QCOMPARE(f.part_history()->count(), steps + 1);
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :0"));
    QCOMPARE(f.status_bar()->PanelText(2), QStringLiteral("New :0"));
    QCOMPARE(w.messages(), QStringList{});

    w.Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Note(f), QStringLiteral("Undo: 4 rows named by parts.rules"));
    QCOMPARE(w.Parts(),
             std::vector<std::string>({"RC0805-10K", "RC0805-10K", "NEW", " ", " ", " "}));

    // The next time the dialog proposes the file, in its folder.
    w.CancelNextDialog();
    Click(f.apply_rules_button());
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("parts.rules"));
    QCOMPARE(w.last_dialog().initial_dir, w.Path(QString()) + QDir::separator());
  }

  // Lines that hold no rule are listed and skipped; rules that give one footprint and remark
  // different parts name both lines, and no rule is applied.
  void applyRulesReportsWhatItCannotUse_data() {
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("lines that hold no rule")
        << QStringLiteral("C0603\t1u\r\nC0603\t100n\tNEWPART\r\n\tx\tP\r\nC0603\t1u\tC1U\r\n")
        << QStringList({" ", " ", "C1U"}) << QStringLiteral("1 row named by parts.rules (Ctrl+Z)")
        << QStringList{
               "3 lines of parts.rules hold no rule and were skipped.\n\n"
               "parts.rules:1: not a rule: fewer than three fields "
               "(FOOTPRINT<TAB>REMARK<TAB>PART)\n"
               "parts.rules:2: not a rule: a part beginning with NEW would mark rows NEW\n"
               "parts.rules:3: not a rule: no footprint"};
    QTest::newRow("one footprint and remark, two parts")
        << QStringLiteral("C0603\t1u\tC1U\r\n# another\r\nC0603\t1u\tC1U-X\r\n")
        << QStringList({" ", " ", " "}) << QString()
        << QStringList{
               "Rules of parts.rules give one footprint and remark different parts; no "
               "rule was applied.\n\n"
               "parts.rules: lines 1 and 3 give C0603 with remark 1u different parts: "
               "C1U, C1U-X"};
  }
  void applyRulesReportsWhatItCannotUse() {
    QFETCH(QString, rules);
    QFETCH(QStringList, parts);
    QFETCH(QString, note);
    QFETCH(QStringList, messages);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    const QString before = Note(f);
    w.WriteFile("parts.rules", rules.toStdString());
    w.AnswerNextDialog(w.Path("parts.rules"));
    Click(f.apply_rules_button());
    QCOMPARE(w.messages(), messages);
    const std::vector<std::string> shown = w.Parts();
    QCOMPARE(QStringList({QString::fromStdString(shown[3]), QString::fromStdString(shown[4]),
                          QString::fromStdString(shown[5])}),
             parts);
    QCOMPARE(Note(f), note.isEmpty() ? before : note);
  }

  // A rules file that cannot be read, or is UTF-16, says so and changes nothing.
  void applyRulesRefusesWhatItCannotRead() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    w.AnswerNextDialog(w.Path("missing.rules"));
    Click(f.apply_rules_button());
    QCOMPARE(w.messages(), QStringList{FileError("Error open file", w.Path("missing.rules"),
                                                 "No such file or directory")});
    const QByteArray utf16 =
        SavedAsUtf16(QStringLiteral("C0603\t1u\tC1U\r\n"), QStringConverter::Utf16LE, true);
    w.WriteFile("wide.rules", utf16.toStdString());
    w.AnswerNextDialog(w.Path("wide.rules"));
    Click(f.apply_rules_button());
    QCOMPARE(w.messages().last(), Utf16Refusal(w.Path("wide.rules")));
    QCOMPARE(w.Parts(), std::vector<std::string>(6, " "));
    QCOMPARE(f.part_history()->count(), 0);
  }

  // Save rules writes the rules the table proves into a new file, and over a rules file keeps
  // its lines, changing only a rule the table proves otherwise. Pairs whose rows disagree are
  // left out and listed.
  void saveRulesWritesWhatTheTableProves() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenRevisionB(w);
    f.SetPart(3, "LM358D");
    f.SetPart(4, "C100N");
    f.SetPart(5, "C100N-B");
    QCOMPARE(f.save_rules_button()->toolTip(), QStringLiteral("Save rules (Ctrl+Shift+S)"));
    w.AnswerNextDialog(w.Path("new"));
    w.Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("parts"));
    QCOMPARE(w.last_dialog().filter_index, 1);
    const std::string written = w.ReadFile("new.rules");
    QVERIFY(written.starts_with("# "));
    QVERIFY(written.ends_with("\r\nR0805\t10k\tRC0805-10K\r\nSO8\tLM358\tLM358D\r\n"));
    QCOMPARE(Note(f), QStringLiteral("2 rules in new.rules (2 new, 0 changed, 1 left out)"));
    QCOMPARE(w.messages(),
             QStringList{"1 footprint and remark pair proves no rule and was left out of "
                         "new.rules.\n\n"
                         "left out: C0603 with remark 100n: the rows disagree: C100N (C1), "
                         "C100N-B (C2)"});

    // Over a file of the user's: asked first; its comment and its other rule stay.
    w.WriteFile("parts.rules", "# mine\r\nSO8\tLM358\tLM358N\r\nDIP8\t*\tDIP8-ANY\r\n");
    w.AnswerNextDialog(w.Path("parts.rules"));
    w.AnswerNextYesNo(true);
    Click(f.save_rules_button());
    QCOMPARE(w.questions(), QStringList{"parts.rules already exists. Replace it?"});
    QCOMPARE(w.ReadFile("parts.rules"),
             std::string("# mine\r\nSO8\tLM358\tLM358D\r\nDIP8\t*\tDIP8-ANY\r\n"
                         "R0805\t10k\tRC0805-10K\r\n"));
    QCOMPARE(Note(f), QStringLiteral("3 rules in parts.rules (1 new, 1 changed, 1 left out)"));
    // Saved again, it is the rules file in use: no question, and nothing more changes.
    w.AnswerNextDialog(w.Path("parts.rules"));
    Click(f.save_rules_button());
    QCOMPARE(w.questions().size(), 1);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("parts.rules"));
    QCOMPARE(Note(f), QStringLiteral("3 rules in parts.rules (0 new, 0 changed, 1 left out)"));
    // Every save went through a temporary file beside its target, and none is left.
    QCOMPARE(w.Entries(), QStringList({"board.net", "boardA.mpf", "new.rules", "parts.rules"}));
  }

  // A refused replace and a save that fails write nothing and leave the rules file in use.
  void saveRulesThatCannotGoOnWritesNothing() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenRevisionB(w);
    w.WriteFile("parts.rules", "# mine\r\n");
    w.AnswerNextDialog(w.Path("parts.rules"));
    w.AnswerNextYesNo(false);
    Click(f.save_rules_button());
    QCOMPARE(w.ReadFile("parts.rules"), std::string("# mine\r\n"));
    QVERIFY(f.board().RulesPath().isEmpty());

    w.AnswerNextDialog(w.Path("no/such/folder/parts.rules"));
    Click(f.save_rules_button());
    QCOMPARE(w.messages().size(), 1);
    QVERIFY(w.messages().first().startsWith(QStringLiteral("Error ")));
    QVERIFY(f.board().RulesPath().isEmpty());
  }

  // The next run proposes the rules file used last, in its folder.
  void rulesFileIsRemembered() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    w.WriteFile("parts.rules", "C0603\t*\tC0603-ANY\r\n");
    w.AnswerNextDialog(w.Path("parts.rules"));
    Click(f.apply_rules_button());
    w.Reopen();
    QCOMPARE(f.board().RulesPath(), w.Path("parts.rules"));
    w.OpenNetlist("board.net", kBoard);
    w.CancelNextDialog();
    Click(f.apply_rules_button());
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("parts.rules"));
  }

  // A remembered rules file that is no longer a file, or was never a path, is forgotten.
  void rememberedRulesFileIsChecked_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("gone") << QByteArray("/no/such/folder/parts.rules");
    QTest::newRow("a folder") << QByteArray("/");
    QTest::newRow("a device") << QByteArray("/dev/null");
    QTest::newRow("relative") << QByteArray("parts.rules");
    QTest::newRow("garbage") << QByteArray("\x89PNG\\x00=[");
  }
  void rememberedRulesFileIsChecked() {
    QFETCH(QByteArray, value);
    WindowFixture w("[Files]\nRules=" + value + "\n");
    MainWindowTestAccess& f = w.window();
    QCOMPARE(f.board().RulesPath(), QString());
    QCOMPARE(w.messages(), QStringList());
  }
};

TAVRINO_TEST_MAIN(RevisionAndRulesTest)
#include "revision_and_rules_test.moc"
