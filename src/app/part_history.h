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
  using Writer =
      std::function<void(const std::vector<tavrino::KeptPartChange>& changes, bool undo)>;

  // `what` tells the user what the step did ("12 rows named TP_1MM"). `changes` are in row
  // order and not empty.
  PartChangeCommand(std::vector<tavrino::KeptPartChange> changes, const QString& what, Writer write)
      : changes_(std::move(changes)), write_(std::move(write)) {
    setText(what);
  }

  void undo() override { write_(changes_, /*undo=*/true); }
  void redo() override { write_(changes_, /*undo=*/false); }

  int ChangedCellCount() const { return static_cast<int>(changes_.size()); }
  int FirstRow() const { return changes_.front().row; }

 private:
  std::vector<tavrino::KeptPartChange> changes_;
  Writer write_;
};
