#pragma once

#include <string_view>

#include "core/table/component_table.h"

namespace tavrino {

// Finds the next row after `current` that `accepts(table, row)`, as an editor's "find next"
// does: tests rows current + 1 .. RowCount() - 1, then wraps around to rows 1 .. current. Returns
// the first row accepted (`current` itself when it is the only one), or 0 when none is. A
// `current` outside the data rows starts the search at row 1.
template <class RowTest>
int FindNextRow(const ComponentTable& table, int current, RowTest accepts) {
  const int rows = table.RowCount() - 1;  // data rows, 1 .. rows
  const int start = current >= 1 && current <= rows ? current : rows;
  for (int row = start + 1; row <= rows; ++row) {
    if (accepts(table, row)) return row;
  }
  for (int row = 1; row <= start; ++row) {
    if (accepts(table, row)) return row;
  }
  return 0;
}

// Upper case of an 8-bit character under the Latin-1 rules the grid displays with.
unsigned char UpperCase8Bit(unsigned char c);

// True when the RefDes cell begins with a blank and then `key` (upper-cased), where a..z and
// A..Z count as equal and every other byte must be the same.
bool RefDesStartsWithKey(std::string_view refdes, unsigned char key);

}  // namespace tavrino
