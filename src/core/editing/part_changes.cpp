/*
 * Turns edits of the Part column into a list of differences and replays such a list forwards or
 * backwards. Recording compares a copy of the column taken before the edit with the table after
 * it.
 */
#include "core/editing/part_changes.h"

namespace tavrino {

std::vector<PartChange> RecordPartChanges(ComponentTable& table,
                                          const std::function<void(ComponentTable&)>& change) {
  // The parts are copied for the moment of the change only; what is kept is the difference.
  const int row_count = table.RowCount();
  std::vector<std::string> before;
  // Row 0 is copied too, though never compared, so that `before` can be indexed by row number.
  before.reserve(static_cast<size_t>(row_count));
  for (int row = 0; row < row_count; ++row) before.push_back(table.Cell(kPart, row));

  change(table);

  std::vector<PartChange> changes;
  for (int row = 1; row < row_count && row < table.RowCount(); ++row) {
    if (table.Cell(kPart, row) != before[row]) {
      changes.push_back({row, std::move(before[row]), table.Cell(kPart, row)});
    }
  }
  return changes;
}

void ApplyPartChanges(ComponentTable& table, const std::vector<PartChange>& changes, bool undo) {
  for (const PartChange& change : changes) {
    // A row the table does not have is passed over.
    if (change.row < 1 || change.row >= table.RowCount()) continue;
    table.SetCell(kPart, change.row, undo ? change.before : change.after);
  }
}

}  // namespace tavrino
