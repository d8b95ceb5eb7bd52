// The main window as it opens, its ticker, "Open NET" and the exception boundary.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <stdexcept>

#include "ui/application.h"
#include "ui/message_box.h"
#include "window_test_support.h"

namespace {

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
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("Out of cheese");
    return QObject::event(event);
  }
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void windowIsFixedSizeWithItsCaption() {
    WindowFixture w;
    TForm1& f = w.form();
    QCOMPARE(f.windowTitle(), QStringLiteral("Tavrino   v2.8"));
    QCOMPARE(ui::Application::Title(), QStringLiteral("Tavrino"));
    QCOMPARE(f.size(), QSize(459, 468));
    QCOMPARE(f.minimumSize(), QSize(459, 468));
    QCOMPARE(f.maximumSize(), QSize(459, 468));
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(f.font().pixelSize(), 10);
    QVERIFY(!f.windowIcon().isNull());
  }

  void controlsStandWhereTheyBelong() {
    WindowFixture w;
    TForm1& f = w.form();
    const struct {
      QWidget* control;
      QRect geometry;
      QString text;
    } cases[] = {
        {f.Bevel1, {20, 13, 410, 40}, {}},
        {f.Label1, {26, 26, 28, 13}, "NET :"},
        {f.StaticText1, {59, 24, 85, 17}, "        "},
        {f.Label3, {166, 26, 28, 13}, "MPF :"},
        {f.StaticText3, {197, 24, 85, 17}, "        "},
        {f.Label2, {306, 26, 26, 13}, "ALT :"},
        {f.StaticText2, {335, 24, 85, 17}, "        "},
        {f.Button1, {22, 65, 93, 20}, "Open NET"},
        {f.Button4, {126, 65, 93, 20}, "Load MPF"},
        {f.Button3, {229, 65, 93, 20}, "Save MPF"},
        {f.Button2, {333, 65, 93, 20}, "Save ALT"},
        {f.Edit1, {182, 85, 85, 21}, "Edit1"},
        {f.StringGrid1, {20, 104, 406, 300}, {}},
        {f.Button5, {88, 416, 75, 20}, "Find NoParts"},
        {f.Button6, {184, 416, 75, 20}, "NEW"},
        {f.StatusBar1, {0, 453, 459, 15}, {}},
    };
    for (const auto& c : cases) {
      QCOMPARE(c.control->geometry(), c.geometry);
      if (auto* label = qobject_cast<QLabel*>(c.control)) QCOMPARE(label->text(), c.text);
      if (auto* button = qobject_cast<QPushButton*>(c.control)) QCOMPARE(button->text(), c.text);
      if (auto* edit = qobject_cast<QLineEdit*>(c.control)) QCOMPARE(edit->text(), c.text);
    }
    QCOMPARE(f.StaticText1->alignment(), Qt::AlignCenter);
  }

  void initialStateBeforeAnyNetlist() {
    WindowFixture w;
    TForm1& f = w.form();
    QVERIFY(f.Button1->isEnabled());
    QVERIFY(!f.Button2->isEnabled());
    QVERIFY(!f.Button3->isEnabled());
    QVERIFY(!f.Button4->isEnabled());
    QVERIFY(f.Button5->isHidden());
    QVERIFY(f.Button6->isHidden());
    QVERIFY(f.Edit1->isHidden());
    const int widths[] = {120, 90, 65, 50};
    const char* texts[] = {"Components :", "No parts :", "New :", ""};
    QCOMPARE(f.StatusBar1->PanelCount(), 4);
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(f.StatusBar1->PanelWidth(i), widths[i]);
      QCOMPARE(f.StatusBar1->PanelText(i), QString::fromLatin1(texts[i]));
    }
    QCOMPARE(f.StatusBar1->PanelRect(3).right(), f.StatusBar1->width() - 1);
    QVERIFY(f.NetFileName.isEmpty() && f.WorkDir.isEmpty() && f.PartDir.isEmpty());
    QCOMPARE(f.NoPartCursor + f.NewCursor + f.KeyCursor, 0);
    QVERIFY(f.Timer1->isActive());
    QCOMPARE(f.Timer1->interval(), 250);
    QCOMPARE(f.OpenDialog1.Filter,
             QStringLiteral("Orcad NetList (*.net)|*.net|Map file (*.mpf)|*.mpf|Part (*.prt)|*.prt|"
                            "All files|*.*"));
    QCOMPARE(f.SaveDialog1.Filter,
             QStringLiteral("Pcad file (*.alt)|*.alt|Map file(*.mpf)|*.mpf|All files|*.*"));
    QCOMPARE(f.SaveDialog1.DefaultExt, QStringLiteral("alt"));
    QVERIFY(f.OpenDialog1.DefaultExt.isEmpty());
  }

  void gridAsItOpens() {
    WindowFixture w;
    ui::StringGrid* g = w.form().StringGrid1;
    QCOMPARE(g->RowCount(), 15);
    QCOMPARE(g->ColCount(), 5);
    const int widths[] = {41, 111, 71, 51, 181};
    const char* titles[] = {" No ", "FootPrint", "Part", "RefDes", "Remark"};
    for (int col = 0; col < 5; ++col) {
      QCOMPARE(g->ColWidth(col), widths[col]);
      QCOMPARE(w.Cell(col, 0), std::string(titles[col]));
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
    // The first cells lie where the widths put them; the Remark column is cut by the grid's edge.
    QCOMPARE(g->CellRect(0, 0), QRect(0, 0, 41, 20));
    QCOMPARE(g->CellRect(2, 1), QRect(154, 21, 71, 20));
    QCOMPARE(g->MouseToCell(QPoint(160, 30)), QPoint(2, 1));
    QCOMPARE(g->MouseToCell(QPoint(10, 10)), QPoint(0, 0));
    QVERIFY(g->viewport()->width() < 41 + 111 + 71 + 51 + 181 + 5);
  }

  void focusOrderStartsAtTheGrid() {
    WindowFixture w;
    TForm1& f = w.form();
    QTRY_VERIFY(f.StringGrid1->hasFocus());
    QWidget* expected[] = {f.StringGrid1, f.Button1, f.Button4, f.Button3, f.Button2};
    QWidget* widget = f.StringGrid1;
    for (QWidget* next : expected) {
      QCOMPARE(widget, next);
      do {
        widget = widget->nextInFocusChain();
      } while (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&f));
    }
    QCOMPARE(f.StaticText1->focusPolicy(), Qt::NoFocus);
  }

  void tickerRotatesThroughPanel3() {
    WindowFixture w;
    TForm1& f = w.form();
    const QString first =
        QStringLiteral("         Dbl-Click on Footrint or Part  for change it ... ");
    QCOMPARE(first.size(), 58);
    QStringList shown;
    for (int tick = 1; tick <= 59 + 58 * 3; ++tick) {
      f.Timer1Timer();
      shown.append(f.StatusBar1->PanelText(3));
      QCOMPARE(shown.last().size(), 58);
    }
    QCOMPARE(shown[0], first);
    QCOMPARE(shown[9],
             QStringLiteral("Dbl-Click on Footrint or Part  for change it ...          "));
    QCOMPARE(shown[58], first);
    QCOMPARE(shown.last(), shown[58 * 3]);
  }

  void openNetFillsTheTableAndCounts() {
    WindowFixture w;
    TForm1& f = w.form();
    w.OpenNetlist("board.v2.net", kThreeComponents);

    QCOMPARE(w.dialogs_shown(), 1);
    QCOMPARE(w.last_dialog().filter_index, 1);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("        "));
    QCOMPARE(w.last_dialog().initial_dir, QString());
    QVERIFY(w.messages().isEmpty());

    ui::StringGrid* g = f.StringGrid1;
    QCOMPARE(g->RowCount(), 4);
    const std::string rows[3][5] = {{"1", "DIP14 ", " ", " U1", "74HC00"},
                                    {"2", "DIP14 ", " ", " U2", "74HC04"},
                                    {"3", "SO8 ", " ", " U3", "  "}};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 5; ++c) QCOMPARE(w.Cell(c, r + 1), rows[r][c]);
    }
    QCOMPARE(f.StatusBar1->PanelText(0), QStringLiteral("Components : 3"));
    QCOMPARE(f.StatusBar1->PanelText(1), QStringLiteral("No parts :3"));
    QCOMPARE(f.StatusBar1->PanelText(2), QStringLiteral("New :0"));
    QVERIFY(f.Button2->isEnabled() && f.Button3->isEnabled() && f.Button4->isEnabled());
    QVERIFY(f.Button5->isVisible());
    QCOMPARE(f.Button5->text(), QStringLiteral("Find NoParts"));
    QVERIFY(f.Button6->isHidden());
    QCOMPARE(f.Button6->text(), QStringLiteral("Find New"));
    QCOMPARE(f.StaticText1->text(), QStringLiteral("board"));
    QCOMPARE(f.NetFileName, QStringLiteral("board.v2.net"));
    QCOMPARE(f.WorkDir, w.Path(QString()) + QLatin1Char('/'));
    QVERIFY(f.WorkDir.endsWith(QLatin1Char('/')));

    // The next dialog starts from what this one chose.
    w.CancelNextDialog();
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("board"));
    QCOMPARE(w.last_dialog().initial_dir, f.WorkDir);
    QCOMPARE(g->RowCount(), 4);
  }

  void aShorterNetlistReplacesALongerOne() {
    WindowFixture w;
    std::string ten = "PARTS\n";
    for (int i = 1; i <= 10; ++i) ten += "R0805 = R" + std::to_string(i) + "\n";
    w.OpenNetlist("ten.net", ten);
    QCOMPARE(w.form().StringGrid1->RowCount(), 11);
    w.OpenNetlist("three.net", kThreeComponents);
    QCOMPARE(w.form().StringGrid1->RowCount(), 4);
    QCOMPARE(w.Cell(tavrino::kRefDes, 3), std::string(" U3"));
    QCOMPARE(w.form().StatusBar1->PanelText(0), QStringLiteral("Components : 3"));
  }

  void aNetlistWithoutComponentsChangesNothingButCounts() {
    WindowFixture w;
    w.OpenNetlist("empty.net", "PARTS\n\nNETS\n");
    TForm1& f = w.form();
    QCOMPARE(f.StringGrid1->RowCount(), 15);
    QCOMPARE(f.StatusBar1->PanelText(0), QStringLiteral("Components :"));
    QCOMPARE(f.StatusBar1->PanelText(1), QStringLiteral("No parts :14"));
    QCOMPARE(f.StatusBar1->PanelText(2), QStringLiteral("New :0"));
    QVERIFY(f.Button5->isVisible());
  }

  void openNetReportsAFileThatCannotBeOpened() {
    WindowFixture w;
    TForm1& f = w.form();
    w.OpenNetlist("first.net", kThreeComponents);
    for (const QString& chosen : {w.Path("missing.net"), w.Path(QString())}) {
      w.AnswerNextDialog(chosen);
      QTest::mouseClick(f.Button1, Qt::LeftButton);
    }
    QCOMPARE(w.messages(), QStringList({"Error open file", "Error open file"}));
    QCOMPARE(f.StringGrid1->RowCount(), 4);
    QCOMPARE(w.Cell(tavrino::kRefDes, 1), std::string(" U1"));
    QCOMPARE(f.StatusBar1->PanelText(0), QStringLiteral("Components : 3"));
    QVERIFY(f.Button2->isEnabled());
  }

  void cancelledOpenChangesNothing() {
    WindowFixture w;
    TForm1& f = w.form();
    w.CancelNextDialog();
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QVERIFY(!f.Button2->isEnabled());
    QCOMPARE(f.StaticText1->text(), QStringLiteral("        "));
    QCOMPARE(f.StatusBar1->PanelText(1), QStringLiteral("No parts :"));
  }

  void aHundredThousandComponentsOpenIntoTheGridAsAView() {
    WindowFixture w;
    std::string netlist = "PARTS\n";
    for (int i = 1; i <= 100000; ++i) {
      netlist += (i % 7 ? "R0805 = R" : "SO8 = U") + std::to_string(i) + ";remark\n";
    }
    netlist += "NETS\n";
    const int widgets_before = w.form().StringGrid1->findChildren<QObject*>().size();
    w.OpenNetlist("big.net", netlist);
    TForm1& f = w.form();
    QCOMPARE(f.StringGrid1->RowCount(), 100001);
    QCOMPARE(w.Cell(tavrino::kRefDes, 100000), std::string(" R100000"));
    QCOMPARE(f.StatusBar1->PanelText(0), QStringLiteral("Components : 100000"));
    QCOMPARE(f.StatusBar1->PanelText(1), QStringLiteral("No parts :100000"));
    QCOMPARE(f.StringGrid1->findChildren<QObject*>().size(), widgets_before);
    // Jumping to the end shows the last rows.
    f.StringGrid1->setFocus();
    QTest::keyClick(f.StringGrid1, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.StringGrid1->Row(), 100000);
    QVERIFY(!f.StringGrid1->CellRect(1, 100000).isEmpty());
  }

  void anExceptionFromAHandlerIsShownAndTheProgramGoesOn() {
    WindowFixture w;
    Thrower thrower;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(w.messages(), QStringList({"Out of cheese"}));
    // Still running: the window answers the next command.
    w.OpenNetlist("after.net", kThreeComponents);
    QCOMPARE(w.form().StringGrid1->RowCount(), 4);
  }
};

TAVRINO_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
