// The revision compared with the netlist its map was saved from: values changed, components
// renumbered, and their parts carried in one step.

#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <string>
#include <vector>

#include "core/table/component_table.h"
#include "support/revisions.h"
#include "window_test_support.h"

using tavrino::kPart;

namespace {

using testing_revisions::kRevision1;
using testing_revisions::kRevision2;
// The map saved from revision 1.
constexpr const char* kMap = testing_revisions::kRevision1Map;

const QStringList kComparedLines = {"Footprint changed: 0",
                                    "New: 1",
                                    "  R15: R0805 (10k)",
                                    "Gone: 1",
                                    "  R12: R0805, RES_0805 (line 2)",
                                    "Unread: 0",
                                    "Value changed: 1",
                                    "  U3 LM358 -> LM393, part LM358_SO8 kept",
                                    "Renumbered: 1",
                                    "  R12 -> R15 (part RES_0805 not carried)",
                                    "Renumbered, ambiguous: 0"};

void LoadMap(WindowFixture& w) {
  w.AnswerNextDialog(w.Path("board.mpf"));
  Click(w.window().load_map_button());
}

QString Note(MainWindowTestAccess& f) { return f.status_bar()->PanelText(3); }

}  // namespace

class EarlierNetlistTest : public QObject {
  Q_OBJECT

 private slots:
  // The boards worked on last know which netlist the map was saved with: the next revision is
  // compared with it as the map merges. The renumbered part is carried with one button, one step
  // of the history.
  void comparedWithTheBoardWorkedOnLast() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.WriteFile("board.mpf", kMap);
    w.OpenNetlist("rev1.net", kRevision1);
    LoadMap(w);
    QVERIFY(!f.report_window()->isVisible());  // the map fits revision 1 exactly

    w.OpenNetlist("rev2.net", kRevision2);
    LoadMap(w);
    QVERIFY(f.report_window()->isVisible());
    QCOMPARE(f.ReportLines(), kComparedLines);
    QCOMPARE(f.report_heading(),
             QStringLiteral("board.mpf merged into rev2.net, compared with rev1.net\n"
                            "2 parts back, 0 footprints changed, 1 new, 1 gone, 0 lines unread; "
                            "1 value changed, 1 renumbered, 0 ambiguous"));
    QVERIFY(!f.report_compare_button()->isVisible());
    QVERIFY(f.report_carry_button()->isVisible());
    QVERIFY(f.report_carry_button()->isEnabled());
    QCOMPARE(w.Parts(), (std::vector<std::string>{"LM358_SO8", " ", "RES_0805"}));

    const int steps = f.part_history()->count();
    Click(f.report_carry_button());
    QCOMPARE(w.Parts(), (std::vector<std::string>{"LM358_SO8", "RES_0805", "RES_0805"}));
    QCOMPARE(f.part_history()->count(), steps + 1);
    QCOMPARE(Note(f), QStringLiteral("1 part carried to renumbered components (Ctrl+Z)"));
    QVERIFY(f.ReportLines().contains(QStringLiteral("  R12 -> R15 (part RES_0805 carried)")));
    QVERIFY(!f.report_carry_button()->isEnabled());
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :0"));

    // Taken back, the part is to carry again.
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Parts(), (std::vector<std::string>{"LM358_SO8", " ", "RES_0805"}));
    QVERIFY(f.ReportLines().contains(QStringLiteral("  R12 -> R15 (part RES_0805 not carried)")));
    QVERIFY(f.report_carry_button()->isEnabled());

    // The value changed leads to its row, as every entry that names one.
    f.report_list()->setCurrentIndex(f.report_list()->model()->index(
        static_cast<int>(f.ReportLines().indexOf("  U3 LM358 -> LM393, part LM358_SO8 kept")), 0));
    QTest::keyClick(f.report_list(), Qt::Key_Return);
    QCOMPARE(f.grid()->Row(), 1);
  }

  // Without a board that knows it, the report offers to choose the earlier netlist; the report
  // saved then holds the comparison.
  void earlierNetlistChosenFromTheReport() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.WriteFile("board.mpf", kMap);
    w.WriteFile("rev1.net", kRevision1);
    w.OpenNetlist("rev2.net", kRevision2);
    LoadMap(w);
    QCOMPARE(f.ReportLines(), kComparedLines.mid(0, 6));
    QVERIFY(f.report_compare_button()->isVisible());
    QVERIFY(!f.report_carry_button()->isVisible());

    w.AnswerNextDialog(w.Path("rev1.net"));
    Click(f.report_compare_button());
    QCOMPARE(w.last_dialog().filter_index, 1);
    QCOMPARE(f.ReportLines(), kComparedLines);
    QVERIFY(!f.report_compare_button()->isVisible());
    QCOMPARE(w.messages(), QStringList());

    w.AnswerNextDialog(w.Path("rev2.txt"));
    Click(f.report_save_button());
    const std::string text = w.ReadFile("rev2.txt");
    QVERIFY(text.find("Compared with the earlier netlist rev1.net\r\n") != std::string::npos);
    QVERIFY(text.find("\r\nRenumbered: 1\r\n  R12 -> R15 (part RES_0805 not carried)\r\n") !=
            std::string::npos);
  }

  // An earlier netlist that cannot be compared is said to be so; the report stays as it was.
  void earlierNetlistRefused() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.WriteFile("board.mpf", kMap);
    w.WriteFile("notes.net", "no sections here\r\n");
    w.OpenNetlist("rev2.net", kRevision2);
    LoadMap(w);
    w.AnswerNextDialog(w.Path("notes.net"));
    Click(f.report_compare_button());
    QCOMPARE(w.messages(),
             QStringList{"earlier netlist not compared: notes.net: no PARTS section"});
    QCOMPARE(f.ReportLines(), kComparedLines.mid(0, 6));
    QVERIFY(f.report_compare_button()->isVisible());
  }
};

TAVRINO_TEST_MAIN(EarlierNetlistTest)
#include "earlier_netlist_test.moc"
