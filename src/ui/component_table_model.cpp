/*
 * Answers Qt's item views from a table it only points to, shifting indexes past the title row and
 * number column. Cell and header text both go through CellText, which converts anew on each
 * request. A change in the table therefore reaches the views only once Refresh or RefreshRows
 * signals it.
 */
#include "ui/component_table_model.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// Stands in until the first SetTable, so that table_ is never null and is read unchecked.
const tavrino::ComponentTable& NoTable() {
  static const tavrino::ComponentTable empty;
  return empty;
}

}  // namespace

ComponentTableModel::ComponentTableModel(QObject* parent)
    : QAbstractTableModel(parent), table_(&NoTable()) {}

void ComponentTableModel::SetTable(const tavrino::ComponentTable& table, EncodingSource encoding) {
  beginResetModel();
  // Both change inside the reset, which makes views drop their indexes into the old table.
  table_ = &table;
  encoding_ = std::move(encoding);
  endResetModel();
}

tavrino::CellEncoding ComponentTableModel::Encoding() const {
  return encoding_ ? encoding_() : tavrino::CellEncoding::kCodePage;
}

QString ComponentTableModel::CellText(int col, int row) const {
  return ToScreenText(table_->Cell(col, row), Encoding());
}

void ComponentTableModel::Refresh() {
  beginResetModel();
  endResetModel();
}

void ComponentTableModel::RefreshRows(int first_row, int last_row) {
  // Clamped to the model's rows: of 10 table rows, 0 to 20 becomes 0 to 8, while the title row
  // alone gives last = -1 and no signal.
  const int first = std::max(0, first_row - kTitleRows);
  const int last = std::min(rowCount() - 1, last_row - kTitleRows);
  if (first > last) return;
  emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
}

int ComponentTableModel::rowCount(const QModelIndex& parent) const {
  // Cells have no children; the max keeps a table without a title row from giving -1.
  return parent.isValid() ? 0 : std::max(0, table_->RowCount() - kTitleRows);
}

int ComponentTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : tavrino::kColumnCount - kNumberCols;
}

QVariant ComponentTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  return CellText(index.column() + kNumberCols, index.row() + kTitleRows);
}

QVariant ComponentTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  // A header is read out as its words, without the blanks that place it in its cell.
  if (orientation == Qt::Horizontal) {
    if (section >= columnCount()) return {};
    return CellText(section + kNumberCols, 0).trimmed();
  }
  if (section >= rowCount()) return {};
  return CellText(tavrino::kNo, section + kTitleRows).trimmed();
}

Qt::ItemFlags ComponentTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The user names a row's part in its Part cell; the other cells come from the netlist.
  return index.column() + kNumberCols == tavrino::kPart ? flags | Qt::ItemIsEditable : flags;
}

}  // namespace ui
