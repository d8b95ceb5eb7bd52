/*
 * Works out which Part cells would get a new text when one name is given to several rows, without
 * touching the table. Rows are picked by footprint from a start row downwards, with or without
 * overwriting other parts, or from a list. Row 0 is never a data row here, and each change carries
 * the old text too, so that it can be undone.
 */
#include "core/editing/part_assignment.h"

#include <algorithm>
#include <string>

namespace tavrino {

std::vector<PartChange> NameByFootprint(const ComponentTable& table, int start_row,
                                        std::string_view part_name) {
  std::vector<PartChange> changes;
  if (start_row < 1 || start_row >= table.RowCount()) return changes;
  const std::string_view footprint = table.Cell(kFootPrint, start_row);
  for (int row = start_row; row < table.RowCount(); ++row) {
    if (table.Cell(kFootPrint, row) != footprint) continue;
    const std::string_view part = table.Cell(kPart, row);
    if (part != part_name) changes.push_back({row, std::string(part), std::string(part_name)});
  }
  return changes;
}

FootprintGroupNaming NameFootprintGroup(const ComponentTable& table, int start_row,
                                        std::string_view part_name) {
  FootprintGroupNaming naming;
  if (start_row < 1 || start_row >= table.RowCount()) return naming;
  const std::string_view footprint = table.Cell(kFootPrint, start_row);
  for (int row = start_row; row < table.RowCount(); ++row) {
    if (table.Cell(kFootPrint, row) != footprint) continue;
    const std::string_view part = table.Cell(kPart, row);
    // Tested before the count below, so a row that already has the name is neither a change nor
    // left over.
    if (part == part_name) continue;
    // The start row takes the name whatever it holds; only the rows below it are protected.
    if (row != start_row && !HasNoPart(part) && !IsMarkedNew(part)) {
      ++naming.left;
      continue;
    }
    naming.changes.push_back({row, std::string(part), std::string(part_name)});
  }
  return naming;
}

std::vector<PartChange> NameRows(const ComponentTable& table, std::span<const int> rows,
                                 std::string_view part_name) {
  std::vector<int> sorted(rows.begin(), rows.end());
  std::sort(sorted.begin(), sorted.end());
  // std::unique drops only neighbours, so the sort must come first: {5, 2, 5} becomes {2, 5}.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::vector<PartChange> changes;
  for (const int row : sorted) {
    if (row < 1 || row >= table.RowCount()) continue;
    const std::string_view part = table.Cell(kPart, row);
    if (part != part_name) changes.push_back({row, std::string(part), std::string(part_name)});
  }
  return changes;
}

}  // namespace tavrino
