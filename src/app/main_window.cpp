#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "app/app_icon.h"
#include "app/board.h"
#include "app/file_commands.h"
#include "app/file_dialogs.h"
#include "app/file_drops.h"
#include "app/part_editor.h"
#include "app/part_library_commands.h"
#include "app/path_names.h"
#include "app/recent_boards.h"
#include "app/revision_report_window.h"
#include "app/row_searches.h"
#include "app/rules_commands.h"
#include "app/settings.h"
#include "core/mapfile/revision_report.h"
#include "core/session/board_texts.h"
#include "ui/component_grid.h"
#include "ui/edit_box.h"
#include "ui/light_palette.h"
#include "ui/part_library_panel.h"
#include "ui/push_button.h"
#include "ui/screen_placement.h"
#include "ui/status_bar.h"
#include "ui/text_codec.h"

const char MainWindow::kCaption[] = "Tavrino   v" TAVRINO_VERSION;
const char MainWindow::kInitialHint[] =
    "         Dbl-Click on Footrint or Part  for change it ... ";

namespace {

// How long a note stays in the status bar: long enough to read a line twice.
constexpr int kNoteMilliseconds = 6000;
// Where the controls that follow the window's edges stand at its first size, 459 x 468. What the
// window gains beyond it goes to the grid; the search buttons keep their distance from the bottom
// edge, above the status bar.
constexpr QRect kGridRect(20, 104, 406, 300);
constexpr QRect kFindNoPartRect(88, 416, 75, 20);
constexpr QRect kFindNewRect(184, 416, 75, 20);
// The rules buttons keep to the grid's right edge.
constexpr QRect kApplyRulesRect(272, 416, 75, 20);
constexpr QRect kSaveRulesRect(351, 416, 75, 20);
// The status bar lies along the bottom edge from side to side.
constexpr int kStatusBarHeight = 15;
// The part library, when shown, along the right edge from the top to above the status bar; the
// window grows by its room.
constexpr int kLibraryWidth = 230;
constexpr int kLibraryGap = 12;
constexpr int kLibraryTop = 13;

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
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      hint_ticker_(kInitialHint),
      settings_(std::make_unique<Settings>()) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setWindowIcon(AppIcon());
  // Opens at its first size, which is also the least it can be made: less has no room for the
  // file names and buttons at the top. Later runs open as the last one closed, as far as that
  // still fits a screen.
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kClientWidth, kClientHeight);
  ui::RestorePlacement(this, settings_->Placement(), QPoint(265, 60));
  // The window keeps its light look on a dark desktop; the controls take the palette from it.
  setPalette(ui::LightPalette());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(10);
  setFont(font);

  // The controls lie on the central widget, which fills the window above the status bar, at the
  // places that resizeEvent gives them.
  auto* controls = new QWidget(this);
  setCentralWidget(controls);

  name_frame_ = new QFrame(controls);
  name_frame_->setGeometry(20, 13, 410, 40);
  name_frame_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  name_frame_->setLineWidth(1);
  net_label_ = MakeLabel(controls, "NET :", QRect(26, 26, 28, 13));
  net_name_field_ = MakeNameField(controls, QRect(59, 24, 85, 17));
  map_label_ = MakeLabel(controls, "MPF :", QRect(166, 26, 28, 13));
  map_name_field_ = MakeNameField(controls, QRect(197, 24, 85, 17));
  alt_label_ = MakeLabel(controls, "ALT :", QRect(306, 26, 26, 13));
  alt_name_field_ = MakeNameField(controls, QRect(335, 24, 85, 17));
  // The drop-down of the netlist's name: the boards worked on last. Its key is Ctrl+R, so it
  // stays out of the focus chain of the buttons below.
  recent_button_ = new QToolButton(controls);
  recent_button_->setGeometry(144, 24, 15, 17);
  recent_button_->setArrowType(Qt::DownArrow);
  recent_button_->setFocusPolicy(Qt::NoFocus);
  recent_button_->setAccessibleName(QStringLiteral("Recent boards"));

  open_net_button_ = MakeButton(controls, "Open NET", QRect(22, 65, 93, 20));
  load_map_button_ = MakeButton(controls, "Load MPF", QRect(126, 65, 93, 20));
  save_map_button_ = MakeButton(controls, "Save MPF", QRect(229, 65, 93, 20));
  save_alt_button_ = MakeButton(controls, "Save ALT", QRect(333, 65, 93, 20));

  grid_ = new ui::ComponentGrid(controls);
  grid_->setGeometry(kGridRect);
  grid_->SetDefaultRowHeight(20);
  grid_->setToolTip(QStringLiteral("Dbl-Click on FootPrint or Part for change value"));
  QPalette grid_palette = grid_->palette();
  grid_palette.setColor(QPalette::Base, QColor(216, 228, 248));
  grid_->setPalette(grid_palette);

  // Created after the grid so that it lies above it when shown over a cell. It takes the
  // encoding of the cells from the board, made below.
  part_edit_ = new ui::EditBox(
      [this] { return board_ ? board_->Encoding() : tavrino::CellEncoding::kCodePage; }, controls);
  part_edit_->setGeometry(182, 85, 85, 21);
  part_edit_->setText(QStringLiteral("Edit1"));
  part_edit_->setAccessibleName(QStringLiteral("Part"));
  part_edit_->hide();

  // Their captions and whether they are shown are the searches' (RowSearches).
  find_no_part_button_ = MakeButton(controls, "", kFindNoPartRect);
  find_new_button_ = MakeButton(controls, "", kFindNewRect);
  apply_rules_button_ = MakeButton(controls, "Apply rules", kApplyRulesRect);
  save_rules_button_ = MakeButton(controls, "Save rules", kSaveRulesRect);

  status_bar_ = new ui::StatusBar(this);
  status_bar_->setFixedHeight(kStatusBarHeight);
  setStatusBar(status_bar_);
  // In the order of StatusPanel; wide enough for the counts of a board of 999,999 components.
  const auto counts_width = [this](const char* widest, int least) {
    return std::max(least, fontMetrics().horizontalAdvance(QString::fromLatin1(widest)) + 12);
  };
  status_bar_->AddPanel(counts_width("Components : 999999", 120), QStringLiteral("Components :"));
  status_bar_->AddPanel(counts_width("No parts :999999", 90), QStringLiteral("No parts :"));
  status_bar_->AddPanel(counts_width("New :999999", 65), QStringLiteral("New :"));
  status_bar_->AddPanel(50);

  hint_timer_ = new QTimer(this);
  hint_timer_->setInterval(250);
  note_timer_ = new QTimer(this);
  note_timer_->setSingleShot(true);
  note_timer_->setInterval(kNoteMilliseconds);

  // Created after the widgets, so that it outlives them: a window's children go in the order
  // they came, and the grid shows the board's table until it is gone.
  board_ = new Board(15, this);
  dialogs_ = std::make_unique<FileDialogs>(*board_, *settings_, this);
  editor_ = new PartEditor(*board_, *grid_, *part_edit_, *dialogs_, this);
  const auto store_edit = [this] { editor_->StoreEdit(); };
  files_ = new FileCommands(
      *board_, *dialogs_, store_edit,
      [this](const QString& map_path) { return recent_->EarlierNetlistOf(map_path); }, this);
  searches_ = new RowSearches(*board_, *grid_, *find_no_part_button_, *find_new_button_);
  rules_ = new RulesCommands(*board_, *dialogs_, this);
  drops_ = new FileDrops(*board_, *grid_, store_edit, this);
  recent_ = new RecentBoards(
      *settings_, *board_,
      {.netlist = [this](const QString& path) { return files_->OpenNetlistFile(path); },
       .map = [this](const QString& path) { files_->LoadMapFile(path); }},
      this);
  report_window_ = new RevisionReportWindow(*board_, *dialogs_, this, [this] {
    const QRect cell = grid_->CellRect(grid_->Col(), grid_->Row());
    if (cell.isEmpty()) return QRect();
    return QRect(grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
  });
  board_->StartIn(settings_->NetlistDir(), settings_->PartDir());
  if (!settings_->RulesFile().isEmpty()) board_->SetRulesPath(settings_->RulesFile());

  setTabOrder(grid_, open_net_button_);
  setTabOrder(open_net_button_, load_map_button_);
  setTabOrder(load_map_button_, save_map_button_);
  setTabOrder(save_map_button_, save_alt_button_);
  setTabOrder(save_alt_button_, find_no_part_button_);
  setTabOrder(find_no_part_button_, find_new_button_);
  setTabOrder(find_new_button_, apply_rules_button_);
  setTabOrder(apply_rules_button_, save_rules_button_);
  setTabOrder(save_rules_button_, part_edit_);

  connect(open_net_button_, &QPushButton::clicked, files_, &FileCommands::OpenNetlist);
  connect(load_map_button_, &QPushButton::clicked, files_, &FileCommands::LoadMap);
  connect(save_map_button_, &QPushButton::clicked, files_, &FileCommands::SaveMap);
  connect(save_alt_button_, &QPushButton::clicked, files_, &FileCommands::SaveAlt);
  connect(apply_rules_button_, &QPushButton::clicked, rules_, &RulesCommands::ApplyRules);
  connect(save_rules_button_, &QPushButton::clicked, rules_, &RulesCommands::SaveRules);
  connect(files_, &FileCommands::Note, this, &MainWindow::ShowNote);
  connect(rules_, &RulesCommands::Note, this, &MainWindow::ShowNote);
  connect(searches_, &RowSearches::Note, this, &MainWindow::ShowNote);
  connect(report_window_, &RevisionReportWindow::RowChosen, searches_, &RowSearches::GoToRow);
  connect(report_window_, &RevisionReportWindow::CompareAsked, files_,
          &FileCommands::CompareWithEarlierNetlist);
  connect(report_window_, &RevisionReportWindow::CarryAsked, files_,
          &FileCommands::CarryRenumbered);
  // The designer works on the row chosen at once: the keys and the tooltips are the table's.
  connect(report_window_, &RevisionReportWindow::RowChosen, this, [this] {
    activateWindow();
    grid_->setFocus();
  });
  connect(editor_, &PartEditor::Note, this, &MainWindow::ShowNote);
  connect(hint_timer_, &QTimer::timeout, this, &MainWindow::TickHint);
  connect(note_timer_, &QTimer::timeout, status_bar_, [this] { status_bar_->setToolTip({}); });
  connect(files_, &FileCommands::RowToShow, searches_, &RowSearches::GoToRow);
  connect(drops_, &FileDrops::NetlistDropped, files_, &FileCommands::OpenNetlistFile);
  connect(drops_, &FileDrops::MapDropped, files_, &FileCommands::LoadMapFile);
  connect(drops_, &FileDrops::RulesDropped, rules_, &RulesCommands::ApplyRulesFile);
  connect(drops_, &FileDrops::PartFileDropped, editor_, &PartEditor::NameFromPartFile);
  connect(board_, &Board::NetlistOpened, this, [this] {
    grid_->Refresh();
    ShowFiles();
  });
  connect(board_, &Board::FilesChanged, this, &MainWindow::ShowFiles);
  connect(board_, &Board::MapUsed, this, &MainWindow::ShowFiles);
  connect(board_, &Board::RowsChanged, grid_, &ui::ComponentGrid::RefreshRows);
  connect(board_, &Board::CountsChanged, this, &MainWindow::ShowCounts);
  connect(board_, &Board::SavedChanged, this, &MainWindow::ShowCaption);
  connect(recent_button_, &QToolButton::clicked, recent_,
          [this] { recent_->ShowMenu(net_name_field_); });
  connect(board_, &Board::FoldersChanged, this, [this] {
    settings_->SaveFolders(board_->WorkDir(), board_->PartDir());
    settings_->SaveRulesFile(board_->RulesPath());
  });
  ShowFiles();
  hint_timer_->start();
  SetUpKeys();

  const int widths[] = {40, 110, 70, 50, 180};
  for (int col = 0; col < grid_->ColCount(); ++col) {
    grid_->SetColWidth(col, grid_->GridLineWidth() + widths[col]);
  }
  // As the last run left them; none wider than the screen, or the columns after it could never
  // be seen (the grid does not scroll sideways).
  const auto remembered_widths = settings_->ColumnWidths(screen()->availableGeometry().width());
  for (int col = 0; col < grid_->ColCount(); ++col) {
    if (remembered_widths[col]) grid_->SetColWidth(col, *remembered_widths[col]);
  }
  // The Part column takes the room the grid gains: long part names show whole.
  grid_->SetStretchCol(tavrino::kPart);
  grid_->SetTable(board_->Table(), [this] { return board_->Encoding(); });
  // A NEW row tells what it was before its footprint changed.
  grid_->SetRowNotes([this](int row) {
    const tavrino::FootprintChange* change = board_->FootprintChangeOf(row);
    if (!change) return QString();
    return QStringLiteral("Footprint changed: ") +
           ui::ToScreenText(tavrino::DescribeEntry(*change), board_->Encoding());
  });
  // The window opens as it closed, with the library's room.
  if (settings_->PartLibraryShown()) ShowPartLibrary(true, /*resize_window=*/false);
  grid_->setFocus();
}

MainWindow::~MainWindow() {
  // While the window is whole: the commands first (in any order: none uses another), so that
  // none reacts to the widgets going (the edit box loses the focus as they go), then the widgets,
  // which ask the board for the encoding of their cells, then, with the window's other children,
  // the board they showed.
  delete drops_;
  delete rules_;
  delete files_;
  delete editor_;
  delete library_;
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void MainWindow::OpenStartFiles(const QString& netlist_path, const QString& map_path) {
  files_->OpenStartFiles(netlist_path, map_path);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (files_->MaybeSaveMap()) {
    settings_->SavePlacement(ui::PlacementOf(this));
    std::array<int, tavrino::kColumnCount> widths{};
    for (int col = 0; col < grid_->ColCount(); ++col) widths[col] = grid_->ColWidth(col);
    settings_->SaveColumnWidths(widths);
    event->accept();
  } else {
    event->ignore();
  }
}

bool MainWindow::IsPartLibraryShown() const {
  return library_panel_ && library_panel_->isVisibleTo(this);
}

int MainWindow::PartLibraryRoom() const {
  return IsPartLibraryShown() ? kLibraryWidth + kLibraryGap : 0;
}

void MainWindow::MakePartLibrary() {
  if (library_panel_) return;
  library_panel_ = new ui::PartLibraryPanel(centralWidget());
  library_panel_->hide();
  library_ = new PartLibraryCommands(*board_, *grid_, *library_panel_, *dialogs_, *searches_, this);
  setTabOrder(part_edit_, library_panel_);
  connect(library_, &PartLibraryCommands::Note, this, &MainWindow::ShowNote);
  connect(library_panel_, &ui::PartLibraryPanel::BackToTable, this, [this] { grid_->setFocus(); });
}

void MainWindow::ShowPartLibrary(bool shown, bool resize_window) {
  if (shown == IsPartLibraryShown()) return;
  MakePartLibrary();
  const int room = kLibraryWidth + kLibraryGap;
  // Taken before the least size changes, which widens a window that is narrower.
  const int width_before = width();
  library_panel_->setVisible(shown);
  setMinimumSize(kClientWidth + PartLibraryRoom(), kClientHeight);
  // A window of its own size makes room for the library, or gives it back; a maximised one
  // shares its room.
  if (resize_window && !isMaximized() && !isFullScreen()) {
    const QRect screen_room = screen() ? screen()->availableGeometry() : QRect();
    int width = shown ? width_before + room : std::max(kClientWidth, width_before - room);
    if (shown && !screen_room.isEmpty()) {
      width =
          std::min(width, std::max(minimumWidth(), screen_room.right() - x() -
                                                       (frameGeometry().width() - this->width())));
    }
    resize(std::max(width, minimumWidth()), height());
    // A window that still passes the screen's right edge moves left, as far as the screen has
    // room.
    if (const int over = frameGeometry().right() - screen_room.right();
        shown && !screen_room.isEmpty() && over > 0) {
      move(std::max(screen_room.left(), x() - over), y());
    }
  }
  QResizeEvent layout(size(), size());
  resizeEvent(&layout);
  if (shown) library_->Follow();
  settings_->SavePartLibraryShown(shown);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const int library_room = PartLibraryRoom();
  const QSize gain = size() - QSize(kClientWidth + library_room, kClientHeight);
  grid_->setGeometry(kGridRect.adjusted(0, 0, gain.width(), gain.height()));
  find_no_part_button_->setGeometry(kFindNoPartRect.translated(0, gain.height()));
  find_new_button_->setGeometry(kFindNewRect.translated(0, gain.height()));
  apply_rules_button_->setGeometry(kApplyRulesRect.translated(gain.width(), gain.height()));
  save_rules_button_->setGeometry(kSaveRulesRect.translated(gain.width(), gain.height()));
  if (library_room > 0) {
    const int left = kGridRect.right() + 1 + gain.width() + kLibraryGap;
    library_panel_->setGeometry(left, kLibraryTop, kLibraryWidth,
                                height() - kStatusBarHeight - 8 - kLibraryTop);
  }
}

void MainWindow::TickHint() {
  if (note_timer_->isActive()) return;
  status_bar_->SetPanelText(kNotePanel,
                            ui::ToScreenText(hint_ticker_, tavrino::CellEncoding::kCodePage));
  std::rotate(hint_ticker_.begin(), hint_ticker_.begin() + 1, hint_ticker_.end());
}

void MainWindow::ShowNote(const QString& note) {
  status_bar_->SetPanelText(kNotePanel, note);
  status_bar_->setToolTip(note);
  note_timer_->start();
}

void MainWindow::ShowFiles() {
  const std::pair<QLabel*, const QString&> fields[] = {{net_name_field_, board_->NetlistPath()},
                                                       {map_name_field_, board_->MapPath()},
                                                       {alt_name_field_, board_->AltPath()}};
  for (const auto& [field, path] : fields) {
    field->setText(FileDialogs::NameFieldText(path));
    // The field has room for a base name; where the file is, the tooltip says.
    field->setToolTip(QDir::toNativeSeparators(path));
  }
  load_map_button_->setEnabled(board_->HasNetlist());
  save_map_button_->setEnabled(board_->HasNetlist());
  save_alt_button_->setEnabled(board_->HasNetlist());
  apply_rules_button_->setEnabled(board_->HasNetlist());
  save_rules_button_->setEnabled(board_->HasNetlist());
  ShowCaption();
}

void MainWindow::ShowCaption() {
  QString caption = QString::fromLatin1(kCaption);
  if (!board_->NetlistPath().isEmpty()) {
    // The platform marks unsaved work in its own way where the placeholder stands.
    caption +=
        QStringLiteral(" - ") + FileNameOfPath(board_->NetlistPath()) + QStringLiteral("[*]");
  }
  setWindowTitle(caption);
  setWindowModified(!board_->NetlistPath().isEmpty() && !board_->IsSaved());
}

void MainWindow::ShowHistoryStep(const char* verb, const std::optional<Board::HistoryStep>& step) {
  if (!step) return;
  ShowNote(QString::fromLatin1(verb) + QStringLiteral(": ") + step->what);
  grid_->ShowRowInContext(step->first_row);
}

void MainWindow::ShowCounts() {
  if (const auto components = board_->ComponentCount()) {
    status_bar_->SetPanelText(kComponentsPanel,
                              QString::fromStdString(tavrino::ComponentsCount(*components)));
  }
  const auto& counts = board_->Counts();
  if (!counts) return;
  status_bar_->SetPanelText(kNewPanel,
                            QString::fromStdString(tavrino::NewCount(counts->marked_new)));
  status_bar_->SetPanelText(kNoPartsPanel,
                            QString::fromStdString(tavrino::NoPartsCount(counts->no_part)));
}

void MainWindow::SetUpKeys() {
  struct CommandKey {
    QAbstractButton* button;
    QKeySequence key;
    const char* name;
    // Whether the button can be clicked now.
    std::function<bool()> available;
  };
  const auto has_netlist = [this] { return board_->HasNetlist(); };
  const CommandKey command_keys[] = {
      {open_net_button_, QKeySequence(Qt::CTRL | Qt::Key_O), "Open NET", [] { return true; }},
      {recent_button_, QKeySequence(Qt::CTRL | Qt::Key_R), "Recent boards", [] { return true; }},
      {load_map_button_, QKeySequence(Qt::CTRL | Qt::Key_L), "Load MPF", has_netlist},
      {save_map_button_, QKeySequence(Qt::CTRL | Qt::Key_S), "Save MPF", has_netlist},
      {save_alt_button_, QKeySequence(Qt::CTRL | Qt::Key_E), "Save ALT", has_netlist},
      {apply_rules_button_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), "Apply rules",
       has_netlist},
      {save_rules_button_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "Save rules",
       has_netlist},
      {find_no_part_button_, QKeySequence(Qt::Key_F3), "Next NoPart",
       [this] { return searches_->CanFindNoPart(); }},
      {find_new_button_, QKeySequence(Qt::SHIFT | Qt::Key_F3), "Next New",
       [this] { return searches_->CanFindNew(); }},
  };
  for (const CommandKey& entry : command_keys) {
    entry.button->setToolTip(QStringLiteral("%1 (%2)").arg(
        QString::fromLatin1(entry.name), entry.key.toString(QKeySequence::NativeText)));
    // Always enabled, like the history's keys: a key of a button that cannot be clicked must still
    // stop here, or the grid would hand Ctrl+L to the key jump as a typed character.
    auto* action = new QAction(this);
    action->setShortcut(entry.key);
    connect(action, &QAction::triggered, this,
            [this, button = entry.button, available = entry.available] {
              if (!available()) return;
              // As the focus leaving the box for the button would. Storing it recounts, and may
              // leave a search with nothing to find.
              editor_->StoreEdit();
              if (available()) button->click();
            });
    addAction(action);
  }

  auto* edit_cell = new QAction(grid_);
  edit_cell->setShortcut(QKeySequence(Qt::Key_F2));
  edit_cell->setShortcutContext(Qt::WidgetShortcut);
  connect(edit_cell, &QAction::triggered, editor_, &PartEditor::EditCurrentCell);
  grid_->addAction(edit_cell);

  // Always enabled: with nothing to undo the keys must still stop here, or the grid would hand
  // Ctrl+Z to the key jump as a typed character.
  auto* undo = new QAction(this);
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  connect(undo, &QAction::triggered, this, [this] { ShowHistoryStep("Undo", board_->Undo()); });
  addAction(undo);
  auto* redo = new QAction(this);
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  connect(redo, &QAction::triggered, this, [this] { ShowHistoryStep("Redo", board_->Redo()); });
  addAction(redo);

  auto* clear_parts = new QAction(grid_);
  clear_parts->setShortcut(QKeySequence(Qt::Key_Delete));
  clear_parts->setShortcutContext(Qt::WidgetShortcut);
  connect(clear_parts, &QAction::triggered, editor_, &PartEditor::ClearSelectedParts);
  grid_->addAction(clear_parts);

  // The report of the last map merged, shown again, with the focus in it.
  auto* show_report = new QAction(this);
  show_report->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
  connect(show_report, &QAction::triggered, report_window_, &RevisionReportWindow::ShowWithFocus);
  addAction(show_report);

  // Escape in the table closes the report, as it does in the report itself.
  auto* close_report = new QAction(grid_);
  close_report->setShortcut(QKeySequence(Qt::Key_Escape));
  close_report->setShortcutContext(Qt::WidgetShortcut);
  connect(close_report, &QAction::triggered, report_window_, &QWidget::close);
  grid_->addAction(close_report);

  // The part library beside the table, and the focus between the two.
  auto* toggle_library = new QAction(this);
  toggle_library->setShortcut(QKeySequence(Qt::Key_F9));
  connect(toggle_library, &QAction::triggered, this, [this] {
    editor_->StoreEdit();
    const bool shown = !IsPartLibraryShown();
    ShowPartLibrary(shown);
    if (shown) {
      library_panel_->FocusList();
    } else {
      grid_->setFocus();
    }
  });
  addAction(toggle_library);
  auto* switch_focus = new QAction(this);
  switch_focus->setShortcut(QKeySequence(Qt::Key_F6));
  connect(switch_focus, &QAction::triggered, this, [this] {
    if (!IsPartLibraryShown()) return;
    editor_->StoreEdit();
    if (library_panel_->isAncestorOf(QApplication::focusWidget())) {
      grid_->setFocus();
    } else {
      library_panel_->FocusList();
    }
  });
  addAction(switch_focus);

  // Closing goes through the question about unsaved part names, as the title bar's button does.
  auto* quit = new QAction(this);
  QList<QKeySequence> quit_keys = QKeySequence::keyBindings(QKeySequence::Quit);
  if (!quit_keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q))) {
    quit_keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
  }
  quit->setShortcuts(quit_keys);
  connect(quit, &QAction::triggered, this, &QWidget::close);
  addAction(quit);
}
