// What the window says and asks around its files: the question about unsaved part names only
// when there are some, the name typed into a save dialog, the question before another file is
// replaced, and what a part-file pick and a Load MPF did, told in the status bar.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUndoStack>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>

#include <thread>
#endif

#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;

const char kBoard[] =
    "PARTS\r\n"
    "DIP14 = U1\r\n"
    "SO8 = U2\r\n"
    "SO8 = U3\r\n"
    "SO8 = U4\r\n"
    "NETS\r\n";

// U1 gets its part back, U2's footprint changed (NEW), line 3 is no map line, line 4 names a
// component that is gone.
const char kMap[] =
    " U1=7400  :DIP14 \r\n"
    " U2=LM358  :DIP8 \r\n"
    "just a remark\r\n"
    " U9=7432  :DIP14 \r\n";

const char kUnsavedQuestion[] =
    "The part names have changed since the map file was last saved. Save them to a map file?";

QString Note(MainWindowTestAccess& f) { return f.status_bar()->PanelText(3); }

// Whether the window would close now, asked as the system asks it, without closing it.
bool WouldClose(MainWindowTestAccess& f) {
  QCloseEvent event;
  QApplication::sendEvent(f.widget(), &event);
  return event.isAccepted();
}

}  // namespace

class SaveAndLoadFeedbackTest : public QObject {
  Q_OBJECT

 private slots:
  // Names that came from a map file are no unsaved work; an edit after it is, and so is the
  // undo of the merge.
  void loadedMapIsNoUnsavedWork() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    w.WriteFile("board.mpf", kMap);
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.load_map_button());
    QVERIFY(f.part_history()->isClean());
    QCOMPARE(f.part_history()->count(), 1);
    QVERIFY(WouldClose(f));
    QCOMPARE(w.questions(), QStringList{});

    w.Press(Qt::Key_Z, Qt::ControlModifier);  // the merge is still one step to undo
    QCOMPARE(w.Parts(), std::vector<std::string>(4, " "));
    QVERIFY(!f.part_history()->isClean());
    w.Press(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(f.part_history()->isClean());

    w.DoubleClickCell(kPart, 3);
    w.Type("LM358");
    w.Press(Qt::Key_Return);
    QVERIFY(!WouldClose(f));  // the question is cancelled
    QCOMPARE(w.questions(), QStringList{kUnsavedQuestion});

    // A map loaded over unsaved names leaves them unsaved.
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.load_map_button());
    QVERIFY(!f.part_history()->isClean());
  }

  // The same from the command line: "tavrino board.net board.mpf", then closing at once.
  void givenFilesLeaveNothingUnsaved() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.WriteFile("board.net", kBoard);
    w.WriteFile("board.mpf", kMap);
    f.widget()->OpenStartFiles(w.Path("board.net"), w.Path("board.mpf"));
    QCOMPARE(w.Cell(kPart, 1), std::string("7400"));
    QVERIFY(WouldClose(f));
    QCOMPARE(w.questions(), QStringList{});
  }

  // A name that exists is used as typed; only a new name without an extension gets one.
  void saveDialogsKeepTheNameTyped() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    w.WriteFile("plain", "a file without extension\r\n");
    w.WriteFile("target.alt", "old\r\n");
#ifndef _WIN32
    QVERIFY(QFile::link(w.Path("target.alt"), w.Path("link")));
#endif
    const struct {
      const char* typed;
      const char* written;  // where the ALT lands
    } cases[] = {
        {"fresh", "fresh.alt"},
        {"fresh.v2", "fresh.v2"},
        {"plain", "plain"},
#ifndef _WIN32
        {"link", "target.alt"},
#endif
    };
    for (const auto& c : cases) {
      w.AnswerNextDialog(w.Path(c.typed));
      w.AnswerNextYesNo(true);
      Click(f.save_alt_button());
      QVERIFY2(w.ReadFile(c.written).starts_with("PARTS\r\n"), c.typed);
    }
    QVERIFY(QFileInfo(w.Path("link")).isSymLink() || QDir::separator() == '\\');
    QVERIFY(!QFileInfo::exists(w.Path("plain.alt")));
    QVERIFY(!QFileInfo::exists(w.Path("link.alt")));
    QVERIFY(w.messages().isEmpty());
  }

#ifndef _WIN32
  // A named pipe that a script reads gets the bytes: no "altpipe.alt" beside it.
  void saveIntoANamedPipeTypedWithoutExtension() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    const QByteArray pipe = QFile::encodeName(w.Path("altpipe"));
    QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
    std::string received;
    std::thread reader([&] {
      QFile file(w.Path("altpipe"));
      if (file.open(QIODevice::ReadOnly)) received = file.readAll().toStdString();
    });
    w.AnswerNextDialog(w.Path("altpipe"));
    Click(f.save_alt_button());
    reader.join();
    QVERIFY(received.starts_with("PARTS\r\n"));
    QCOMPARE(w.Entries(), QStringList({"altpipe", "board.net"}));
    QCOMPARE(w.questions(), QStringList{});
  }
#endif

  // Saving again over the file of the same role goes on without a word; any other existing
  // file is replaced only when the user says so.
  void replacingAnotherFileAsksFirst() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    w.WriteFile("board.mpf", kMap);
    w.WriteFile("other.alt", "someone else's ALT\r\n");
    w.WriteFile("other.mpf", "someone else's map\r\n");

    w.AnswerNextDialog(w.Path("other.alt"));  // No: the file stays
    Click(f.save_alt_button());
    QCOMPARE(w.questions(), QStringList{"other.alt already exists. Replace it?"});
    QCOMPARE(w.ReadFile("other.alt"), std::string("someone else's ALT\r\n"));
    QCOMPARE(f.alt_name_field()->text(), QStringLiteral("        "));

    w.AnswerNextDialog(w.Path("new.alt"));  // a new file: no question
    Click(f.save_alt_button());
    w.AnswerNextDialog(w.Path("new.alt"));  // the ALT of this window: no question
    Click(f.save_alt_button());
    QCOMPARE(w.questions().size(), 1);
    QCOMPARE(f.alt_name_field()->text(), QStringLiteral("new"));

    // The map loaded last is the map's own file; the ALT saved last is not.
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.load_map_button());
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.save_map_button());
    QCOMPARE(w.questions().size(), 1);
    QCOMPARE(w.ReadFile("board.mpf").substr(0, 19), std::string(" U1=7400  :DIP14 \r\n"));
    w.AnswerNextDialog(w.Path("new.alt"));
    Click(f.save_map_button());
    QCOMPARE(w.questions().last(), QStringLiteral("new.alt already exists. Replace it?"));
    QVERIFY(w.ReadFile("new.alt").starts_with("PARTS\r\n"));

    w.AnswerNextDialog(w.Path("other.mpf"));
    w.AnswerNextYesNo(true);
    Click(f.save_map_button());
    QCOMPARE(w.questions().last(), QStringLiteral("other.mpf already exists. Replace it?"));
    QVERIFY(w.ReadFile("other.mpf").starts_with(" U1=7400"));
    QCOMPARE(f.map_name_field()->text(), QStringLiteral("other"));

    // The netlist itself stays refused to every save, before any question, in the words
    // tavrino-cli has for it; its bytes stay.
    const std::string netlist = w.ReadFile("board.net");
    const int asked = w.questions().size();
    const QString refusal =
        QStringLiteral("refusing to write over the netlist: ") + w.Path("board.net");
    for (QPushButton* save : {f.save_alt_button(), f.save_map_button(), f.save_rules_button()}) {
      w.AnswerNextDialog(w.Path("board.net"));
      Click(save);
      QCOMPARE(w.questions().size(), asked);
      QCOMPARE(w.messages().last(), refusal);
    }
    w.AnswerNextDialog(w.Path("board.net"));
    QVERIFY(!f.report_window()->SaveReport());
    QCOMPARE(w.messages().last(), refusal);
    QCOMPARE(w.ReadFile("board.net"), netlist);
    QCOMPARE(f.map_name_field()->text(), QStringLiteral("other"));
  }

  // A pick names the row and every later row of its footprint, typed names included, and says
  // which name and how many; Ctrl+Z takes it back.
  void pickSaysWhatItNamedAndReplaced() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    w.DoubleClickCell(kPart, 4);
    w.Type("RES_0603_typed");
    w.Press(Qt::Key_Return);
    w.WriteFile("LM358.prt", "");

    w.AnswerNextDialog(w.Path("LM358.prt"));
    w.DoubleClickCell(kFootPrint, 2);
    QCOMPARE(w.Parts(), std::vector<std::string>({" ", "LM358", "LM358", "LM358"}));
    QCOMPARE(Note(f), QStringLiteral("LM358 \u2192 3 rows named, 1 replaced (Ctrl+Z)"));
    QVERIFY(f.note_timer()->isActive());
    f.TickHint();  // the hint waits while the note is shown
    QCOMPARE(Note(f), QStringLiteral("LM358 \u2192 3 rows named, 1 replaced (Ctrl+Z)"));
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Parts(), std::vector<std::string>({" ", " ", " ", "RES_0603_typed"}));

    w.AnswerNextDialog(w.Path("LM358.prt"));
    w.DoubleClickCell(kFootPrint, 3);
    QCOMPARE(Note(f), QStringLiteral("LM358 \u2192 2 rows named, 1 replaced (Ctrl+Z)"));
    w.AnswerNextDialog(w.Path("LM358.prt"));
    w.DoubleClickCell(kFootPrint, 1);
    QCOMPARE(Note(f), QStringLiteral("LM358 \u2192 1 row named, 0 replaced (Ctrl+Z)"));

    // A few seconds later the hint scrolls there again.
    f.note_timer()->stop();
    f.TickHint();
    QVERIFY(Note(f).contains(QStringLiteral("Dbl-Click")));
  }

  // After Load MPF the status bar counts what the map did, and a window beside the table reports
  // the revision: its counts, then each list under its title. A map that fits shows no window.
  void loadMapReportsTheRevision() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    w.WriteFile("board.mpf", kMap);
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.load_map_button());
    QCOMPARE(Note(f), QStringLiteral("1 part back, 1 NEW, 2 unused"));
    QCOMPARE(w.messages(), QStringList{});
    QVERIFY(f.report_window()->isVisible());
    QVERIFY(!f.report_window()->isModal());
    QCOMPARE(f.report_heading(),
             QStringLiteral("board.mpf merged into board.net\n"
                            "1 part back, 1 footprint changed, 2 new, 1 gone, 1 line unread"));
    QCOMPARE(
        f.ReportLines(),
        QStringList({"Footprint changed: 1", "  U2: DIP8 -> SO8, was LM358", "New: 2", "  U3: SO8",
                     "  U4: SO8", "Gone: 1", "  U9: DIP14, 7432 (line 4)", "Unread: 1",
                     "  line 3: no \"=\" after the reference: \"just a remark\""}));

    w.WriteFile("fits.mpf",
                " U1=7400  :DIP14 \r\n U2=LM358  :SO8 \r\n U3=LM358  :SO8 \r\n"
                " U4=LM324  :SO8 \r\n");
    w.AnswerNextDialog(w.Path("fits.mpf"));
    Click(f.load_map_button());
    QCOMPARE(Note(f), QStringLiteral("3 parts back, 0 NEW, 0 unused"));
    QVERIFY(!f.report_window()->isVisible());
    QCOMPARE(w.messages(), QStringList{});
  }

  // Save ALT and Save MPF say what they wrote; a failed save says nothing of the kind.
  void savesSayWhatTheyWrote() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    w.WriteFile("board.mpf", kMap);
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.load_map_button());
    w.AnswerNextDialog(w.Path("board.alt"));
    Click(f.save_alt_button());
    QCOMPARE(Note(f), QStringLiteral("board.alt saved: 4 components, 2 without a part, 1 NEW"));
    f.SetPart(2, "LM358");
    f.SetPart(3, "LM358");
    f.SetPart(4, "LM358");
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.save_map_button());
    QCOMPARE(Note(f), QStringLiteral("board.mpf saved: 4 components"));

#ifndef _WIN32
    w.AnswerNextDialog(QStringLiteral("/nonexistent/board.alt"));
    Click(f.save_alt_button());
    QCOMPARE(Note(f), QStringLiteral("board.mpf saved: 4 components"));
    QCOMPARE(w.messages().size(), 1);
#endif
  }
};

TAVRINO_TEST_MAIN(SaveAndLoadFeedbackTest)
#include "save_and_load_feedback_test.moc"
