#pragma once

#include <string_view>

#include "core/table/cell_texts.h"
#include "core/table/component_table.h"

namespace tavrino {

// Reads the "PARTS" sections of an OrCAD netlist (the bytes of the whole file, read behind a
// UTF-8 byte-order mark at their start) into `table`: one row per component line, numbered on
// from row 1, with its footprint, reference and remark and the no-part marker " " as part. Rows
// are overwritten one by one; the row count is set to the header row plus the rows filled.
// Returns the number of rows filled; when it is 0 the table is left exactly as it was. The table
// keeps a copy of the bytes.
int ReadNetlist(std::string_view netlist, ComponentTable& table);
// The same, without a copy: the table's cells name the netlist's shared bytes where they stand.
int ReadNetlist(SharedBytes netlist, ComponentTable& table);

// True when some line of `netlist` begins with "PARTS", read by the same line rules as
// ReadNetlist. A file without one is not a netlist; one whose PARTS section lists no component
// is a netlist of 0 components.
bool HasPartsSection(std::string_view netlist);

}  // namespace tavrino
