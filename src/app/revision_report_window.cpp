#include "app/revision_report_window.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "app/board.h"
#include "app/file_access.h"
#include "app/file_dialogs.h"
#include "app/path_names.h"
#include "core/session/board_session.h"
#include "core/session/board_texts.h"
#include "ui/screen_placement.h"
#include "ui/text_codec.h"

// The report's lists as one list of lines: each list's title with its count, then its entries;
// the lists of the comparison with the earlier netlist only when there is one. An entry's text is
// made only when the view shows it, so that a map that names none of 100,000 components costs
// nothing more than one that names a few.
class RevisionEntries : public QAbstractListModel {
 public:
  RevisionEntries(const Board& board, QObject* parent)
      : QAbstractListModel(parent), board_(board) {}

  // The report changed as a whole.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  // The table changed under the report: whether a renumbered component is carried.
  void Refresh() {
    if (rowCount({}) > 0) emit dataChanged(index(0, 0), index(rowCount({}) - 1, 0));
  }

  int rowCount(const QModelIndex& parent) const override {
    if (parent.isValid()) return 0;
    int rows = 0;
    for (int list = 0; list < Lists(); ++list) rows += 1 + Size(list);
    return rows;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const Line line = LineAt(index.row());
    if (line.list < 0) return {};
    if (role == Qt::FontRole && line.entry < 0) {
      QFont font = qobject_cast<QWidget*>(QObject::parent())->font();
      font.setBold(true);
      return font;
    }
    // An entry longer than the window is cut on the screen; its tooltip shows it whole.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole &&
        (role != Qt::ToolTipRole || line.entry < 0)) {
      return {};
    }
    if (line.entry < 0) {
      static constexpr std::array<std::string_view, kLists> kTitles = {
          tavrino::kFootprintChangesTitle, tavrino::kNewComponentsTitle,
          tavrino::kGoneComponentsTitle,   tavrino::kUnreadLinesTitle,
          tavrino::kValueChangesTitle,     tavrino::kRenumberedTitle,
          tavrino::kAmbiguousTitle};
      return QString::fromLatin1(kTitles[line.list].data(), std::ssize(kTitles[line.list])) +
             QStringLiteral(": ") + QString::number(Size(line.list));
    }
    return QStringLiteral("  ") + ui::ToScreenText(Describe(line), board_.Encoding());
  }

  // The line of the first entry of any list; 0 (the first title) when every list is empty.
  int FirstEntry() const {
    int line = 0;
    for (int list = 0; list < Lists(); ++list) {
      if (Size(list) > 0) return line + 1;
      line += 1;
    }
    return 0;
  }

  // The table row an entry names: a footprint changed, a new component, a value changed, a
  // renumbered component (the first of them when it is ambiguous); 0 for any other line.
  int RowOf(int list_row) const {
    const Line line = LineAt(list_row);
    if (line.entry < 0) return 0;
    switch (line.list) {
      case kFootprintChanges:
        return Report().footprint_changes[line.entry].row;
      case kNewComponents:
        return Report().new_components[line.entry].row;
      case kValueChanges:
        return Comparison().value_changes[line.entry].row;
      case kRenumbered:
        return Comparison().renumbered[line.entry].row;
      case kAmbiguous:
        return Comparison().ambiguous[line.entry].rows.front();
      default:
        return 0;
    }
  }

 private:
  enum List {
    kFootprintChanges,
    kNewComponents,
    kGoneComponents,
    kUnreadLines,
    kValueChanges,
    kRenumbered,
    kAmbiguous,
    kLists
  };
  // A line of the list: which of the report's lists (-1: none), and which entry of it (-1: its
  // title).
  struct Line {
    int list = -1;
    int entry = -1;
  };

  // The board's last report and its comparison; empty ones while there is none.
  const tavrino::RevisionReport& Report() const {
    static const tavrino::RevisionReport kNone;
    return board_.LastReport() ? board_.LastReport()->report : kNone;
  }
  bool HasComparison() const {
    return board_.LastReport() && board_.LastReport()->comparison.has_value();
  }
  const tavrino::RevisionComparison& Comparison() const {
    static const tavrino::RevisionComparison kNone;
    return HasComparison() ? *board_.LastReport()->comparison : kNone;
  }
  int Lists() const { return HasComparison() ? kLists : kValueChanges; }

  int Size(int list) const {
    switch (list) {
      case kFootprintChanges:
        return static_cast<int>(Report().footprint_changes.size());
      case kNewComponents:
        return static_cast<int>(Report().new_components.size());
      case kGoneComponents:
        return static_cast<int>(Report().gone_components.size());
      case kUnreadLines:
        return static_cast<int>(Report().unread_lines.size());
      case kValueChanges:
        return static_cast<int>(Comparison().value_changes.size());
      case kRenumbered:
        return static_cast<int>(Comparison().renumbered.size());
      default:
        return static_cast<int>(Comparison().ambiguous.size());
    }
  }

  Line LineAt(int row) const {
    for (int list = 0; list < Lists(); ++list) {
      if (row <= Size(list)) return {list, row - 1};
      row -= 1 + Size(list);
    }
    return {};
  }

  std::string Describe(Line line) const {
    switch (line.list) {
      case kFootprintChanges:
        return tavrino::DescribeEntry(Report().footprint_changes[line.entry]);
      case kNewComponents:
        return tavrino::DescribeEntry(Report().new_components[line.entry]);
      case kGoneComponents:
        return tavrino::DescribeEntry(Report().gone_components[line.entry]);
      case kUnreadLines:
        return tavrino::DescribeEntry(Report().unread_lines[line.entry]);
      case kValueChanges:
        return tavrino::DescribeEntry(Comparison().value_changes[line.entry]);
      case kRenumbered: {
        const tavrino::Renumbering& renumbering = Comparison().renumbered[line.entry];
        return tavrino::DescribeEntry(renumbering, tavrino::IsCarried(board_.Table(), renumbering));
      }
      default:
        return tavrino::DescribeEntry(Comparison().ambiguous[line.entry]);
    }
  }

  const Board& board_;
};

namespace {

// Qt tells a screen reader that a window of a class it does not know is a mere filler; the
// report is a window of its own, beside the main one, which the reader names by its title as
// it does a dialog.
QAccessibleInterface* ReportAccessible(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(RevisionReportWindow::staticMetaObject.className())) {
    return nullptr;
  }
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
}

}  // namespace

RevisionReportWindow::RevisionReportWindow(const Board& board, FileDialogs& dialogs,
                                           QWidget* main_window, CellOnScreen current_cell)
    // A tool window of the main window's: it stays above it and goes with it, and has no
    // button of its own in the task bar.
    : QWidget(main_window, Qt::Tool),
      board_(board),
      dialogs_(dialogs),
      main_window_(main_window),
      current_cell_(std::move(current_cell)),
      files_(new QLabel(this)),
      counts_(new QLabel(this)),
      entries_(new QListView(this)),
      compare_button_(
          new QPushButton(QStringLiteral("Compare with an earlier netlist\u2026"), this)),
      carry_button_(new QPushButton(QStringLiteral("Carry renumbered parts"), this)),
      save_button_(new QPushButton(QStringLiteral("Save report\u2026"), this)),
      close_button_(new QPushButton(QStringLiteral("Close"), this)),
      model_(new RevisionEntries(board, this)) {
  static const bool accessible_as_dialog = (QAccessible::installFactory(ReportAccessible), true);
  Q_UNUSED(accessible_as_dialog);
  setWindowTitle(QStringLiteral("Revision report"));
  setAttribute(Qt::WA_QuitOnClose, false);
  // Shown by a merge, it leaves the focus in the table, where the designer goes on (Ctrl+Z undoes
  // the merge); ShowWithFocus() comes to the report.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  files_->setTextFormat(Qt::PlainText);
  files_->setWordWrap(true);
  counts_->setTextFormat(Qt::PlainText);
  counts_->setWordWrap(true);
  entries_->setModel(model_);
  entries_->setUniformItemSizes(true);
  entries_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  entries_->setAccessibleName(QStringLiteral("Revision report"));

  // The comparison's buttons above the window's own, so that the report stays narrow.
  auto* comparison_buttons = new QHBoxLayout;
  comparison_buttons->addStretch();
  comparison_buttons->addWidget(compare_button_);
  comparison_buttons->addWidget(carry_button_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save_button_);
  buttons->addWidget(close_button_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(files_);
  layout->addWidget(counts_);
  layout->addWidget(entries_, 1);
  layout->addLayout(comparison_buttons);
  layout->addLayout(buttons);
  resize(360, 420);

  // Return (or Enter) and a double-click activate an entry.
  connect(entries_, &QListView::activated, this,
          [this](const QModelIndex& index) { ChooseEntry(index.row()); });
  connect(save_button_, &QPushButton::clicked, this, &RevisionReportWindow::SaveReport);
  connect(compare_button_, &QPushButton::clicked, this, &RevisionReportWindow::CompareAsked);
  connect(carry_button_, &QPushButton::clicked, this, &RevisionReportWindow::CarryAsked);
  connect(&board_, &Board::RowsChanged, this, [this] {
    model_->Refresh();
    ShowButtons();
  });
  connect(&board_, &Board::ReportReady, this, &RevisionReportWindow::ShowReport);
  connect(&board_, &Board::NetlistOpened, this, &RevisionReportWindow::Clear);
  connect(close_button_, &QPushButton::clicked, this, &QWidget::close);
}

void RevisionReportWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

RevisionReportWindow::~RevisionReportWindow() = default;

void RevisionReportWindow::ShowReport() {
  model_->Reset();
  if (!HasReport()) {
    close();
    return;
  }
  const Board::MergeReport& merge = *board_.LastReport();
  QString files = FileNameOfPath(merge.map_path) + QStringLiteral(" merged into ") +
                  FileNameOfPath(merge.netlist_path);
  std::string counts = tavrino::DescribeCounts(merge.report);
  if (merge.comparison) {
    files += QStringLiteral(", compared with ") + FileNameOfPath(merge.earlier_path);
    counts.append("; ").append(tavrino::DescribeComparisonCounts(*merge.comparison));
  }
  files_->setText(files);
  counts_->setText(QString::fromLatin1(counts.data(), std::ssize(counts)));
  ShowButtons();
  entries_->scrollToTop();
  entries_->setCurrentIndex(model_->index(model_->FirstEntry(), 0));
  if (!placed_) PlaceBesideMainWindow();
  // A window that comes up is on top; one already up may lie under the main window.
  if (isVisible()) raise();
  show();
}

bool RevisionReportWindow::HasReport() const {
  if (!board_.LastReport()) return false;
  const Board::MergeReport& merge = *board_.LastReport();
  return !merge.report.FitsExactly() || (merge.comparison && !merge.comparison->IsEmpty());
}

void RevisionReportWindow::ShowButtons() {
  const Board::MergeReport* merge = board_.LastReport() ? &*board_.LastReport() : nullptr;
  compare_button_->setVisible(merge && !merge->comparison);
  carry_button_->setVisible(merge && merge->comparison && !merge->comparison->renumbered.empty());
  carry_button_->setEnabled(merge && merge->comparison &&
                            !tavrino::CarryRenumbered(board_.Table(), *merge->comparison).empty());
}

void RevisionReportWindow::ShowWithFocus() {
  if (!HasReport()) return;
  if (isVisible()) raise();
  show();
  activateWindow();
  entries_->setFocus();
}

void RevisionReportWindow::Clear() {
  close();
  model_->Reset();
}

bool RevisionReportWindow::SaveReport() {
  const auto path = dialogs_.AskReportSaveName();
  if (!path || !MayWriteOver(this, *path, board_.NetlistPath()) ||
      !MayReplace(this, *path, saved_path_)) {
    return false;
  }
  if (!board_.LastReport()) return false;
  const Board::MergeReport& merge = *board_.LastReport();
  const std::string netlist = ui::PathToBytes(merge.netlist_path);
  const std::string map = ui::PathToBytes(merge.map_path);
  const std::string text =
      merge.comparison
          ? tavrino::RevisionReportText(merge.report, netlist, map, *merge.comparison,
                                        ui::PathToBytes(merge.earlier_path), board_.Table())
          : tavrino::RevisionReportText(merge.report, netlist, map);
  if (!SaveOrReport(this, *path, text)) return false;
  saved_path_ = *path;
  return true;
}

void RevisionReportWindow::ChooseEntry(int list_row) {
  const int row = model_->RowOf(list_row);
  if (row <= 0) return;
  emit RowChosen(row);
  // The row chosen may have come to lie under the window, which then gives way.
  if (const QRect cell = current_cell_(); !cell.isEmpty() && frameGeometry().intersects(cell)) {
    PlaceBesideMainWindow();
  }
}

void RevisionReportWindow::PlaceBesideMainWindow() {
  placed_ = true;
  const QScreen* screen = main_window_->screen();
  const QRect main = main_window_->frameGeometry();
  const QRect room = screen ? screen->availableGeometry() : main;
  const QMargins frame = ui::FrameMarginsOf(this);
  // Narrower than this, the entries are cut too short to be read.
  constexpr int kLeastWidth = 240;
  const QRect placed = ui::PlaceBeside(size().grownBy(frame), main, room, current_cell_(),
                                       kLeastWidth + frame.left() + frame.right());
  resize(placed.size().shrunkBy(frame));
  move(placed.topLeft());
}
