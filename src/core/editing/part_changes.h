#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/table/component_table.h"

namespace tavrino {

// One Part cell that a change rewrote with another text: its row, its text before and after.
struct PartChange {
  int row;
  std::string before;
  std::string after;

  bool operator==(const PartChange&) const = default;
};

// Runs `change` on `table` and returns the Part cells it left with another text, in row order.
// `change` may write Part cells only and must keep the row count. What is returned holds only the
// cells that differ, however many rows the table has.
std::vector<PartChange> RecordPartChanges(ComponentTable& table,
                                          const std::function<void(ComponentTable&)>& change);

// Writes the Part cells of `changes`: their text after the change, or before it when `undo`.
void ApplyPartChanges(ComponentTable& table, const std::vector<PartChange>& changes, bool undo);

}  // namespace tavrino
