/*
 * Writes Part cell changes as texts, or as text ids that KeepPartChanges takes beforehand, so that
 * applying or undoing those only assigns numbers; the summary needs no table.
 */
#include "core/table/part_change.h"

namespace tavrino {

void ApplyPartChanges(ComponentTable& table, const std::vector<PartChange>& changes, bool undo) {
  for (const PartChange& change : changes) {
    if (change.row < 1 || change.row >= table.RowCount()) continue;
    table.SetCell(kPart, change.row, undo ? change.before : change.after);
  }
}

std::vector<KeptPartChange> KeepPartChanges(ComponentTable& table,
                                            const std::vector<PartChange>& changes) {
  std::vector<KeptPartChange> kept;
  kept.reserve(changes.size());
  // The loop writes no cell, so a row named twice gets the same before id in both entries, and
  // undo restores that text.
  for (const PartChange& change : changes) {
    const bool in_table = change.row >= 1 && change.row < table.RowCount();
    // Id 0 is the empty text; ApplyPartChanges skips such a row, and its entry keeps the result in
    // step with `changes`.
    const ComponentTable::TextId before = in_table ? table.PartTextId(change.row) : 0;
    kept.push_back({change.row, before, table.KeepPartText(change.after)});
  }
  return kept;
}

void ApplyPartChanges(ComponentTable& table, const std::vector<KeptPartChange>& changes,
                      bool undo) {
  for (const KeptPartChange& change : changes) {
    if (change.row < 1 || change.row >= table.RowCount()) continue;
    table.SetPartTextId(change.row, undo ? change.before : change.after);
  }
}

PartChangeSummary SummarizePartChanges(const std::vector<PartChange>& changes) {
  PartChangeSummary summary;
  summary.rows = static_cast<int>(changes.size());
  for (const PartChange& change : changes) {
    // Adds 0 or 1: a before of "SO8" counts, while "", " " and "NEW" do not.
    summary.replaced += !HasNoPart(change.before) && !IsMarkedNew(change.before);
    summary.marked_new += IsMarkedNew(change.after);
  }
  return summary;
}

}  // namespace tavrino
