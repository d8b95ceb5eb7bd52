/*
 * Presents the component grid to assistive technologies as a table of its data cells. A factory
 * hands Qt a table interface for a grid; that interface makes cell interfaces on demand, registers
 * them with Qt and remembers their ids by child index, while a cell asks the grid for its text,
 * rectangle and state. Rows and columns count from the first data cell here, so the fixed row and
 * column are added on the way to the grid and taken off on the way back. The notify functions send
 * events once a client is active; a table change event also makes the table interface drop its
 * cells.
 */
#include "ui/component_grid_accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/component_grid.h"

namespace ui {
namespace {

constexpr int kFixedRows = ComponentGrid::kFixedRows;
constexpr int kFixedCols = ComponentGrid::kFixedCols;

// A table without even a title row counts as 0 data rows, not -1, which keeps the child count and
// the range checks sound.
int TableRowCount(const ComponentGrid& grid) { return std::max(0, grid.RowCount() - kFixedRows); }
int TableColumnCount(const ComponentGrid& grid) { return grid.ColCount() - kFixedCols; }

// Children of the table are its cells, row by row.
int ChildIndex(const ComponentGrid& grid, int row, int column) {
  // With 5 data columns, row 2, column 3 is child 13; child() undoes this by division and
  // remainder. The column count is constant, so a place keeps its index when the number of rows
  // changes.
  return row * TableColumnCount(grid) + column;
}

// One cell of the table, made when a client asks for it. It keeps only its place and reads the
// grid each time, so it never shows stale text.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  GridCellAccessible(ComponentGrid* grid, int row, int column)
      : grid_(grid), row_(row), column_(column) {}

  // A client may hold a cell after the grid is destroyed or the table has shrunk, so both are
  // tested at each call. Only upper bounds are needed: cellAt() makes no cell with a negative
  // place.
  bool isValid() const override {
    return grid_ && row_ < TableRowCount(*grid_) && column_ < TableColumnCount(*grid_);
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    // Qt keeps one interface per object, so this is the same table interface that made the cell;
    // indexOfChild() relies on that when it compares pointers.
    return QAccessible::queryAccessibleInterface(grid_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Value)) return {};
    return grid_->CellText(GridColumn(), GridRow());
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect rect = grid_->CellRect(GridColumn(), GridRow());
    if (rect.isEmpty()) return {};
    // CellRect() is relative to the viewport, whose origin lies below the title row and right of
    // the No column; mapping from the grid itself would shift the cell by the headers.
    return QRect(grid_->viewport()->mapToGlobal(rect.topLeft()), rect.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.readOnly = true;
    state.focusable = true;
    state.selectable = true;
    state.selected = isSelected();
    state.focused = grid_->hasFocus() && IsCurrent();
    // A cell scrolled out of view stays a valid child with text; it is only marked invisible.
    state.invisible = grid_->CellRect(GridColumn(), GridRow()).isEmpty();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) {
      // The cast picks the right base subobject: Qt turns the void pointer straight back into this
      // interface type, and with two bases the addresses differ.
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
  }

  bool isSelected() const override {
    return isValid() && grid_->IsCellSelected(GridColumn(), GridRow());
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  int GridRow() const { return row_ + kFixedRows; }
  int GridColumn() const { return column_ + kFixedCols; }
  bool IsCurrent() const { return grid_->Row() == GridRow() && grid_->Col() == GridColumn(); }

  QPointer<ComponentGrid> grid_;
  int row_;
  int column_;
};

// The grid as a table.
class ComponentGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit ComponentGridAccessible(ComponentGrid* grid)
      : QAccessibleWidget(grid, QAccessible::Table) {}

  // The cells are registered with Qt and would outlive the table interface otherwise.
  // ForgetCells() uses only the stored ids, so the grid need not be intact here.
  ~ComponentGridAccessible() override { ForgetCells(); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  int childCount() const override { return rowCount() * columnCount(); }
  QAccessibleInterface* child(int index) const override {
    // The column test guards the division; an index past the last cell gives a row that cellAt()
    // refuses.
    if (index < 0 || columnCount() == 0) return nullptr;
    return cellAt(index / columnCount(), index % columnCount());
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    // A cell of another grid, or one whose grid is gone (its table is then null), is no child of
    // this table.
    if (!cell || cell->table() != this) return -1;
    return ChildIndex(*Grid(), cell->rowIndex(), cell->columnIndex());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint cell = Grid()->MouseToCell(Grid()->viewport()->mapFromGlobal(QPoint(x, y)));
    // MouseToCell() gives -1 for a point on no cell, so this one test refuses that as well as the
    // title row and the No column.
    if (cell.x() < kFixedCols || cell.y() < kFixedRows) return nullptr;
    return cellAt(cell.y() - kFixedRows, cell.x() - kFixedCols);
  }
  QAccessibleInterface* focusChild() const override {
    if (!Grid()->hasFocus()) return nullptr;
    return cellAt(Grid()->Row() - kFixedRows, Grid()->Col() - kFixedCols);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }

  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    const int index = ChildIndex(*Grid(), row, column);
    // An index not yet asked for yields id 0, for which Qt has no interface, so a new cell is
    // made. Otherwise the client gets the same object again for the same place.
    if (QAccessibleInterface* made = QAccessible::accessibleInterface(cell_ids_.value(index))) {
      return made;
    }
    auto* cell = new GridCellAccessible(Grid(), row, column);
    cell_ids_.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }

  int selectedCellCount() const override {
    int count = 0;
    ForEachSelectedCell([&count](int, int) { ++count; });
    return count;
  }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    ForEachSelectedCell([&](int row, int column) { cells.append(cellAt(row, column)); });
    return cells;
  }

  QString columnDescription(int column) const override {
    return Grid()->CellText(column + kFixedCols, 0).trimmed();
  }
  QString rowDescription(int row) const override {
    return Grid()->CellText(0, row + kFixedRows).trimmed();
  }
  int columnCount() const override { return TableColumnCount(*Grid()); }
  int rowCount() const override { return TableRowCount(*Grid()); }

  // Several selected rows are selected whole; columns never are.
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    // With one row selected the selection may be a rectangle covering part of it, so no row is
    // reported as selected; isRowSelected() follows the same rule.
    if (!Grid()->HasSeveralSelectedRows()) return rows;
    for (const int row : Grid()->SelectedRows()) rows.append(row - kFixedRows);
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override {
    return Grid()->HasSeveralSelectedRows() && Grid()->IsRowSelected(row + kFixedRows);
  }
  // Clients can read the selection but not change it: false reports the request as refused.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }

  // Cells read the grid live; only the ones made for the old table are let go.
  void modelChange(QAccessibleTableModelChangeEvent*) override { ForgetCells(); }

 private:
  ComponentGrid* Grid() const { return static_cast<ComponentGrid*>(widget()); }

  // Calls `visit(row, column)`, in table coordinates, for each cell shown selected, row by row.
  template <class Visit>
  void ForEachSelectedCell(Visit visit) const {
    if (rowCount() == 0) return;
    // SelectedRows() counts from the title row, hence the subtraction when visiting. The test of
    // each cell matters for a single row, where only some columns may be selected.
    for (const int row : Grid()->SelectedRows()) {
      for (int column = 0; column < columnCount(); ++column) {
        if (Grid()->IsCellSelected(column + kFixedCols, row)) visit(row - kFixedRows, column);
      }
    }
  }

  // Deletes the cells through Qt, which owns them; a pointer obtained from cellAt() must not be
  // used afterwards. The next request makes new cells.
  void ForgetCells() {
    for (const QAccessible::Id id : std::as_const(cell_ids_)) {
      QAccessible::deleteAccessibleInterface(id);
    }
    cell_ids_.clear();
  }

  // Cells asked for so far, by child index; Qt owns them once registered.
  mutable QHash<int, QAccessible::Id> cell_ids_;
};

QAccessibleInterface* MakeComponentGridAccessible(const QString& class_name, QObject* object) {
  // Qt offers the class name of the object and then those of its base classes, so a match proves
  // the cast below valid. Null leaves the object to other factories.
  if (class_name != QLatin1String(ComponentGrid::staticMetaObject.className())) return nullptr;
  return new ComponentGridAccessible(static_cast<ComponentGrid*>(object));
}

}  // namespace

void InstallComponentGridAccessibility() {
  // The static's initializer runs once, so repeated calls install the factory a single time.
  static const bool installed = [] {
    QAccessible::installFactory(MakeComponentGridAccessible);
    return true;
  }();
  (void)installed;
}

void NotifyCurrentCell(ComponentGrid* grid) {
  // Without data rows there is no child to name, and without the grid's focus the event would
  // announce a focus that is elsewhere.
  if (!QAccessible::isActive() || !grid->hasFocus() || TableRowCount(*grid) == 0) return;
  QAccessibleEvent event(grid, QAccessible::Focus);
  // The event names the cell by child index, which Qt resolves through child(): grid row 1, column
  // 1 is child 0.
  event.setChild(ChildIndex(*grid, grid->Row() - kFixedRows, grid->Col() - kFixedCols));
  QAccessible::updateAccessibility(&event);
}

void NotifySelection(ComponentGrid* grid) {
  if (!QAccessible::isActive()) return;
  // Carries no list of cells; a client reads the new selection back through the table interface.
  QAccessibleEvent event(grid, QAccessible::SelectionWithin);
  QAccessible::updateAccessibility(&event);
}

void NotifyTableReset(ComponentGrid* grid) {
  if (!QAccessible::isActive()) return;
  QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&event);
}

// Takes grid rows, both ends included: rows 3 to 5 are sent as 2 to 4, across all data columns.
void NotifyRowsChanged(ComponentGrid* grid, int first_row, int last_row) {
  if (!QAccessible::isActive()) return;
  QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::DataChanged);
  event.setFirstRow(first_row - kFixedRows);
  event.setLastRow(last_row - kFixedRows);
  event.setFirstColumn(0);
  event.setLastColumn(tavrino::kColumnCount - 1 - kFixedCols);
  QAccessible::updateAccessibility(&event);
}

}  // namespace ui
