/*
 * Applies or takes back a list of Part cell edits and counts what the list does, using the table's
 * own tests for missing and NEW parts.
 */
#include "core/table/part_change.h"

namespace tavrino {

void ApplyPartChanges(ComponentTable& table, const std::vector<PartChange>& changes, bool undo) {
  for (const PartChange& change : changes) {
    if (change.row < 1 || change.row >= table.RowCount()) continue;
    table.SetCell(kPart, change.row, undo ? change.before : change.after);
  }
}

PartChangeSummary SummarizePartChanges(const std::vector<PartChange>& changes) {
  PartChangeSummary summary;
  summary.rows = static_cast<int>(changes.size());
  for (const PartChange& change : changes) {
    // A true condition adds 1. A cell that was empty, began with a blank or was marked NEW had no
    // part to lose.
    summary.replaced += !HasNoPart(change.before) && !IsMarkedNew(change.before);
    summary.marked_new += IsMarkedNew(change.after);
  }
  return summary;
}

}  // namespace tavrino
