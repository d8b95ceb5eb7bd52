#include "ui/component_grid.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ui/component_grid_cells.h"

namespace ui {

ComponentGrid::ComponentGrid(QWidget* parent)
    : QTableView(parent), model_(new ComponentTableModel(this)) {
  col_widths_.fill(64);
  setAccessibleName(QStringLiteral("Components"));
  setHorizontalHeader(new GridHeader(Qt::Horizontal, *this));
  setVerticalHeader(new GridHeader(Qt::Vertical, *this));
  verticalHeader()->setDefaultSectionSize(RowPitch());
  delegate_ = new GridCellDelegate(*this);
  setItemDelegate(delegate_);
  setModel(model_);
  // The grid lines are part of each cell's drawing (GridCellDelegate).
  setShowGrid(false);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setAutoScroll(false);
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The wheel takes the focus too, like a click: an edit box laid over a cell loses it, and ends
  // its edit, before the rows move away from under it.
  setFocusPolicy(Qt::WheelFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  // Moves without a button show the resize cursor over a column border.
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->viewport()->setMouseTracking(true);
    header->viewport()->installEventFilter(this);
  }
  // The corner is the No column's title: drawn as one, and no button that selects everything.
  corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (corner_) {
    disconnect(corner_, nullptr, this, nullptr);
    corner_->setFocusPolicy(Qt::NoFocus);
    corner_->setMouseTracking(true);
    corner_->installEventFilter(this);
  }
  ApplyColumnWidths();
  SyncSelection();
  collapse_timer_ = new QTimer(this);
  collapse_timer_->setSingleShot(true);
  connect(collapse_timer_, &QTimer::timeout, this, [this] {
    if (collapse_to_.x() >= 0) MoveCurrent(collapse_to_);
    collapse_to_ = QPoint(-1, -1);
  });
}

void ComponentGrid::Refresh() {
  // Another table, or rows come or gone: what was picked named other components.
  if (!picked_.empty() && std::ssize(picked_) != RowCount()) ClearPicked();
  const int last_row = std::max(kFixedRows, RowCount() - 1);
  current_.setY(std::clamp(current_.y(), kFixedRows, last_row));
  anchor_.setY(std::clamp(anchor_.y(), kFixedRows, last_row));
  const int top = verticalScrollBar()->value();
  model_->Refresh();
  // The view tells an assistive technology of the reset only while one listens; one that comes
  // later must not be handed the cells of the table before.
  if (!QAccessible::isActive()) {
    if (QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
        table && table->tableInterface()) {
      QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
      table->tableInterface()->modelChange(&reset);
    }
  }
  verticalScrollBar()->setValue(top);
  SyncSelection();
  emit CurrentCellChanged();
}

void ComponentGrid::RefreshRows(int first_row, int last_row) {
  model_->RefreshRows(first_row, last_row);
}

void ComponentGrid::SetTable(const tavrino::ComponentTable& table, EncodingSource encoding) {
  model_->SetTable(table, std::move(encoding));
  Refresh();
}

tavrino::CellEncoding ComponentGrid::Encoding() const { return model_->Encoding(); }

QString ComponentGrid::CellText(int col, int row) const { return model_->CellText(col, row); }

void ComponentGrid::SetDefaultRowHeight(int height) {
  row_height_ = height;
  verticalHeader()->setDefaultSectionSize(RowPitch());
  ApplyColumnWidths();
}

void ComponentGrid::SetColWidth(int col, int width) {
  if (col_widths_[col] == width) return;
  col_widths_[col] = width;
  ApplyColumnWidths();
  emit LayoutChanged();
}

void ComponentGrid::SetStretchCol(int col) {
  if (stretch_col_ == col) return;
  stretch_col_ = col;
  ApplyColumnWidths();
  emit LayoutChanged();
}

int ComponentGrid::ShownColWidth(int col) const {
  if (col != stretch_col_) return col_widths_[col];
  // The room is that of the viewport and the No column beside it.
  int used = 0;
  for (int c = 0; c < ColCount(); ++c) used += col_widths_[c] + GridLineWidth();
  const int room = viewport()->width() + verticalHeader()->width();
  return col_widths_[col] + std::max(0, room - used);
}

void ComponentGrid::ApplyColumnWidths() {
  QHeaderView* numbers = verticalHeader();
  QHeaderView* titles = horizontalHeader();
  if (numbers->width() != ShownColWidth(0) + GridLineWidth() || titles->height() != RowPitch()) {
    numbers->setFixedWidth(ShownColWidth(0) + GridLineWidth());
    titles->setFixedHeight(RowPitch());
    updateGeometries();
  }
  for (int col = kFixedCols; col < ColCount(); ++col) {
    const int size = ShownColWidth(col) + GridLineWidth();
    if (titles->sectionSize(col - kFixedCols) != size)
      titles->resizeSection(col - kFixedCols, size);
  }
  if (corner_) corner_->update();
  updateEditorGeometries();
}

void ComponentGrid::updateGeometries() {
  QTableView::updateGeometries();
  // The view would scroll sideways to a cell beyond the right edge; this grid never does.
  horizontalScrollBar()->setRange(0, 0);
  // The last rows scroll up as far as the rows that wholly fit below the title row.
  const int visible = VisibleRowCount();
  verticalScrollBar()->setRange(0, std::max(0, RowCount() - kFixedRows - visible));
  verticalScrollBar()->setPageStep(visible);
}

void ComponentGrid::scrollTo(const QModelIndex& index, ScrollHint) {
  if (index.isValid()) ScrollToRow(index.row() + kFixedRows);
}

void ComponentGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // The editor lies over the viewport, not in it: it moves with its cell here.
  updateEditorGeometries();
}

bool ComponentGrid::OpenEditor(int col, int row, QWidget* editor) {
  delegate_->SetEditorToOpen(editor);
  const bool opened = edit(IndexOf(QPoint(col, row)), AllEditTriggers, nullptr);
  delegate_->SetEditorToOpen(nullptr);
  return opened;
}

void ComponentGrid::CloseEditor(QWidget* editor) {
  if (state() == EditingState) closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QRect ComponentGrid::visualRect(const QModelIndex& index) const {
  const QRect section = QTableView::visualRect(index);
  if (section.isEmpty()) return section;
  return section.adjusted(0, 0, -GridLineWidth(), -GridLineWidth());
}

QModelIndex ComponentGrid::IndexOf(QPoint cell) const {
  return model_->index(cell.y() - kFixedRows, cell.x() - kFixedCols);
}

void ComponentGrid::SetCol(int col) {
  // Setting the column that is already current leaves a wider selection alone, where MoveCurrent
  // would collapse it. SetRow does the same.
  if (col == Col()) return;
  MoveCurrent(QPoint(col, Row()));
}

void ComponentGrid::SetRow(int row) {
  if (row == Row()) return;
  MoveCurrent(QPoint(Col(), row));
}

QRect ComponentGrid::Selection() const {
  // Not QRect(current_, anchor_).normalized(): that gives a rectangle of one row or column less
  // when the anchor lies above or left of the current cell.
  return QRect(QPoint(std::min(current_.x(), anchor_.x()), std::min(current_.y(), anchor_.y())),
               QPoint(std::max(current_.x(), anchor_.x()), std::max(current_.y(), anchor_.y())));
}

bool ComponentGrid::InRange(int row) const {
  return range_selected_ && row >= std::min(current_.y(), anchor_.y()) &&
         row <= std::max(current_.y(), anchor_.y());
}

bool ComponentGrid::IsRowSelected(int row) const {
  if (row < kFixedRows || row >= RowCount()) return false;
  // The count is tested first because picked_ may be empty, and indexing it by row would then run
  // past its end.
  return InRange(row) || (picked_count_ > 0 && picked_[row]);
}

// Two picks, or a range of two rows, settle the answer without counting. One pick and a one-row
// range make two rows only when they differ: a pick on row 5 with the range on 7 is several, with
// the range on 5 it is one.
bool ComponentGrid::HasSeveralSelectedRows() const {
  const int range = range_selected_ ? std::abs(anchor_.y() - current_.y()) + 1 : 0;
  if (range >= 2 || picked_count_ >= 2) return true;
  return picked_count_ == 1 && range == 1 && !picked_[current_.y()];
}

int ComponentGrid::SelectedRowCount() const {
  if (!HasSeveralSelectedRows()) return range_selected_ || picked_count_ > 0 ? 1 : 0;
  int count = picked_count_;
  if (range_selected_) {
    for (int row = Selection().top(); row <= Selection().bottom(); ++row) {
      // A range row counts only when it is not picked too: picks on 2 and 5 with a range from 4 to
      // 6 give 2 + 2 = 4. The first test keeps an empty picked_ from being indexed.
      count += picked_count_ == 0 || !picked_[row];
    }
  }
  return count;
}

std::vector<int> ComponentGrid::SelectedRows() const {
  std::vector<int> rows;
  // Without picks the range is the whole answer, and a long table need not be scanned.
  if (picked_count_ == 0 && range_selected_) {
    for (int row = Selection().top(); row <= Selection().bottom(); ++row) rows.push_back(row);
    return rows;
  }
  for (int row = kFixedRows; row < RowCount(); ++row) {
    if (IsRowSelected(row)) rows.push_back(row);
  }
  return rows;
}

bool ComponentGrid::IsCellSelected(int col, int row) const {
  if (col < kFixedCols || row < kFixedRows) return false;
  if (HasSeveralSelectedRows() || !range_selected_) return IsRowSelected(row);
  return Selection().contains(QPoint(col, row));
}

void ComponentGrid::SelectAllRows() {
  picked_.assign(static_cast<size_t>(RowCount()), 1);
  for (int row = 0; row < kFixedRows && row < RowCount(); ++row) picked_[row] = 0;
  picked_count_ = std::max(0, RowCount() - kFixedRows);
  SyncSelection();
}

void ComponentGrid::ClearPicked() {
  // Both are tested because flags can remain with a count of zero, after Ctrl+click took the last
  // picked row away.
  if (picked_count_ == 0 && picked_.empty()) return;
  picked_.clear();
  picked_count_ = 0;
}

// Sizes picked_ to the table first, so callers can index it by table row afterwards. Rows flagged
// already are not counted twice. The range is switched off last, since its rows must still be read
// from current_ and anchor_.
void ComponentGrid::KeepSelectionAsPicked() {
  if (std::ssize(picked_) != RowCount()) {
    picked_.assign(static_cast<size_t>(RowCount()), 0);
    picked_count_ = 0;
  }
  if (range_selected_) {
    for (int row = Selection().top(); row <= Selection().bottom(); ++row) {
      if (row >= kFixedRows && !picked_[row]) {
        picked_[row] = 1;
        ++picked_count_;
      }
    }
  }
  range_selected_ = false;
}

void ComponentGrid::PickRow(QPoint cell) {
  KeepSelectionAsPicked();
  char& picked = picked_[cell.y()];
  picked = !picked;
  picked_count_ += picked ? 1 : -1;
  current_ = cell;
  anchor_ = cell;
  ScrollToRow(cell.y());
  SyncSelection();
  emit CurrentCellChanged();
}

int ComponentGrid::TopRow() const { return verticalScrollBar()->value() + kFixedRows; }

int ComponentGrid::VisibleRowCount() const {
  return std::max(1, viewport()->height() / RowPitch());
}

int ComponentGrid::ColLeft(int col) const {
  int left = -(ShownColWidth(0) + GridLineWidth());
  for (int c = 0; c < col; ++c) left += ShownColWidth(c) + GridLineWidth();
  return left;
}

int ComponentGrid::ColBorderAt(QPoint client_pos) const {
  if (client_pos.y() < ClientTop() || client_pos.y() >= 0) return -1;
  // The border of a column is the grid line along its right edge.
  int line = ClientLeft() - GridLineWidth();
  for (int col = 0; col < ColCount(); ++col) {
    line += ShownColWidth(col) + GridLineWidth();
    if (std::abs(client_pos.x() - line) <= kBorderGrip) return col;
  }
  return -1;
}

QPoint ComponentGrid::MouseToCell(QPoint client_pos) const {
  if (client_pos.x() < ClientLeft() || client_pos.y() < ClientTop()) return QPoint(-1, -1);
  int col = -1;
  for (int c = 0, left = ClientLeft(); c < ColCount(); ++c) {
    left += ShownColWidth(c) + GridLineWidth();
    if (client_pos.x() < left) {
      col = c;
      break;
    }
  }
  const int row = client_pos.y() < 0 ? 0 : client_pos.y() / RowPitch() + TopRow();
  if (col < 0 || row >= RowCount()) return QPoint(-1, -1);
  return QPoint(col, row);
}

QPoint ComponentGrid::ToClient(const QWidget* widget, QPoint pos) const {
  return viewport()->mapFromGlobal(widget->mapToGlobal(pos));
}

QPoint ComponentGrid::CellAt(const QWidget* widget, QPoint pos) const {
  const QPoint client_pos = ToClient(widget, pos);
  const QRect client(QPoint(ClientLeft(), ClientTop()), viewport()->rect().bottomRight());
  if (!client.contains(client_pos)) return QPoint(-1, -1);
  return MouseToCell(client_pos);
}

QRect ComponentGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return QRect();
  int top = ClientTop();
  if (row >= kFixedRows) {
    if (row < TopRow()) return QRect();
    top = (row - TopRow()) * RowPitch();
  }
  const int left = ColLeft(col);
  if (top >= viewport()->height() || left >= viewport()->width()) return QRect();
  return QRect(left, top, ShownColWidth(col), row_height_);
}

QRect ComponentGrid::EditorRect(int col, int row) const {
  // The row's place from its first cell, which is always in view when the row is.
  const QRect row_start = CellRect(0, row);
  if (row_start.isEmpty()) return QRect();
  const int cell_left = ColLeft(col);
  const int room = viewport()->width() - (cell_left - 1);
  // A cell 100 wide at x 130 asks for 103 from x 129. In a viewport of 220 the room is 91, and the
  // box ends at the edge. In one of 190 the room is 61, the minimum of 74 wins, and `left` moves
  // back to 116.
  const int width = std::max(kMinEditorWidth, std::min(ShownColWidth(col) + 3, room));
  // A cell pushed past the right edge by wide columns before it gets its box at the edge.
  const int left = std::min(cell_left - 1, viewport()->width() - width);
  const QPoint corner(left, row_start.top() - 1);
  // Two steps: from the viewport to the grid, then from the grid to its parent.
  return QRect(mapToParent(viewport()->mapToParent(corner)), QSize(width, row_height_));
}

QString ComponentGrid::StartOfCellText(int col, int row, int width) const {
  // Cells this short cost nothing worth saving.
  constexpr size_t kShortCell = 256;
  const std::string_view cell = Cell(col, row);
  const QFontMetrics metrics = fontMetrics();
  // The slice doubles, 256, 512, 1024 bytes, until its text is wide enough. A cell of up to 256
  // bytes skips the loop and is converted whole.
  for (size_t bytes = kShortCell; bytes < cell.size(); bytes *= 2) {
    QString start = ToScreenText(cell.substr(0, bytes), Encoding());
    // Twice the room: whatever the cut does to the last characters (one split in two, letters
    // shaped without those that follow) lies far beyond what is seen.
    if (metrics.horizontalAdvance(start) > 2 * width) return start;
  }
  return ToScreenText(cell, Encoding());
}

QString ComponentGrid::ToolTipAt(QPoint client_pos) const {
  const QPoint cell = MouseToCell(client_pos);
  if (cell.x() < 0) return toolTip();
  const QRect client(QPoint(ClientLeft(), ClientTop()), viewport()->rect().bottomRight());
  const QRect shown = TextRect(CellRect(cell.x(), cell.y())).intersected(client);
  // A tooltip shows one line, at most as wide as the screen.
  const int room = std::max(shown.width(), screen() ? screen()->geometry().width() : 0);
  const QString text = StartOfCellText(cell.x(), cell.y(), room);
  const bool cut = fontMetrics().horizontalAdvance(text) > shown.width();
  const QString note = row_notes_ && cell.y() >= kFixedRows ? row_notes_(cell.y()) : QString();
  if (note.isEmpty()) return cut ? text : toolTip();
  return cut ? text + QLatin1Char('\n') + note : note;
}

// Lets callers step past an edge, as the key handler does: row 0 becomes row 1, and a page beyond
// the end becomes the last row.
QPoint ComponentGrid::ClampToData(QPoint cell) const {
  return QPoint(std::clamp(cell.x(), kFixedCols, ColCount() - 1),
                std::clamp(cell.y(), kFixedRows, std::max(kFixedRows, RowCount() - 1)));
}

void ComponentGrid::MoveCurrent(QPoint cell) {
  cell = ClampToData(cell);
  ClearPicked();
  range_selected_ = true;
  current_ = cell;
  anchor_ = cell;
  ScrollToRow(cell.y());
  SyncSelection();
  emit CurrentCellChanged();
}

void ComponentGrid::MoveAnchor(QPoint cell) {
  cell = ClampToData(cell);
  range_selected_ = true;
  anchor_ = cell;
  ScrollToRow(cell.y());
  SyncSelection();
}

void ComponentGrid::ExtendSelection(QPoint cell) {
  cell = ClampToData(cell);
  range_selected_ = true;
  current_ = cell;
  ScrollToRow(cell.y());
  SyncSelection();
  emit CurrentCellChanged();
}

void ComponentGrid::MoveCurrentKeepingSelection(QPoint cell) {
  cell = ClampToData(cell);
  KeepSelectionAsPicked();
  current_ = cell;
  anchor_ = cell;
  ScrollToRow(cell.y());
  SyncSelection();
  emit CurrentCellChanged();
}

void ComponentGrid::ScrollToRow(int row) {
  if (row < TopRow()) {
    verticalScrollBar()->setValue(row - kFixedRows);
  } else if (row >= TopRow() + VisibleRowCount()) {
    verticalScrollBar()->setValue(row - VisibleRowCount() + 1 - kFixedRows);
  }
}

void ComponentGrid::ShowRowInContext(int row) {
  if (row < kFixedRows || row >= RowCount()) return;
  const int visible = VisibleRowCount();
  if (row < TopRow() || row >= TopRow() + visible) {
    verticalScrollBar()->setValue(row - (visible - 1) / 2 - kFixedRows);
    return;
  }
  // A row in view keeps its place, unless it stands so low that the rows after it are hidden.
  const int last_wanted = std::min(row + kRowsBelowInContext, RowCount() - 1);
  if (last_wanted >= TopRow() + visible) {
    verticalScrollBar()->setValue(std::min(row, last_wanted - visible + 1) - kFixedRows);
  }
}

void ComponentGrid::PressAt(QPoint client_pos, Qt::KeyboardModifiers modifiers) {
  const QPoint cell = MouseToCell(client_pos);
  if (cell.x() < kFixedCols || cell.y() < kFixedRows) return;
  // A collapse still waiting from an earlier press would otherwise undo the selection this one
  // makes.
  collapse_to_ = QPoint(-1, -1);
  collapse_timer_->stop();
  if (modifiers & Qt::ShiftModifier) {
    MoveAnchor(cell);
  } else if (modifiers & Qt::ControlModifier) {
    // Returns before selecting_ is set, so moving the mouse after a Ctrl+press does not select a
    // range.
    PickRow(cell);
    return;
  } else if (HasSeveralSelectedRows() && IsRowSelected(cell.y())) {
    // A selection of several rows stays while a double-click on one of them may follow.
    MoveCurrentKeepingSelection(cell);
    // Only remembered here: the release starts the timer, and a drag to another cell collapses at
    // once.
    collapse_to_ = cell;
  } else {
    MoveCurrent(cell);
  }
  selecting_ = true;
}

bool ComponentGrid::StartColDrag(QPoint client_pos) {
  const int col = ColBorderAt(client_pos);
  if (col < 0) return false;
  // Own and shown width are both kept because they differ for a stretched column.
  col_drag_ = {col, client_pos.x(), col_widths_[col], ShownColWidth(col)};
  selecting_ = false;
  return true;
}

void ComponentGrid::DragColTo(int x) {
  // Measured from the press, not from the last move, so a drag that went below the minimum and
  // comes back still matches the pointer. For a column with an own width of 64 shown at 200, +10
  // sets 210, -20 sets 64 and -150 sets 50.
  const int delta = x - col_drag_.start_x;
  const int wanted = col_drag_.start_shown + delta;
  // A stretched column widens from the width it shows; narrowed, it gives up at most its own
  // width, and the stretch goes on filling the room.
  const int width = delta >= 0 ? wanted : std::min(col_drag_.start_width, wanted);
  SetColWidth(col_drag_.col, std::max(kMinColWidth, width));
}

void ComponentGrid::SyncSelection() {
  QItemSelectionModel* selection = selectionModel();
  if (!selection || model_->rowCount() == 0) return;
  const int last_col = model_->columnCount() - 1;
  QItemSelection cells;
  auto add_rows = [&](int first, int last) {
    cells.append(QItemSelectionRange(model_->index(first - kFixedRows, 0),
                                     model_->index(last - kFixedRows, last_col)));
  };
  if (HasSeveralSelectedRows() || !range_selected_) {
    // Whole rows, in runs of neighbours.
    if (picked_count_ == 0) {
      add_rows(Selection().top(), Selection().bottom());
    } else {
      int run_start = -1;
      for (int row = kFixedRows; row <= RowCount(); ++row) {
        const bool in = row < RowCount() && IsRowSelected(row);
        if (in && run_start < 0) run_start = row;
        if (!in && run_start >= 0) {
          add_rows(run_start, row - 1);
          run_start = -1;
        }
      }
    }
  } else {
    const QRect range = Selection();
    cells.append(QItemSelectionRange(IndexOf(range.topLeft()), IndexOf(range.bottomRight())));
  }
  selection->select(cells, QItemSelectionModel::ClearAndSelect);
  SyncCurrentIndex();
}

void ComponentGrid::SyncCurrentIndex() {
  // The view's current index is the focused cell an assistive technology is told of, and asks
  // for: there is none while the focus is elsewhere. Set, the view tells of it.
  // While its editor is open, the cell stays current: the view ends an edit whose cell stops
  // being it.
  const QModelIndex current =
      hasFocus() || state() == EditingState ? IndexOf(current_) : QModelIndex();
  if (selectionModel() && selectionModel()->currentIndex() != current) {
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  }
}

void ComponentGrid::ShowBorderCursor(QWidget* widget, bool on) {
  if (widget->testAttribute(Qt::WA_SetCursor) == on) return;
  if (on) {
    widget->setCursor(Qt::SplitHCursor);
  } else {
    widget->unsetCursor();
  }
}

void ComponentGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Borders can be taken in the title row only, so trying them first costs the data cells no
  // press.
  if (StartColDrag(event->position().toPoint())) return;
  PressAt(event->position().toPoint(), event->modifiers());
}

void ComponentGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  col_drag_.col = -1;
  if (collapse_to_.x() >= 0) collapse_timer_->start(QApplication::doubleClickInterval());
}

void ComponentGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const bool left_down = event->buttons() & Qt::LeftButton;
  if (col_drag_.col >= 0) {
    if (left_down) {
      DragColTo(pos.x());
      return;
    }
    col_drag_.col = -1;
  }
  if (!selecting_ || !left_down) {
    selecting_ = false;
    return;
  }
  const QPoint cell = MouseToCell(pos);
  if (cell.x() >= kFixedCols && cell.y() >= kFixedRows && cell != anchor_) {
    // A drag from a row of a selection starts a new one there.
    if (collapse_to_.x() >= 0) {
      MoveCurrent(collapse_to_);
      collapse_to_ = QPoint(-1, -1);
    }
    MoveAnchor(cell);
  }
}

void ComponentGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  // The second press of a quick double drag of a border.
  if (StartColDrag(pos)) return;
  // Qt delivers this event in place of the second press, so the press has to be handled here as
  // well.
  PressAt(pos, event->modifiers());
  selecting_ = false;
  // The selection the double-click was on is the one it acts on: it does not collapse.
  collapse_to_ = QPoint(-1, -1);
  collapse_timer_->stop();
  const QPoint cell = MouseToCell(pos);
  if (cell.x() >= 0) emit CellDoubleClicked(cell.x(), cell.y());
}

bool ComponentGrid::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || (watched != corner_ && watched != horizontalHeader()->viewport() &&
                  watched != verticalHeader()->viewport())) {
    return QTableView::eventFilter(watched, event);
  }
  if (event->type() == QEvent::Paint && watched == corner_) {
    QPainter painter(corner_);
    const QRect corner = corner_->rect();
    // Where the grid lines meet in its corner, neither cell beside it reaches: the base colour.
    painter.fillRect(corner, palette().color(QPalette::Base));
    DrawGridCell(painter, *this, corner, CellText(tavrino::kNo, 0), {.fixed = true});
    // The edges of the cells beside it are lines on the border, which on a scaled screen fall
    // partly on this side of it.
    const QRect title(corner.topRight() + QPoint(1, 0), QSize(ShownColWidth(1) + 1, RowPitch()));
    DrawGridCell(painter, *this, title, QString(), {.fixed = true});
    if (TopRow() < RowCount()) {
      const QRect number(corner.bottomLeft() + QPoint(0, 1), corner.size());
      DrawGridCell(painter, *this, number, QString(), {.fixed = true});
    }
    if (const QRect focused = FocusedSection(); !focused.isEmpty()) {
      DrawFocusFrame(painter, *this, focused.translated(corner.bottomRight() + QPoint(1, 1)));
    }
    return true;
  }
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    return ShowToolTip(widget, *help, ToClient(widget, help->pos()));
  }
  return HeaderMouseEvent(widget, event);
}

bool ComponentGrid::HeaderMouseEvent(QWidget* widget, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      break;
    default:
      return false;
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint pos = ToClient(widget, mouse->position().toPoint());
  const bool left_down = mouse->buttons() & Qt::LeftButton;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::LeftButton && !StartColDrag(pos)) {
        PressAt(pos, mouse->modifiers());
      }
      break;
    case QEvent::MouseButtonDblClick:
      if (mouse->button() == Qt::LeftButton && !StartColDrag(pos)) {
        const QPoint cell = MouseToCell(pos);
        if (cell.x() >= 0) emit CellDoubleClicked(cell.x(), cell.y());
      }
      break;
    case QEvent::MouseButtonRelease:
      if (mouse->button() == Qt::LeftButton) col_drag_.col = -1;
      break;
    default:
      if (col_drag_.col >= 0 && left_down) {
        DragColTo(pos.x());
      } else {
        if (!left_down) col_drag_.col = -1;
        ShowBorderCursor(widget, ColBorderAt(pos) >= 0);
      }
      break;
  }
  return true;
}

void ComponentGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAllRows();
    return;
  }
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // Ctrl+Space adds the current row to the selection or takes it away, as a Ctrl+click does;
  // Ctrl+Up and Ctrl+Down move to another row without losing the selection.
  if (ctrl && !extend && event->key() == Qt::Key_Space) {
    PickRow(current_);
    return;
  }
  if (ctrl && !extend && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    MoveCurrentKeepingSelection(current_ + QPoint(0, event->key() == Qt::Key_Up ? -1 : 1));
    return;
  }
  QPoint target = current_;
  switch (event->key()) {
    case Qt::Key_Up:
      target.ry() -= 1;
      break;
    case Qt::Key_Down:
      target.ry() += 1;
      break;
    case Qt::Key_Left:
      target.rx() -= 1;
      break;
    case Qt::Key_Right:
      target.rx() += 1;
      break;
    case Qt::Key_PageUp:
      target.ry() -= VisibleRowCount();
      break;
    case Qt::Key_PageDown:
      target.ry() += VisibleRowCount();
      break;
    case Qt::Key_Home:
      if (ctrl)
        target.setY(kFixedRows);
      else
        target.setX(kFixedCols);
      break;
    case Qt::Key_End:
      if (ctrl)
        target.setY(RowCount() - 1);
      else
        target.setX(ColCount() - 1);
      break;
    default:
      keyboardSearch(event->text());
      return;
  }
  if (extend) {
    ExtendSelection(target);
  } else {
    MoveCurrent(target);
  }
}

// The letter jump is the window's: a typed character is only reported.
void ComponentGrid::keyboardSearch(const QString& search) {
  for (QChar c : search) emit CharacterTyped(c);
}

// Called for the grid's resizes and for its viewport's (which the scroll bar's coming and going
// resizes on its own).
void ComponentGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  ApplyColumnWidths();
  emit LayoutChanged();
}

bool ComponentGrid::ShowToolTip(QWidget* widget, const QHelpEvent& help, QPoint client_pos) {
  const QString text = ToolTipAt(client_pos);
  if (text.isEmpty()) {
    QToolTip::hideText();
    return true;
  }
  // A cell's text is shown for that cell: moved off it, the tip makes way for the next one's. The
  // hint stays up from cell to cell.
  const QPoint cell = MouseToCell(client_pos);
  QRect area;
  if (text != toolTip()) {
    const QRect rect = CellRect(cell.x(), cell.y());
    area = QRect(widget->mapFromGlobal(viewport()->mapToGlobal(rect.topLeft())), rect.size());
  }
  // A cell is plain text, even one that looks like markup.
  const QString shown =
      Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
  QToolTip::showText(help.globalPos(), shown, widget, area);
  return true;
}

bool ComponentGrid::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  return ShowToolTip(viewport(), *help, help->pos());
}

QRect ComponentGrid::FocusedSection() const {
  const QModelIndex current = currentIndex();
  if (!hasFocus() || !current.isValid()) return QRect();
  return QTableView::visualRect(current);
}

void ComponentGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const QRect focused = FocusedSection();
  if (focused.isEmpty()) return;
  QPainter painter(viewport());
  DrawFocusFrame(painter, *this, focused);
}

void ComponentGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // The view draws a cell again within the cell; the frame reaches a pixel beyond it.
  for (const QModelIndex& index : {previous, current}) {
    if (index.isValid()) viewport()->update(QTableView::visualRect(index).adjusted(-1, -1, 1, 1));
  }
  // The headers draw the sections of the current cell's row and column again; on a scaled screen
  // the bevel of the section after one reaches a pixel into it, which only drawing both keeps.
  UpdateHeaders();
}

void ComponentGrid::focusInEvent(QFocusEvent* event) {
  const QModelIndex before = currentIndex();
  QTableView::focusInEvent(event);
  SyncCurrentIndex();
  UpdateHeaders();
  // The view tells of its current cell as it is set; one kept while its editor had the focus is
  // told of here, or the focus would be heard on the table alone.
  if (before.isValid() && currentIndex() == before) TellFocusedCell();
}

void ComponentGrid::TellFocusedCell() {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
  if (!table || !table->tableInterface()) return;
  QAccessibleInterface* cell =
      table->tableInterface()->cellAt(currentIndex().row(), currentIndex().column());
  if (!cell) return;
  QAccessibleEvent focus(this, QAccessible::Focus);
  focus.setChild(table->indexOfChild(cell));
  QAccessible::updateAccessibility(&focus);
}

void ComponentGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  SyncCurrentIndex();
  viewport()->update();
  UpdateHeaders();
}

void ComponentGrid::UpdateHeaders() {
  // They and the corner show the focus frame's edge of a cell beside them.
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
  if (corner_) corner_->update();
}

}  // namespace ui
