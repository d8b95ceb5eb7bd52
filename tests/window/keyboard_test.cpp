// The window from the keyboard: the keys of the buttons, named in their tooltips; F2 on a cell;
// Return and Space on a focused button; and the letters that still jump to a reference.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;
using tavrino::kRefDes;
using tavrino::kRemark;

// Row 1 gets the part 7400 and row 2 is marked NEW (SetUpParts); rows 3 to 5 have no part.
const char kBoard[] =
    "PARTS\n"
    "SO8 = U1\n"
    "DIP14 = U2\n"
    "SO8 = U3\n"
    "SO8 = U4\n"
    "DIP14 = U5 'spare'\n"
    "NETS\n";

void SetUpParts(WindowFixture& w) {
  w.OpenNetlist("board.net", kBoard);
  w.window().SetPart(1, "7400");
  w.window().SetPart(2, "NEW");
}

// Where the key is pressed.
enum class Focus { kGrid, kEditBox, kButton };

// What a key is expected to do: ask a dialog (of `kind` with `filter_index`), or, without one,
// move the current cell to `row` by a search.
struct Effect {
  bool dialog;
  ui::FileDialog::Kind kind;
  int filter_index;
  int row;
};

// Presses `key` on the widget that has the focus.
void PressKey(const QKeySequence& key) { QTest::keySequence(QApplication::focusWidget(), key); }

}  // namespace

Q_DECLARE_METATYPE(Focus)
Q_DECLARE_METATYPE(Effect)

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  // Each key does once what a click on its button does, from the grid, from a focused button
  // and from the open edit box, whose text is stored first as a click on the button stores it.
  void keyRunsTheCommandOfItsButton_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<Focus>("focus");
    using Kind = ui::FileDialog::Kind;
    const struct {
      const char* key;
      Effect effect;
    } keys[] = {
        {"Ctrl+O", {true, Kind::kOpen, 1, 0}}, {"Ctrl+L", {true, Kind::kOpen, 2, 0}},
        {"Ctrl+S", {true, Kind::kSave, 2, 0}}, {"Ctrl+E", {true, Kind::kSave, 1, 0}},
        {"F3", {false, Kind::kOpen, 0, 3}},    {"Shift+F3", {false, Kind::kOpen, 0, 2}},
    };
    const struct {
      const char* name;
      Focus focus;
    } places[] = {
        {"grid", Focus::kGrid}, {"edit box", Focus::kEditBox}, {"button", Focus::kButton}};
    for (const auto& key : keys) {
      for (const auto& place : places) {
        QTest::addRow("%s in the %s", key.key, place.name)
            << QKeySequence(QString::fromLatin1(key.key)) << key.effect << place.focus;
      }
    }
  }
  void keyRunsTheCommandOfItsButton() {
    QFETCH(QKeySequence, key);
    QFETCH(Effect, effect);
    QFETCH(Focus, focus);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    SetUpParts(w);
    w.ClickCell(kRefDes, 5);
    std::vector<std::string> parts = w.Parts();
    switch (focus) {
      case Focus::kGrid:
        break;
      case Focus::kEditBox:
        w.DoubleClickCell(kPart, 1);
        w.Type("7402");
        parts[0] = "7402";
        // Open NET asks about the part names just stored; going on throws them away.
        w.AnswerNextQuestion(ui::SaveAnswer::kDiscard);
        break;
      case Focus::kButton:
        f.save_map_button()->setFocus(Qt::TabFocusReason);
        break;
    }
    const int dialogs_before = w.dialogs_shown();

    PressKey(key);

    QVERIFY(f.part_edit()->isHidden());
    QCOMPARE(w.Parts(), parts);
    if (effect.dialog) {
      QCOMPARE(w.dialogs_shown(), dialogs_before + 1);
      QCOMPARE(w.last_dialog().kind, effect.kind);
      QCOMPARE(w.last_dialog().filter_index, effect.filter_index);
      QCOMPARE(f.grid()->Row(), focus == Focus::kEditBox ? 1 : 5);
    } else {
      QCOMPARE(w.dialogs_shown(), dialogs_before);
      // Once, not twice: a second press would have gone on to the next row of the search.
      QCOMPARE(f.grid()->Row(), effect.row);
      QCOMPARE(f.grid()->Col(), kFootPrint);
    }
    QVERIFY(w.messages().isEmpty());
  }

  // What a click on a button does to an open edit box, the key does too: the map saved holds the
  // text typed into the box either way.
  void keyStoresTheEditBoxLikeAClick_data() {
    QTest::addColumn<bool>("by_key");
    QTest::newRow("click on Save MPF") << false;
    QTest::newRow("Ctrl+S") << true;
  }
  void keyStoresTheEditBoxLikeAClick() {
    QFETCH(bool, by_key);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    SetUpParts(w);
    w.DoubleClickCell(kPart, 4);
    w.Type("LM358");
    w.AnswerNextDialog(w.Path("board.mpf"));
    if (by_key) {
      w.Press(Qt::Key_S, Qt::ControlModifier);
    } else {
      const QPoint centre = f.save_map_button()->rect().center();
      QTest::mouseClick(f.widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        f.save_map_button()->mapTo(f.widget(), centre));
    }
    QCOMPARE(w.dialogs_shown(), 2);
    QVERIFY(f.part_edit()->isHidden());
    QCOMPARE(w.Cell(kPart, 4), std::string("LM358"));
    QVERIFY(w.ReadFile("board.mpf").find("LM358") != std::string::npos);
    QVERIFY(f.part_history()->isClean());
  }

  // A key whose button is disabled or hidden does nothing, and does not reach the key jump
  // either; a letter still jumps.
  void keyOfAButtonThatCannotBeClickedDoesNothing() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    // Nothing open yet: three buttons disabled, two hidden. The key jump would go to row 1.
    w.ClickCell(kRefDes, 5);
    for (const char* key : {"Ctrl+L", "Ctrl+S", "Ctrl+E", "F3", "Shift+F3"}) {
      PressKey(QKeySequence(QString::fromLatin1(key)));
    }
    QCOMPARE(w.dialogs_shown(), 0);
    QCOMPARE(f.grid()->Row(), 5);

    w.OpenNetlist("board.net", kBoard);
    f.SetPart(1, "7400");
    f.SetPart(2, "7404");
    w.ClickCell(kRefDes, 5);
    // Rows 3 to 5 have no part; nothing is marked NEW, so Shift+F3 has no button.
    QVERIFY(f.find_new_button()->isHidden());
    PressKey(QKeySequence(QStringLiteral("Shift+F3")));
    QCOMPARE(f.grid()->Row(), 5);
    QCOMPARE(f.grid()->Col(), kRefDes);

    // Storing the box gives the last row without a part its part: the search has nothing left.
    f.SetPart(3, "A");
    f.SetPart(4, "B");
    w.DoubleClickCell(kPart, 5);
    w.Type("C");
    PressKey(QKeySequence(QStringLiteral("Shift+F3")));  // hidden: the box stays open
    QVERIFY(f.part_edit()->isVisible());
    PressKey(QKeySequence(QStringLiteral("F3")));
    QVERIFY(f.part_edit()->isHidden());
    QCOMPARE(w.Cell(kPart, 5), std::string("C"));
    QVERIFY(f.find_no_part_button()->isHidden());
    QCOMPARE(f.grid()->Row(), 5);
    QCOMPARE(f.grid()->Col(), kPart);
    QCOMPARE(w.dialogs_shown(), 1);

    w.Type("u");
    QCOMPARE(f.grid()->Row(), 1);
    w.Type("u");
    QCOMPARE(f.grid()->Row(), 2);
  }

  // F2 does to the current cell what a double-click on it does.
  void f2ChangesTheCurrentCellLikeADoubleClick() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    SetUpParts(w);

    w.DoubleClickCell(kPart, 2);
    const QRect box = f.part_edit()->geometry();
    w.Press(Qt::Key_Escape);
    w.ClickCell(kRemark, 2);
    w.Press(Qt::Key_Left);
    w.Press(Qt::Key_Left);
    w.Press(Qt::Key_F2);
    QVERIFY(f.part_edit()->isVisible());
    QTRY_VERIFY(f.part_edit()->hasFocus());
    QCOMPARE(f.part_edit()->geometry(), box);
    QCOMPARE(f.part_edit()->selectedText(), QStringLiteral("NEW"));
    // In the box, F2 is no key of the grid's: the text typed stays.
    w.Type("74");
    w.Press(Qt::Key_F2);
    QCOMPARE(f.part_edit()->text(), QStringLiteral("74"));
    w.Press(Qt::Key_Return);
    QCOMPARE(w.Cell(kPart, 2), std::string("74"));

    const QString lib = w.Path("lib") + QDir::separator();
    w.AnswerNextDialog(lib + "SO8W.prt");
    w.ClickCell(kFootPrint, 3);
    w.Press(Qt::Key_F2);
    QCOMPARE(w.dialogs_shown(), 2);
    QCOMPARE(w.last_dialog().kind, ui::FileDialog::Kind::kOpen);
    QCOMPARE(w.last_dialog().filter_index, 3);
    QCOMPARE(f.board().PartDir(), lib);
    QCOMPARE(w.Parts(), std::vector<std::string>({"7400", "74", "SO8W", "SO8W", " "}));

    for (int col : {kRefDes, kRemark}) {
      w.ClickCell(col, 4);
      w.Press(Qt::Key_F2);
      QVERIFY(f.part_edit()->isHidden());
      QCOMPARE(w.dialogs_shown(), 2);
    }
    QCOMPARE(f.part_history()->count(), 2);
  }

  // The wheel scrolls without moving the current cell; F2 brings the cell back before the box
  // opens over it.
  void f2OnACellScrolledAwayOpensTheBoxOverIt() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    std::string netlist = "PARTS\n";
    for (int i = 1; i <= 100; ++i) netlist += "R0805 = R" + std::to_string(i) + "\n";
    w.OpenNetlist("long.net", netlist + "NETS\n");
    ui::ComponentGrid* g = f.grid();
    w.ClickCell(kPart, 2);
    g->verticalScrollBar()->setValue(50);
    QVERIFY(g->CellRect(kPart, 2).isEmpty());

    w.Press(Qt::Key_F2);
    const QRect cell = g->CellRect(kPart, 2);
    QVERIFY(!cell.isEmpty());
    QVERIFY(f.part_edit()->isVisible());
    QCOMPARE(f.part_edit()->pos(), g->viewport()->mapTo(f.widget(), cell.topLeft() - QPoint(1, 1)));
  }

  // Tab reaches each button; Return, Enter and Space then press it once.
  void returnAndSpacePressAFocusedButton_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers(Qt::NoModifier);
  }
  void returnAndSpacePressAFocusedButton() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    SetUpParts(w);
    w.ClickCell(kRefDes, 5);
    QVERIFY(f.grid()->hasFocus());
    const struct {
      QPushButton* button;
      int dialogs;
    } buttons[] = {{f.open_net_button(), 2},     {f.load_map_button(), 3},
                   {f.save_map_button(), 4},     {f.save_alt_button(), 5},
                   {f.find_no_part_button(), 5}, {f.find_new_button(), 5}};
    for (const auto& [button, dialogs] : buttons) {
      w.Press(Qt::Key_Tab);
      QVERIFY(button->hasFocus());
      w.Press(key, modifiers);
      QCOMPARE(w.dialogs_shown(), dialogs);
    }
    QCOMPARE(w.last_dialog().kind, ui::FileDialog::Kind::kSave);
    QCOMPARE(w.last_dialog().filter_index, 1);
    QCOMPARE(f.grid()->Row(), 2);
  }

  // The tooltips name the keys; the captions stay as they were.
  void tooltipsNameTheKeys() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    const struct {
      QPushButton* button;
      const char* caption;
      const char* tooltip;
    } buttons[] = {
        {f.open_net_button(), "Open NET", "Open NET (Ctrl+O)"},
        {f.load_map_button(), "Load MPF", "Load MPF (Ctrl+L)"},
        {f.save_map_button(), "Save MPF", "Save MPF (Ctrl+S)"},
        {f.save_alt_button(), "Save ALT", "Save ALT (Ctrl+E)"},
        {f.find_no_part_button(), "Find NoParts", "Next NoPart (F3)"},
        {f.find_new_button(), "NEW", "Next New (Shift+F3)"},
    };
    for (const auto& [button, caption, tooltip] : buttons) {
      QCOMPARE(button->text(), QString::fromLatin1(caption));
      QCOMPARE(button->toolTip(), QString::fromLatin1(tooltip));
    }
  }

  // A key that a line edit takes for itself (Ctrl+A selects all, on every platform) goes to the
  // window once the window makes it a shortcut, as Ctrl+E does where it moves to the line end.
  void editBoxLeavesTheWindowItsShortcuts() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    SetUpParts(w);
    w.DoubleClickCell(kPart, 1);
    w.Type("74");
    w.Press(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.part_edit()->selectedText(), QStringLiteral("74"));

    auto* action = new QAction(f.widget());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    int triggered = 0;
    QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
    f.widget()->addAction(action);
    w.Press(Qt::Key_End);
    w.Press(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(triggered, 1);
    QCOMPARE(f.part_edit()->selectedText(), QString());
    // The box's own undo stays the box's.
    w.Press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.part_edit()->isVisible());
    QCOMPARE(f.part_history()->count(), 0);
  }
};

TAVRINO_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
