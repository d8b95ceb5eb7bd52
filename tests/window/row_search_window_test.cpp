// The searches for rows without a part and for NEW rows, and the jump to a reference by key,
// driven through the buttons and the keyboard.
#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;
using tavrino::kRefDes;

// A netlist of components with the given references, one per row from row 1.
std::string Netlist(const std::vector<std::string>& refs) {
  std::string netlist = "PARTS\n";
  for (const std::string& ref : refs) netlist += "SO8 = " + ref + "\n";
  return netlist + "NETS\n";
}

std::vector<std::string> References(int rows) {
  std::vector<std::string> refs;
  for (int i = 1; i <= rows; ++i) refs.push_back(std::string("U").append(std::to_string(i)));
  return refs;
}

// Gives every data row `other` as its part and the listed rows `marked`.
void SetParts(MainWindowTestAccess& f, const char* other, const std::vector<int>& rows,
              const char* marked) {
  f.ChangeCells([&](tavrino::ComponentTable& table) {
    for (int row = 1; row < table.RowCount(); ++row) table.SetCell(kPart, row, other);
    for (int row : rows) table.SetCell(kPart, row, marked);
  });
}

// Gives `row` the part `text` through the edit box.
void TypePart(WindowFixture& w, int row, const QString& text) {
  w.DoubleClickCell(kPart, row);
  QTRY_VERIFY(w.window().part_edit()->hasFocus());
  w.Type(text);
  w.Press(Qt::Key_Tab);
}

enum class Search { kNoPart, kNew };

QPushButton* ButtonOf(MainWindowTestAccess& f, Search search) {
  return search == Search::kNoPart ? f.find_no_part_button() : f.find_new_button();
}

// Ten rows of which rows 4 and 9 are what `search` looks for. The other rows carry a part that
// is neither: for the NEW search one that begins with "New", which is no NEW mark.
void MarkRows4And9(MainWindowTestAccess& f, Search search) {
  if (search == Search::kNoPart) {
    SetParts(f, "P", {4}, "");
    f.SetPart(9, "  x");
  } else {
    SetParts(f, "New", {4}, "NEW");
    f.SetPart(9, "NEWER");
  }
}

void AddSearchRows() {
  QTest::addColumn<Search>("search");
  QTest::addColumn<QString>("start_caption");
  QTest::addColumn<QString>("next_caption");
  QTest::addColumn<QString>("find_caption");
  QTest::addColumn<QString>("marker");
  QTest::newRow("rows without a part") << Search::kNoPart << "Find NoParts"
                                       << "Next NoPart"
                                       << "Find NoPart"
                                       << " ";
  QTest::newRow("NEW rows") << Search::kNew << "Find New"
                            << "Next New"
                            << "Find New"
                            << "NEW";
}

}  // namespace

Q_DECLARE_METATYPE(Search)

class RowSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void buttonStepsThroughItsRows_data() { AddSearchRows(); }

  void buttonStepsThroughItsRows() {
    QFETCH(Search, search);
    QFETCH(QString, next_caption);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("ten.net", Netlist(References(10)));
    MarkRows4And9(f, search);
    QPushButton* button = ButtonOf(f, search);
    QVERIFY(button->isVisible());
    w.ClickCell(kRefDes,
                7);  // the row found goes to its FootPrint cell, whatever column was current
    const std::vector<std::string> cells = w.AllCells();
    const QString counts = f.status_bar()->PanelText(1) + f.status_bar()->PanelText(2);

    // From row 7 on, then around to the top: row 1, which has a part, is not stopped at.
    for (int expected : {9, 4, 9, 4}) {
      QTest::mouseClick(button, Qt::LeftButton);
      QCOMPARE(button->text(), next_caption);
      QCOMPARE(f.grid()->Row(), expected);
      QCOMPARE(f.grid()->Col(), kFootPrint);
      QCOMPARE(f.grid()->Selection(), QRect(kFootPrint, expected, 1, 1));
      QVERIFY(button->hasFocus());
    }
    QCOMPARE(w.AllCells(), cells);
    QCOMPARE(f.status_bar()->PanelText(1) + f.status_bar()->PanelText(2), counts);
  }

  void captionIsSetBackWhenTheButtonHides_data() { AddSearchRows(); }

  void captionIsSetBackWhenTheButtonHides() {
    QFETCH(Search, search);
    QFETCH(QString, start_caption);
    QFETCH(QString, next_caption);
    QFETCH(QString, find_caption);
    QFETCH(QString, marker);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("ten.net", Netlist(References(10)));
    MarkRows4And9(f, search);
    QPushButton* button = ButtonOf(f, search);
    // The NEW button was hidden by the recount after the netlist, which set its caption then.
    QCOMPARE(button->text(), start_caption);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), next_caption);

    TypePart(w, 4, "P4");
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), next_caption);
    TypePart(w, 9, "P9");
    QVERIFY(button->isHidden());
    QCOMPARE(button->text(), find_caption);

    // Shown again with the caption it was left with.
    TypePart(w, 2, marker);
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), find_caption);
  }

  void keyJumpGoesOnFromTheCurrentRow() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("four.net", Netlist({"C1", "R1", "C2", "R2"}));
    w.ClickCell(kRefDes, 1);
    ui::ComponentGrid* g = f.grid();
    const std::vector<std::string> cells = w.AllCells();
    const QString counts = f.status_bar()->PanelText(1);

    // Around to the top after the last R; a key that no reference begins with stays.
    const struct {
      char key;
      int row;
    } steps[] = {{'r', 2}, {'R', 4}, {'r', 2}, {'c', 3}, {'c', 1}, {'x', 1}};
    for (const auto& step : steps) {
      QVERIFY(g->hasFocus());
      w.Type(QString(QChar::fromLatin1(step.key)));
      QCOMPARE(g->Row(), step.row);
      QCOMPARE(g->Col(), kFootPrint);
    }
    QVERIFY(g->hasFocus());
    QVERIFY(f.part_edit()->isHidden());
    QCOMPARE(w.AllCells(), cells);
    QCOMPARE(f.status_bar()->PanelText(1), counts);
  }

  // As an editor's "find next": from the current cell, wherever the user put it.
  void searchesStartAfterTheCurrentRow() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("ten.net",
                  Netlist({"C1", "R1", "C2", "R2", "U5", "U6", "U7", "U8", "U9", "U10"}));
    MarkRows4And9(f, Search::kNoPart);
    ui::ComponentGrid* g = f.grid();
    QPushButton* button = f.find_no_part_button();

    const struct {
      int from_row;  // the row clicked before the search; 0: where the last search left it
      int found;
    } steps[] = {{0, 4}, {0, 9}, {1, 4}, {5, 9}, {9, 4}, {3, 4}, {10, 4}, {4, 9}};
    for (const auto& step : steps) {
      if (step.from_row > 0) w.ClickCell(kPart, step.from_row);
      QTest::mouseClick(button, Qt::LeftButton);
      QCOMPARE(g->Row(), step.found);
    }
    // Ctrl+Home back to row 1, then F3: the first row without a part.
    w.ClickCell(kPart, 5);
    w.Press(Qt::Key_Home, Qt::ControlModifier);
    w.Press(Qt::Key_F3);
    QCOMPARE(g->Row(), 4);

    // The key jump likewise, from the row the user is on.
    const struct {
      int from_row;
      char key;
      int found;
    } jumps[] = {{5, 'r', 2}, {4, 'r', 2}, {2, 'r', 4}, {1, 'u', 5}, {8, 'u', 9}, {10, 'u', 5}};
    for (const auto& jump : jumps) {
      w.ClickCell(kRefDes, jump.from_row);
      w.Type(QString(QChar::fromLatin1(jump.key)));
      QCOMPARE(g->Row(), jump.found);
    }
  }

  void theRowFoundIsScrolledIntoView() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    std::vector<std::string> refs = References(200);
    refs[0] = "C1";
    refs[149] = "C150";
    w.OpenNetlist("long.net", Netlist(refs));
    SetParts(f, "P", {180}, " ");
    ui::ComponentGrid* g = f.grid();
    QCOMPARE(g->TopRow(), 1);
    QVERIFY(g->CellRect(kFootPrint, 150).isEmpty());

    w.ClickCell(kRefDes, 1);
    w.Type("c");
    QCOMPARE(g->Row(), 150);
    QVERIFY(!g->CellRect(kFootPrint, 150).isEmpty());
    QVERIFY(g->hasFocus());
    w.Type("c");  // no further C: around to row 1, at the top again
    QCOMPARE(g->Row(), 1);
    QVERIFY(!g->CellRect(kFootPrint, 1).isEmpty());

    QTest::mouseClick(f.find_no_part_button(), Qt::LeftButton);
    QCOMPARE(g->Row(), 180);
    QVERIFY(!g->CellRect(kFootPrint, 180).isEmpty());
    QVERIFY(f.find_no_part_button()->hasFocus());
  }

  // A row found in the last rows of the view scrolls up as little as shows two rows after it,
  // by F3, Shift+F3 and the letter jump alike; one higher up stays where it is. A search that
  // goes around says so.
  void aRowFoundShowsTheRowsAfterIt() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    std::vector<std::string> refs = References(60);
    w.OpenNetlist("long.net", Netlist(refs));
    ui::ComponentGrid* g = f.grid();
    const int visible = g->VisibleRowCount();
    QVERIFY(visible > 6);
    const int last = visible;  // the last row wholly in view
    const int second_last = visible - 1;
    const int higher = visible - 3;  // two rows below it are in view already
    struct Case {
      const char* name;
      int found;
      int top;  // the top row afterwards
    };
    const Case cases[] = {
        {"last row", last, 3}, {"second last row", second_last, 2}, {"higher up", higher, 1}};
    enum class How { kNoPart, kNew, kLetter };
    for (How how : {How::kNoPart, How::kNew, How::kLetter}) {
      for (const Case& c : cases) {
        std::vector<std::string> parts(60, "P");
        parts[c.found - 1] = how == How::kNew ? "NEW" : " ";
        f.ChangeCells([&](tavrino::ComponentTable& table) {
          for (int row = 1; row <= 60; ++row) {
            table.SetCell(kPart, row, parts[row - 1]);
            table.SetCell(kRefDes, row, row == c.found ? " TP" : " U");
          }
        });
        g->ScrollToRow(1);
        w.ClickCell(kRefDes, 1);
        QCOMPARE(g->TopRow(), 1);
        if (how == How::kNoPart) w.Press(Qt::Key_F3);
        if (how == How::kNew) w.Press(Qt::Key_F3, Qt::ShiftModifier);
        if (how == How::kLetter) w.Type("t");
        QVERIFY2(g->Row() == c.found, c.name);
        QVERIFY2(g->TopRow() == c.top,
                 qPrintable(QStringLiteral("%1: top row %2").arg(c.name).arg(g->TopRow())));
      }
    }
    QVERIFY2(!f.status_bar()->PanelText(3).contains(QLatin1String("from the top")),
             qPrintable(f.status_bar()->PanelText(3)));

    // The only row without a part is the current one: F3 goes around to it.
    w.Press(Qt::Key_F3);
    QCOMPARE(g->Row(), higher);
    QCOMPARE(f.status_bar()->PanelText(3), QStringLiteral("Next NoPart: from the top"));
  }
};

TAVRINO_TEST_MAIN(RowSearchTest)
#include "row_search_window_test.moc"
