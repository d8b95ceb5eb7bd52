// Any bytes as a netlist: the reader fills one well-formed row per component line, leaves the
// table alone when there is none, and does not care about line ends or what follows a Ctrl-Z.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/netlist/netlist_reader.h"
#include "fuzz_checks.h"

using namespace tavrino;
using tavrino::fuzz::Check;

namespace {

// What an earlier netlist left in the window's table.
ComponentTable EarlierTable() {
  ComponentTable table = fuzz::WindowTable();
  table.SetRowCount(3);
  for (int row = 1; row < 3; ++row) {
    for (int col = 0; col < kColumnCount; ++col) table.SetCell(col, row, "earlier");
  }
  return table;
}

// The same text with CR LF line ends, then a Ctrl-Z and bytes that must not be read.
std::string WithCrLfAndTrailer(std::string_view netlist) {
  std::string out;
  for (char c : netlist) {
    if (c == '\n') out += '\r';
    out += c;
  }
  out += '\x1A';
  out.append(netlist);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view netlist(reinterpret_cast<const char*>(data), size);
  const ComponentTable before = EarlierTable();
  ComponentTable table = before;
  const int rows = ReadNetlist(netlist, table);

  Check(rows >= 0, "row count is not negative");
  if (rows == 0) {
    Check(fuzz::SameCells(table, before), "a netlist without components leaves the table alone");
  } else {
    Check(table.RowCount() == rows + 1, "one table row per component, after the title row");
    for (int col = 0; col < kColumnCount; ++col) {
      Check(table.Cell(col, 0) == before.Cell(col, 0), "the title row stays");
    }
    for (int row = 1; row <= rows; ++row) {
      const std::string_view footprint = table.Cell(kFootPrint, row);
      const std::string_view refdes = table.Cell(kRefDes, row);
      const std::string_view remark = table.Cell(kRemark, row);
      Check(table.Cell(kNo, row) == std::to_string(row), "No is the row number");
      Check(table.Cell(kPart, row) == " ", "every component starts without a part");
      Check(fuzz::HasNoLineBytes(footprint) && fuzz::HasNoLineBytes(refdes) &&
                fuzz::HasNoLineBytes(remark),
            "no cell holds a line feed, carriage return or Ctrl-Z");
      Check(footprint.find('=') == std::string::npos, "a footprint ends before its '='");
      Check(refdes.find_first_of(",;") == std::string::npos, "a reference ends at ',' or ';'");
      Check(!remark.empty(), "an empty remark is two blanks");
    }
  }

  ComponentTable fresh = fuzz::WindowTable();
  const int fresh_rows = ReadNetlist(WithCrLfAndTrailer(netlist), fresh);
  Check(fresh_rows == rows, "CR LF line ends and bytes after Ctrl-Z change no component");
  if (rows > 0) {
    Check(fuzz::SameCells(fresh, table), "the rows do not depend on what the table held");
  }

  // Cells that name the netlist's bytes where they stand read as the copied ones do.
  ComponentTable in_place = before;
  Check(ReadNetlist(SharedBytes(nullptr, netlist), in_place) == rows,
        "the bytes shared give the components of the bytes copied");
  Check(fuzz::SameCells(in_place, table), "cells in the netlist's bytes read as copied cells");
  // A copy shares the texts: neither the table nor the copy writes into the other's cells, and
  // the copy keeps its cells when the table reads another netlist.
  ComponentTable copy = in_place;
  for (int row = 0; row < in_place.RowCount(); ++row) {
    for (int col = 0; col < kColumnCount; ++col) {
      in_place.SetCell(col, row, std::string(in_place.Cell(col, row)) + "+");
      copy.SetCell(col, row, "copy");
    }
  }
  for (int row = 0; row < in_place.RowCount(); ++row) {
    for (int col = 0; col < kColumnCount; ++col) {
      Check(in_place.Cell(col, row) == std::string(table.Cell(col, row)) + "+" &&
                copy.Cell(col, row) == "copy",
            "a table's own writes stay its own");
    }
  }
  copy = table;
  ReadNetlist(WithCrLfAndTrailer(netlist), table);
  ReadNetlist("PARTS\nX = Y\n", table);
  Check(fuzz::SameCells(copy, rows > 0 ? fresh : before),
        "a copy keeps its cells when the table reads another netlist");
  return 0;
}
