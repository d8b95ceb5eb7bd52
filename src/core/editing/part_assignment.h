#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/table/component_table.h"
#include "core/table/part_change.h"

namespace tavrino {

// Each returns the changes that give `part_name` to some rows, in row order, leaving out the rows
// whose Part cell holds it already; the table itself is not written (ApplyPartChanges does).

// A part-file pick on row `start_row`: that row and every row below it whose FootPrint cell equals
// its own (whole text, case and blanks included). Rows above are not looked at. Nothing for a row
// outside the data rows.
std::vector<PartChange> NameByFootprint(const ComponentTable& table, int start_row,
                                        std::string_view part_name);

// A part chosen from the library for row `start_row`: that row, and every row below it of the
// same footprint that is still to do (without a part, or NEW). Rows below that already hold
// another part keep it: `left` counts them.
struct FootprintGroupNaming {
  std::vector<PartChange> changes;
  int left = 0;
};
FootprintGroupNaming NameFootprintGroup(const ComponentTable& table, int start_row,
                                        std::string_view part_name);

// The data rows of `rows`, in any order; a row named twice counts once, and rows outside the data
// rows are left out.
std::vector<PartChange> NameRows(const ComponentTable& table, std::span<const int> rows,
                                 std::string_view part_name);

}  // namespace tavrino
