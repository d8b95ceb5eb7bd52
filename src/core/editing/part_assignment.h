#pragma once

#include <string_view>

#include "core/table/component_table.h"

namespace tavrino {

// Gives `part_name` to row `start_row` and to every row below it whose FootPrint cell equals
// that of `start_row` (whole text, case and blanks included). Rows above are not looked at.
void AssignPartByFootprint(ComponentTable& table, int start_row, std::string_view part_name);

}  // namespace tavrino
