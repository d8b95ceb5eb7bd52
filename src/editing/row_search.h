#pragma once

#include <string_view>

#include "table/component_table.h"

namespace tavrino {

// Tests rows cursor + 1 .. RowCount() - 1 in order with `accepts(table, row)`. At the first row
// accepted, sets `cursor` to it and returns it; when none is, sets `cursor` to 0 and returns 0.
template <class RowTest>
int FindNextRow(const ComponentTable& table, int& cursor, RowTest accepts) {
  for (int row = (cursor < 0 ? 0 : cursor) + 1; row < table.RowCount(); ++row) {
    if (accepts(table, row)) {
      cursor = row;
      return row;
    }
  }
  cursor = 0;
  return 0;
}

// Upper case of an 8-bit character under the Latin-1 rules the grid displays with.
unsigned char UpperCase8Bit(unsigned char c);

// True when the RefDes cell begins with a blank and then `key` (upper-cased), where a..z and
// A..Z count as equal and every other byte must be the same.
bool RefDesStartsWithKey(std::string_view refdes, unsigned char key);

}  // namespace tavrino
