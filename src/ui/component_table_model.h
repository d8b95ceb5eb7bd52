#pragma once

#include <QAbstractTableModel>

#include "core/table/component_table.h"
#include "ui/text_codec.h"

namespace ui {

// A component table as Qt's item views read it, without an item per cell: model row r is the
// table's row r + 1 and model column c its column c + 1; the table's title row gives the column
// headers and its No column the row headers. Cells are read, and become screen text, when asked
// for. The table and the encoding are owned elsewhere.
class ComponentTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kTitleRows = 1;
  static constexpr int kNumberCols = 1;

  explicit ComponentTableModel(QObject* parent = nullptr);

  // The table shown from now on, which must outlive the model or the next SetTable; a reset.
  void SetTable(const tavrino::ComponentTable& table, EncodingSource encoding);
  const tavrino::ComponentTable& Table() const { return *table_; }
  tavrino::CellEncoding Encoding() const;
  // A cell of the table, by the table's own column and row, as the screen shows it.
  QString CellText(int col, int row) const;

  // The table changed as a whole: a reset.
  void Refresh();
  // The cells of the table's rows `first_row` to `last_row` changed.
  void RefreshRows(int first_row, int last_row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const tavrino::ComponentTable* table_;
  EncodingSource encoding_;
};

}  // namespace ui
