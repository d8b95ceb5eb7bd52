#pragma once

#include <QUndoCommand>
#include <functional>
#include <vector>

#include "core/table/part_change.h"

// One step of the Part column's history: the cells that one naming or one map merge changed.
// Redo writes them (the first time as it is pushed), undo writes the texts they replaced.
class PartChangeCommand : public QUndoCommand {
 public:
  // `write` puts the cells of `changes` into the table, undone or not, and shows the result.
  using Writer = std::function<void(const std::vector<tavrino::PartChange>& changes, bool undo)>;

  PartChangeCommand(std::vector<tavrino::PartChange> changes, Writer write)
      : changes_(std::move(changes)), write_(std::move(write)) {}

  void undo() override { write_(changes_, /*undo=*/true); }
  void redo() override { write_(changes_, /*undo=*/false); }

  int ChangedCellCount() const { return static_cast<int>(changes_.size()); }

 private:
  std::vector<tavrino::PartChange> changes_;
  Writer write_;
};
