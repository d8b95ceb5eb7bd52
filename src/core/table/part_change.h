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
