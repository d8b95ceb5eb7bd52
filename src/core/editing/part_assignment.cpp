#include "core/editing/part_assignment.h"

#include <string>

namespace tavrino {

void AssignPartByFootprint(ComponentTable& table, int start_row, std::string_view part_name) {
  if (start_row < 1 || start_row >= table.RowCount()) return;
  // Part cells are the only ones written, so the footprint can be compared in place.
  const std::string& footprint = table.Cell(kFootPrint, start_row);
  for (int row = start_row; row < table.RowCount(); ++row) {
    if (table.Cell(kFootPrint, row) == footprint) table.SetCell(kPart, row, part_name);
  }
}

}  // namespace tavrino
