// The Part column's history: undo and redo of stored edits, part-file picks and map merges, and
// the question before unsaved part names are thrown away by closing the window or Open NET.
#include <QDir>
#include <QTest>
#include <QUndoStack>
#include <QWindow>
#include <string>
#include <vector>

#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;
using tavrino::kRefDes;

const char kQuestion[] =
    "The part names have changed since the map file was last saved. Save them to a map file?";

// What a user sees of the Part column: the cells, the counts and the two search buttons.
struct PartsShown {
  std::vector<std::string> parts;
  QString no_parts_panel;
  QString new_panel;
  bool no_part_button_shown;
  bool new_button_shown;

  bool operator==(const PartsShown&) const = default;
};

PartsShown Shown(WindowFixture& w) {
  MainWindowTestAccess& f = w.window();
  return {w.Parts(), f.status_bar()->PanelText(1), f.status_bar()->PanelText(2),
          f.find_no_part_button()->isVisible(), f.find_new_button()->isVisible()};
}

// A hidden search button carries the caption it shows when it comes back.
void CheckHiddenCaptions(MainWindowTestAccess& f) {
  if (f.find_no_part_button()->isHidden()) {
    QCOMPARE(f.find_no_part_button()->text(), QStringLiteral("Find NoPart"));
  }
  if (f.find_new_button()->isHidden()) {
    QCOMPARE(f.find_new_button()->text(), QStringLiteral("Find New"));
  }
}

void EditPart(WindowFixture& w, int row, const QString& text) {
  w.DoubleClickCell(kPart, row);
  w.Type(text);
  w.Press(Qt::Key_Return);
}

void Undo(WindowFixture& w) { w.Press(Qt::Key_Z, Qt::ControlModifier); }

// The netlist of `rows` components R1..Rn, all with the footprint "R0805 ", and a map that gives
// each of them the part P<i>, or Q<i> for every row in `other_every` (0: none).
std::string BigBoard(int rows) {
  std::string netlist = "PARTS\r\n";
  for (int i = 1; i <= rows; ++i) netlist += "R0805 = R" + std::to_string(i) + "\r\n";
  return netlist + "NETS\r\n";
}
std::string BigMap(int rows, int other_every) {
  std::string map;
  for (int i = 1; i <= rows; ++i) {
    const bool other = other_every > 0 && i % other_every == 0;
    map += " R" + std::to_string(i) + (other ? "=Q" : "=P") + std::to_string(i) + "  :R0805 \r\n";
  }
  return map;
}

enum class Before { kNothing, kEdited, kEditedThenUndone, kSaved, kSavedThenUndone, kTypedInBox };
enum class Answer { kNotAsked, kSave, kSaveCancelled, kSaveFails, kDiscard, kCancel };

}  // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Answer)

class PartHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // Three steps of three kinds, undone to the start and redone to the end; the keys reach the
  // window from the grid and from a button alike.
  void undoAndRedoWalkTheSteps_data() {
    QTest::addColumn<QKeySequence>("redo_key");
    QTest::addColumn<bool>("focus_on_button");
    QTest::newRow("Ctrl+Shift+Z on the grid") << QKeySequence("Ctrl+Shift+Z") << false;
    QTest::newRow("Ctrl+Y on the grid") << QKeySequence("Ctrl+Y") << false;
    QTest::newRow("Ctrl+Y on a button") << QKeySequence("Ctrl+Y") << true;
  }
  void undoAndRedoWalkTheSteps() {
    QFETCH(QKeySequence, redo_key);
    QFETCH(bool, focus_on_button);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    Click(f.find_no_part_button());
    std::vector<PartsShown> shown = {Shown(w)};

    // A merge: U1 gets its part, U2 is NEW (its footprint changed).
    w.WriteFile("board.mpf", " U1=7400  :SO8 \r\n U2=7404  :SO14 \r\n");
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.load_map_button());
    shown.push_back(Shown(w));
    Click(f.find_new_button());
    // A pick on row 3 names rows 3, 6 and 7.
    w.AnswerNextDialog(w.Path("lib/SO8P.prt"));
    w.DoubleClickCell(kFootPrint, 3);
    shown.push_back(Shown(w));
    // An edit that settles the NEW row: its button goes.
    EditPart(w, 2, "DIP14P");
    shown.push_back(Shown(w));
    QCOMPARE(shown[1].parts, std::vector<std::string>({"7400", "NEW", " ", " ", " ", " ", " "}));
    QCOMPARE(shown[3].parts,
             std::vector<std::string>({"7400", "DIP14P", "SO8P", " ", " ", "SO8P", "SO8P"}));
    QVERIFY(!shown[3].new_button_shown);
    QCOMPARE(f.part_history()->count(), 3);

    if (focus_on_button) {
      f.save_alt_button()->setFocus();
      QVERIFY(f.save_alt_button()->hasFocus());
    }
    const int row = f.grid()->Row();
    for (int step = 2; step >= 0; --step) {
      Undo(w);
      QCOMPARE(Shown(w), shown[step]);
      CheckHiddenCaptions(f);
    }
    Undo(w);  // nothing left to undo
    QCOMPARE(Shown(w), shown[0]);
    for (int step = 1; step <= 3; ++step) {
      QTest::keySequence(QApplication::focusWidget(), redo_key);
      QCOMPARE(Shown(w), shown[step]);
      CheckHiddenCaptions(f);
    }
    QTest::keySequence(QApplication::focusWidget(), redo_key);  // nothing left to redo
    QCOMPARE(Shown(w), shown[3]);
    // The keys moved no current cell: none of them reached the key jump.
    QCOMPARE(f.grid()->Row(), row);
    QVERIFY(w.messages().isEmpty());
  }

  // Ctrl+Z is a typed character to the grid, which hands such characters to the key jump; with
  // nothing to undo, the jump would select row 1.
  void undoKeysNeverReachTheKeyJump() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    w.ClickCell(kRefDes, 5);
    for (const char* key : {"Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y"}) {
      QTest::keySequence(f.grid(), QKeySequence(QString::fromLatin1(key)));
      QCOMPARE(f.grid()->Row(), 5);
    }
    w.Type("u");  // an ordinary character still jumps, to the next U after row 5
    QCOMPARE(f.grid()->Row(), 6);
  }

  void openNetStartsANewHistory() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    EditPart(w, 1, "A");
    EditPart(w, 2, "B");
    Undo(w);
    QCOMPARE(f.part_history()->count(), 2);

    // A file without components leaves the table, and with it the steps that made it.
    w.AnswerNextQuestion(ui::SaveAnswer::kDiscard);
    w.OpenNetlist("empty.net", "PARTS\n\nNETS\n");
    QCOMPARE(w.Cell(kPart, 1), std::string("A"));
    QCOMPARE(f.part_history()->count(), 2);

    w.AnswerNextQuestion(ui::SaveAnswer::kDiscard);
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    QCOMPARE(w.questions().size(), 2);
    QCOMPARE(f.part_history()->count(), 0);
    QVERIFY(f.part_history()->isClean());
    const PartsShown opened = Shown(w);
    Undo(w);
    QTest::keySequence(f.grid(), QKeySequence(QStringLiteral("Ctrl+Y")));
    QCOMPARE(Shown(w), opened);
  }

  // A step keeps the cells it changed, not the table: a merge into 200,000 rows that gives 1,000
  // of them another part keeps 1,000 cells, and undoing it gives back exactly those.
  void aStepKeepsOnlyTheCellsItChanged() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    const int rows = 200000;
    w.OpenNetlist("big.net", BigBoard(rows));
    w.WriteFile("all.mpf", BigMap(rows, 0));
    w.WriteFile("some.mpf", BigMap(rows, 200));
    w.AnswerNextDialog(w.Path("all.mpf"));
    Click(f.load_map_button());
    w.AnswerNextDialog(w.Path("some.mpf"));
    Click(f.load_map_button());

    QCOMPARE(f.part_history()->count(), 2);
    QCOMPARE(f.ChangedCellCount(0), rows);
    QCOMPARE(f.ChangedCellCount(1), rows / 200);
    QCOMPARE(w.Cell(kPart, 200), std::string("Q200"));
    Undo(w);
    QCOMPARE(w.Cell(kPart, 200), std::string("P200"));
    QCOMPARE(w.Cell(kPart, rows), std::string("P200000"));
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :0"));
    Undo(w);
    QCOMPARE(w.Cell(kPart, rows), std::string(" "));
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :%1").arg(rows));
  }

  // Closing the window and Open NET throw the part names away; each asks first, and only when
  // they differ from what the last Save MPF wrote, or from the table as opened.
  void askedBeforeChangedPartsAreThrownAway_data() {
    QTest::addColumn<bool>("by_closing");
    QTest::addColumn<Before>("before");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("goes_on");
    const struct {
      const char* name;
      Before before;
      Answer answer;
      bool goes_on;
    } cases[] = {
        {"nothing changed", Before::kNothing, Answer::kNotAsked, true},
        {"edit undone", Before::kEditedThenUndone, Answer::kNotAsked, true},
        {"edit saved with Save MPF", Before::kSaved, Answer::kNotAsked, true},
        {"edit, Discard", Before::kEdited, Answer::kDiscard, true},
        {"edit, Cancel", Before::kEdited, Answer::kCancel, false},
        {"edit, Save", Before::kEdited, Answer::kSave, true},
        {"edit, Save, its dialog cancelled", Before::kEdited, Answer::kSaveCancelled, false},
        {"edit, Save fails", Before::kEdited, Answer::kSaveFails, false},
        {"saved, then undone", Before::kSavedThenUndone, Answer::kDiscard, true},
        {"typed into the open box, Save", Before::kTypedInBox, Answer::kSave, true},
    };
    for (bool by_closing : {true, false}) {
      for (const auto& c : cases) {
        QTest::addRow("%s, %s", by_closing ? "close" : "Open NET", c.name)
            << by_closing << c.before << c.answer << c.goes_on;
      }
    }
  }
  void askedBeforeChangedPartsAreThrownAway() {
    QFETCH(bool, by_closing);
    QFETCH(Before, before);
    QFETCH(Answer, answer);
    QFETCH(bool, goes_on);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kSharedFootprintBoard);
    w.WriteFile("next.net", "PARTS\nQFP = Q1\nNETS\n");

    if (before != Before::kNothing) {
      w.DoubleClickCell(kPart, 2);
      w.Type("LM358");
      if (before != Before::kTypedInBox) w.Press(Qt::Key_Return);
    }
    if (before == Before::kSaved || before == Before::kSavedThenUndone) {
      w.AnswerNextDialog(w.Path("saved.mpf"));
      Click(f.save_map_button());
      QCOMPARE(f.map_name_field()->text(), QStringLiteral("saved"));
    }
    if (before == Before::kEditedThenUndone || before == Before::kSavedThenUndone) Undo(w);
    const std::vector<std::string> parts_before = w.Parts();

    if (answer == Answer::kSave || answer == Answer::kSaveCancelled ||
        answer == Answer::kSaveFails) {
      w.AnswerNextQuestion(ui::SaveAnswer::kSave);
      if (answer == Answer::kSave) w.AnswerNextDialog(w.Path("asked.mpf"));
      if (answer == Answer::kSaveCancelled) w.CancelNextDialog();
      if (answer == Answer::kSaveFails) w.AnswerNextDialog(w.Path("gone/asked.mpf"));
    } else if (answer == Answer::kDiscard) {
      w.AnswerNextQuestion(ui::SaveAnswer::kDiscard);
    } else if (answer == Answer::kCancel) {
      w.AnswerNextQuestion(ui::SaveAnswer::kCancel);
    }
    if (!by_closing) w.AnswerNextDialog(w.Path("next.net"));
    const int dialogs = w.dialogs_shown();

    if (by_closing) {
      f.widget()->windowHandle()->close();
    } else {
      Click(f.open_net_button());
    }

    const bool asked = answer != Answer::kNotAsked;
    QCOMPARE(w.questions(), asked ? QStringList({kQuestion}) : QStringList());
    const bool save_shown =
        answer == Answer::kSave || answer == Answer::kSaveCancelled || answer == Answer::kSaveFails;
    const bool open_shown = !by_closing && goes_on;
    QCOMPARE(w.dialogs_shown(), dialogs + int(save_shown) + int(open_shown));
    if (save_shown) {
      QCOMPARE(w.last_dialog().kind,
               open_shown ? ui::FileDialog::Kind::kOpen : ui::FileDialog::Kind::kSave);
    }
    if (answer == Answer::kSave) {
      QCOMPARE(Bytes(w.ReadFile("asked.mpf")).split('\n').at(1),
               QByteArray(" U2=LM358  :DIP14 \r"));
    }
    QCOMPARE(w.messages(), answer == Answer::kSaveFails
                               ? QStringList({FileError("Error open file", w.Path("gone/asked.mpf"),
                                                        "No such file or directory")})
                               : QStringList());

    if (by_closing) {
      QCOMPARE(f.widget()->isVisible(), !goes_on);
    } else if (goes_on) {
      QCOMPARE(w.Cell(kRefDes, 1), std::string(" Q1"));
      QCOMPARE(f.net_name_field()->text(), QStringLiteral("next"));
    } else {
      QCOMPARE(w.Parts(), parts_before);
      QCOMPARE(f.net_name_field()->text(), QStringLiteral("board"));
      QVERIFY(!f.part_history()->isClean());
    }
  }
};

TAVRINO_TEST_MAIN(PartHistoryTest)
#include "part_history_test.moc"
