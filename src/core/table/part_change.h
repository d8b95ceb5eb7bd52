#pragma once

#include <string>
#include <vector>

#include "core/table/component_table.h"

namespace tavrino {

// One Part cell that a change gives another text: its row, its text before and after.
struct PartChange {
  int row;
  std::string before;
  std::string after;

  bool operator==(const PartChange&) const = default;
};

// Writes the Part cells of `changes`: their text after the change, or before it when `undo`.
// Rows outside the data rows are left alone.
void ApplyPartChanges(ComponentTable& table, const std::vector<PartChange>& changes, bool undo);

// A change as a table keeps it, by the ids of its texts (ComponentTable::PartTextId): what a
// history of many changes holds, for a few bytes each.
struct KeptPartChange {
  int row;
  ComponentTable::TextId before;
  ComponentTable::TextId after;
};

// `changes` as `table` keeps them, before any is written: the texts before are the cells' own,
// and each text after is kept once for a run of changes that give the same one.
std::vector<KeptPartChange> KeepPartChanges(ComponentTable& table,
                                            const std::vector<PartChange>& changes);

// Writes the Part cells of `changes`, kept by `table`: their texts after, or before when `undo`.
// Rows outside the data rows are left alone.
void ApplyPartChanges(ComponentTable& table, const std::vector<KeptPartChange>& changes, bool undo);

// What a set of changes does, as the user is told: the rows it names, how many of those had a
// part that it replaces (not the no-part marker, not NEW), and how many it marks NEW.
struct PartChangeSummary {
  int rows = 0;
  int replaced = 0;
  int marked_new = 0;

  bool operator==(const PartChangeSummary&) const = default;
};
PartChangeSummary SummarizePartChanges(const std::vector<PartChange>& changes);

}  // namespace tavrino
