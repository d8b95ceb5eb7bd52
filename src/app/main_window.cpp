#include "app/main_window.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>

#include "app/app_icon.h"
#include "app/board.h"
#include "ui/edit_box.h"
#include "ui/light_palette.h"
#include "ui/push_button.h"
#include "ui/screen_placement.h"
#include "ui/status_bar.h"
#include "ui/string_grid.h"
#include "ui/text_codec.h"

const char MainWindow::kCaption[] = "Tavrino   v" TAVRINO_VERSION;
const char MainWindow::kInitialHint[] =
    "         Dbl-Click on Footrint or Part  for change it ... ";

namespace {

// How long a note stays in the status bar: long enough to read a line twice.
constexpr int kNoteMilliseconds = 6000;
// Where the controls that follow the window's edges stand at its first size, 459 x 468. What the
// window gains beyond it goes to the grid; the search buttons keep their distance from the bottom
// edge, and the status bar lies along it from side to side.
constexpr QRect kGridRect(20, 104, 406, 300);
constexpr QRect kFindNoPartRect(88, 416, 75, 20);
constexpr QRect kFindNewRect(184, 416, 75, 20);
constexpr QRect kStatusBarRect(0, 453, 459, 15);

QPushButton* MakeButton(QWidget* parent, const char* caption, QRect geometry) {
  auto* button = new ui::PushButton(QString::fromLatin1(caption), parent);
  button->setGeometry(geometry);
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* caption, QRect geometry) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setGeometry(geometry);
  return label;
}

// A field of fixed size with a sunken border that shows a base name centred.
QLabel* MakeNameField(QWidget* parent, QRect geometry) {
  auto* text = new QLabel(parent);
  text->setGeometry(geometry);
  text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  text->setLineWidth(1);
  text->setAlignment(Qt::AlignCenter);
  text->setFocusPolicy(Qt::NoFocus);
  return text;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      // In the order of OpenFileType and SaveFileType.
      open_dialog_(ui::FileDialog::Kind::kOpen,
                   QStringLiteral("Orcad NetList (*.net)|*.net|Map file (*.mpf)|*.mpf|"
                                  "Part (*.prt)|*.prt|All files|*.*"),
                   this),
      save_dialog_(ui::FileDialog::Kind::kSave,
                   QStringLiteral("Pcad file (*.alt)|*.alt|Map file(*.mpf)|*.mpf|All files|*.*"),
                   this),
      hint_ticker_(kInitialHint) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setWindowIcon(AppIcon());
  // Opens at its first size, which is also the least it can be made: less has no room for the
  // file names and buttons at the top.
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kClientWidth, kClientHeight);
  ui::PlaceOnScreen(this, QPoint(265, 60));
  // The window keeps its light look on a dark desktop; the controls take the palette from it.
  setPalette(ui::LightPalette());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  // Files dropped on any control come here (file_drops.cpp); none of the controls takes them.
  setAcceptDrops(true);

  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(10);
  setFont(font);

  name_frame_ = new QFrame(this);
  name_frame_->setGeometry(20, 13, 410, 40);
  name_frame_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  name_frame_->setLineWidth(1);
  net_label_ = MakeLabel(this, "NET :", QRect(26, 26, 28, 13));
  net_name_field_ = MakeNameField(this, QRect(59, 24, 85, 17));
  map_label_ = MakeLabel(this, "MPF :", QRect(166, 26, 28, 13));
  map_name_field_ = MakeNameField(this, QRect(197, 24, 85, 17));
  alt_label_ = MakeLabel(this, "ALT :", QRect(306, 26, 26, 13));
  alt_name_field_ = MakeNameField(this, QRect(335, 24, 85, 17));

  open_net_button_ = MakeButton(this, "Open NET", QRect(22, 65, 93, 20));
  load_map_button_ = MakeButton(this, "Load MPF", QRect(126, 65, 93, 20));
  save_map_button_ = MakeButton(this, "Save MPF", QRect(229, 65, 93, 20));
  save_alt_button_ = MakeButton(this, "Save ALT", QRect(333, 65, 93, 20));

  grid_ = new ui::StringGrid(this);
  grid_->setGeometry(kGridRect);
  grid_->SetDefaultRowHeight(20);
  grid_->setToolTip(QStringLiteral("Dbl-Click on FootPrint or Part for change value"));
  QPalette grid_palette = grid_->palette();
  grid_palette.setColor(QPalette::Base, QColor(216, 228, 248));
  grid_->setPalette(grid_palette);

  // Created after the grid so that it lies above it when shown over a cell.
  part_edit_ = new ui::EditBox(this);
  part_edit_->setGeometry(182, 85, 85, 21);
  part_edit_->setText(QStringLiteral("Edit1"));
  part_edit_->hide();

  find_no_part_button_ = MakeButton(this, "Find NoParts", kFindNoPartRect);
  find_new_button_ = MakeButton(this, "NEW", kFindNewRect);
  find_no_part_button_->hide();
  find_new_button_->hide();

  status_bar_ = new ui::StatusBar(this);
  status_bar_->setGeometry(kStatusBarRect);
  // In the order of StatusPanel.
  status_bar_->AddPanel(120, QStringLiteral("Components :"));
  status_bar_->AddPanel(90, QStringLiteral("No parts :"));
  status_bar_->AddPanel(65, QStringLiteral("New :"));
  status_bar_->AddPanel(50);

  hint_timer_ = new QTimer(this);
  hint_timer_->setInterval(250);
  note_timer_ = new QTimer(this);
  note_timer_->setSingleShot(true);
  note_timer_->setInterval(kNoteMilliseconds);

  // Created after the widgets, so that it outlives them: a window's children go in the order
  // they came, and the grid shows the board's table until it is gone.
  board_ = new Board(15, this);
  ShowFiles();

  setTabOrder(grid_, open_net_button_);
  setTabOrder(open_net_button_, load_map_button_);
  setTabOrder(load_map_button_, save_map_button_);
  setTabOrder(save_map_button_, save_alt_button_);
  setTabOrder(save_alt_button_, find_no_part_button_);
  setTabOrder(find_no_part_button_, find_new_button_);
  setTabOrder(find_new_button_, part_edit_);

  connect(open_net_button_, &QPushButton::clicked, this, &MainWindow::OpenNetlist);
  connect(save_alt_button_, &QPushButton::clicked, this, &MainWindow::SaveAlt);
  connect(save_map_button_, &QPushButton::clicked, this, &MainWindow::SaveMap);
  connect(load_map_button_, &QPushButton::clicked, this, &MainWindow::LoadMap);
  connect(find_no_part_button_, &QPushButton::clicked, this,
          [this] { FindNextPart(find_no_part_button_, "Next NoPart", tavrino::HasNoPart); });
  connect(find_new_button_, &QPushButton::clicked, this,
          [this] { FindNextPart(find_new_button_, "Next New", tavrino::IsMarkedNew); });
  connect(grid_, &ui::StringGrid::CellDoubleClicked, this, &MainWindow::ChangeCell);
  connect(grid_, &ui::StringGrid::KeyPress, this, &MainWindow::JumpToReference);
  connect(part_edit_, &ui::EditBox::Exit, this, &MainWindow::FinishPartEdit);
  connect(part_edit_, &ui::EditBox::Cancel, this, &MainWindow::CancelPartEdit);
  connect(hint_timer_, &QTimer::timeout, this, &MainWindow::TickHint);
  connect(note_timer_, &QTimer::timeout, status_bar_, [this] { status_bar_->setToolTip({}); });
  // The open edit box stays over its cell when the grid's size or columns change: its row is
  // kept in view, and the box follows the cell's place and width.
  connect(grid_, &ui::StringGrid::LayoutChanged, this, [this] {
    if (!part_edit_->isVisible()) return;
    grid_->ScrollToRow(edit_row_);
    part_edit_->setGeometry(grid_->EditorRect(tavrino::kPart, edit_row_));
  });
  connect(board_, &Board::TableChanged, this, &MainWindow::ShowTable);
  connect(board_, &Board::FilesChanged, this, &MainWindow::ShowFiles);
  hint_timer_->start();
  SetUpKeys();

  const int widths[] = {40, 110, 70, 50, 180};
  for (int col = 0; col < grid_->ColCount(); ++col) {
    grid_->SetColWidth(col, grid_->GridLineWidth() + widths[col]);
  }
  // The Part column takes the room the grid gains: long part names show whole.
  grid_->SetStretchCol(tavrino::kPart);
  grid_->SetTable(board_->Table());
  grid_->setFocus();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize gain = size() - QSize(kClientWidth, kClientHeight);
  grid_->setGeometry(kGridRect.adjusted(0, 0, gain.width(), gain.height()));
  find_no_part_button_->setGeometry(kFindNoPartRect.translated(0, gain.height()));
  find_new_button_->setGeometry(kFindNewRect.translated(0, gain.height()));
  status_bar_->setGeometry(kStatusBarRect.adjusted(0, gain.height(), gain.width(), gain.height()));
}

void MainWindow::TickHint() {
  if (note_timer_->isActive()) return;
  status_bar_->SetPanelText(kNotePanel,
                            ui::ToScreenText(hint_ticker_, ui::CellEncoding::kCodePage));
  std::rotate(hint_ticker_.begin(), hint_ticker_.begin() + 1, hint_ticker_.end());
}

void MainWindow::ShowNote(const QString& note) {
  status_bar_->SetPanelText(kNotePanel, note);
  status_bar_->setToolTip(note);
  note_timer_->start();
}

QString MainWindow::Counted(qsizetype count, const char* thing) {
  QString text = QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(thing);
  if (count != 1) text += QLatin1Char('s');
  return text;
}
