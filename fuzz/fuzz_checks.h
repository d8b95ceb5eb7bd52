#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/table/component_table.h"

namespace tavrino::fuzz {

// Stops the run with a message when an invariant does not hold; libFuzzer keeps the input.
inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Splits a fuzz input into a netlist and a map: the netlist is everything before the last NUL
// byte, the map everything behind it. Without a NUL the whole input is the netlist. NULs stay
// possible inside the netlist's cells, and the saved map merged back carries them.
inline void SplitInput(std::string_view input, std::string_view& netlist, std::string_view& map) {
  const size_t nul = input.rfind('\0');
  if (nul == std::string_view::npos) {
    netlist = input;
    map = {};
  } else {
    netlist = input.substr(0, nul);
    map = input.substr(nul + 1);
  }
}

// True when every line feed in `bytes` follows a carriage return, as in every file we write.
inline bool HasNoBareLineFeed(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

// True when `text` holds none of the bytes that the line reader takes away or cuts at.
inline bool HasNoLineBytes(std::string_view text) {
  return text.find_first_of(std::string_view("\n\r\x1A", 3)) == std::string_view::npos;
}

// The table the window starts with: the column titles and 14 empty rows.
inline ComponentTable WindowTable() {
  ComponentTable table(15);
  table.SetColumnTitles();
  return table;
}

inline bool SameCells(const ComponentTable& a, const ComponentTable& b) {
  if (a.RowCount() != b.RowCount()) return false;
  for (int row = 0; row < a.RowCount(); ++row) {
    for (int col = 0; col < kColumnCount; ++col) {
      if (a.Cell(col, row) != b.Cell(col, row)) return false;
    }
  }
  return true;
}

}  // namespace tavrino::fuzz
