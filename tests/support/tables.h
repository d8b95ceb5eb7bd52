#pragma once

#include <string>
#include <vector>

#include "core/table/component_table.h"

namespace tavrino::testing {

// The cells of one data row that the tests care about; No is left empty.
struct RowCells {
  std::string footprint;
  std::string part;
  std::string refdes;
  std::string remark = "  ";
};

// A table whose data rows 1..n hold `rows`, with the column titles in row 0.
inline ComponentTable MakeTable(const std::vector<RowCells>& rows) {
  ComponentTable table(static_cast<int>(rows.size()) + 1);
  table.SetColumnTitles();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    table.SetCell(kFootPrint, i + 1, rows[i].footprint);
    table.SetCell(kPart, i + 1, rows[i].part);
    table.SetCell(kRefDes, i + 1, rows[i].refdes);
    table.SetCell(kRemark, i + 1, rows[i].remark);
  }
  return table;
}

// One column of the data rows, row 1 first.
inline std::vector<std::string> ColumnOf(const ComponentTable& table, Column column) {
  std::vector<std::string> cells;
  for (int row = 1; row < table.RowCount(); ++row) cells.emplace_back(table.Cell(column, row));
  return cells;
}

// Every cell of every row, row 0 included, for comparing whole tables.
inline std::vector<std::string> AllCells(const ComponentTable& table) {
  std::vector<std::string> cells;
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int column = 0; column < kColumnCount; ++column)
      cells.emplace_back(table.Cell(column, row));
  }
  return cells;
}

}  // namespace tavrino::testing
