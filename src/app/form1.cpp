/*
 * Builds the main window at fixed pixel positions, connects its controls to their handlers and
 * scrolls a usage hint through the status bar. The constructor creates the widgets first, since
 * the tab order, the signal connections and the grid's titles all need them to exist. From then on
 * a repeating timer moves the hint on, one character per tick.
 */
#include "app/form1.h"

#include <QFont>
#include <QPalette>
#include <algorithm>

#include "app/app_icon.h"
#include "ui/text_codec.h"

const char TForm1::kCaption[] = "Tavrino   v2.8";
// The leading blanks keep the end of the text apart from its beginning when the hint wraps round.
const char TForm1::kInitialHint[] = "         Dbl-Click on Footrint or Part  for change it ... ";

namespace {

constexpr char kEightBlanks[] = "        ";

QPushButton* MakeButton(QWidget* parent, const char* caption, QRect geometry) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* caption, QRect geometry) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setGeometry(geometry);
  return label;
}

// A field of fixed size with a sunken border that shows a base name centred.
QLabel* MakeStaticText(QWidget* parent, QRect geometry) {
  auto* text = new QLabel(QString::fromLatin1(kEightBlanks), parent);
  text->setGeometry(geometry);
  text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  text->setLineWidth(1);
  text->setAlignment(Qt::AlignCenter);
  text->setFocusPolicy(Qt::NoFocus);
  return text;
}

}  // namespace

// CustomizeWindowHint drops the default title bar controls, so just the ones listed appear.
// Maximize is left out, in keeping with the fixed size.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      OpenDialog1(ui::FileDialog::Kind::kOpen, this),
      SaveDialog1(ui::FileDialog::Kind::kSave, this),
      HintTicker(kInitialHint) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setWindowIcon(AppIcon());
  move(265, 60);
  // The children are placed by absolute coordinates and nothing here lays them out again, so the
  // size must not change.
  setFixedSize(kClientWidth, kClientHeight);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // A size in pixels, unlike one in points, does not grow with the screen's DPI setting, so
  // captions keep fitting their fixed rectangles.
  font.setPixelSize(10);
  setFont(font);

  // Made before the labels and name fields: siblings stack in the order they are created, so the
  // frame lies beneath them.
  Bevel1 = new QFrame(this);
  Bevel1->setGeometry(20, 13, 410, 40);
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Bevel1->setLineWidth(1);
  Label1 = MakeLabel(this, "NET :", QRect(26, 26, 28, 13));
  StaticText1 = MakeStaticText(this, QRect(59, 24, 85, 17));
  Label3 = MakeLabel(this, "MPF :", QRect(166, 26, 28, 13));
  StaticText3 = MakeStaticText(this, QRect(197, 24, 85, 17));
  Label2 = MakeLabel(this, "ALT :", QRect(306, 26, 26, 13));
  StaticText2 = MakeStaticText(this, QRect(335, 24, 85, 17));

  Button1 = MakeButton(this, "Open NET", QRect(22, 65, 93, 20));
  Button4 = MakeButton(this, "Load MPF", QRect(126, 65, 93, 20));
  Button3 = MakeButton(this, "Save MPF", QRect(229, 65, 93, 20));
  Button2 = MakeButton(this, "Save ALT", QRect(333, 65, 93, 20));
  // At the start Open NET is the one command button that can be clicked.
  Button4->setEnabled(false);
  Button3->setEnabled(false);
  Button2->setEnabled(false);

  StringGrid1 = new ui::StringGrid(15, this);
  StringGrid1->setGeometry(20, 104, 406, 300);
  StringGrid1->SetDefaultRowHeight(20);
  StringGrid1->setToolTip(QStringLiteral("Dbl-Click on FootPrint or Part for change value"));
  QPalette grid_palette = StringGrid1->palette();
  grid_palette.setColor(QPalette::Base, QColor(216, 228, 248));
  StringGrid1->setPalette(grid_palette);

  // Created after the grid so that it lies above it when shown over a cell.
  Edit1 = new ui::EditBox(this);
  Edit1->setGeometry(182, 85, 85, 21);
  Edit1->setText(QStringLiteral("Edit1"));
  Edit1->hide();

  Button5 = MakeButton(this, "Find NoParts", QRect(88, 416, 75, 20));
  Button6 = MakeButton(this, "NEW", QRect(184, 416, 75, 20));
  Button5->hide();
  Button6->hide();

  StatusBar1 = new ui::StatusBar(this);
  // Lies along the bottom edge: 453 + 15 = 468, the client height, and 459 is the client width.
  StatusBar1->setGeometry(0, 453, 459, 15);
  // Panels are numbered from 0 in the order added, so the fourth, which has no caption, is panel
  // 3, where the hint scrolls.
  StatusBar1->AddPanel(120, QStringLiteral("Components :"));
  StatusBar1->AddPanel(90, QStringLiteral("No parts :"));
  StatusBar1->AddPanel(65, QStringLiteral("New :"));
  StatusBar1->AddPanel(50);

  // Captions and patterns alternate, parted by bars. A type's number is its place counted from 1,
  // so here netlist is 1, map 2 and part 3; reordering the text would renumber them.
  OpenDialog1.Filter = QStringLiteral(
      "Orcad NetList (*.net)|*.net|Map file (*.mpf)|*.mpf|Part (*.prt)|*.prt|All files|*.*");
  SaveDialog1.Filter =
      QStringLiteral("Pcad file (*.alt)|*.alt|Map file(*.mpf)|*.mpf|All files|*.*");
  SaveDialog1.DefaultExt = QStringLiteral("alt");

  Timer1 = new QTimer(this);
  Timer1->setInterval(250);

  // Each call puts its second widget right after its first, so the pairs have to run as one chain.
  // It follows the buttons from left to right on the window, not the numbers in their names.
  setTabOrder(StringGrid1, Button1);
  setTabOrder(Button1, Button4);
  setTabOrder(Button4, Button3);
  setTabOrder(Button3, Button2);
  setTabOrder(Button2, Button5);
  setTabOrder(Button5, Button6);
  setTabOrder(Button6, Edit1);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  connect(StringGrid1, &ui::StringGrid::DblClick, this, &TForm1::StringGrid1DblClick);
  connect(StringGrid1, &ui::StringGrid::KeyPress, this, &TForm1::StringGrid1KeyPress);
  connect(Edit1, &ui::EditBox::Exit, this, &TForm1::Edit1Exit);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();

  // Constructor steps: the column widths and the titles.
  const int widths[] = {40, 110, 70, 50, 180};
  // `widths` and `titles` hold five entries each, one per column, so both need another entry if
  // the grid gets another column.
  for (int col = 0; col < StringGrid1->ColCount(); ++col) {
    StringGrid1->SetColWidth(col, StringGrid1->GridLineWidth() + widths[col]);
  }
  const char* titles[] = {" No ", "FootPrint", "Part", "RefDes", "Remark"};
  for (int col = 0; col < StringGrid1->ColCount(); ++col) {
    // Row 0 holds the titles; components start at row 1.
    StringGrid1->SetCell(col, 0, titles[col]);
  }
  StringGrid1->setFocus();
}

// Shows the hint, then moves its first character to the end: "abc" would show as "abc", "bca",
// "cab" and then "abc" again. At 250 ms a tick that is four characters a second. The text must not
// be empty, because `begin() + 1` would then point past its end.
void TForm1::Timer1Timer() {
  StatusBar1->SetPanelText(3, ui::ToScreenText(HintTicker));
  std::rotate(HintTicker.begin(), HintTicker.begin() + 1, HintTicker.end());
}
