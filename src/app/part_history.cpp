#include "app/part_history.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QUndoStack>

#include "app/main_window.h"
#include "ui/message_box.h"
#include "ui/string_grid.h"

void MainWindow::SetUpPartHistory() {
  part_history_ = new QUndoStack(this);
  // Always enabled: with nothing to undo the keys must still stop here, or the grid would hand
  // Ctrl+Z to the key jump as a typed character.
  auto* undo = new QAction(this);
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  connect(undo, &QAction::triggered, part_history_, &QUndoStack::undo);
  addAction(undo);
  auto* redo = new QAction(this);
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  connect(redo, &QAction::triggered, part_history_, &QUndoStack::redo);
  addAction(redo);
}

void MainWindow::CommitPartChanges(std::vector<tavrino::PartChange> changes) {
  if (changes.empty()) {
    UpdateCounts();
    return;
  }
  part_history_->push(new PartChangeCommand(
      std::move(changes), [this](const std::vector<tavrino::PartChange>& step, bool undo) {
        WritePartChanges(step, undo);
      }));
}

void MainWindow::WritePartChanges(const std::vector<tavrino::PartChange>& changes, bool undo) {
  tavrino::ApplyPartChanges(grid_->Table(), changes, undo);
  grid_->TableChanged();
  UpdateCounts();
}

bool MainWindow::MaybeSaveMap() {
  // What the open edit box holds is part of the column too.
  FinishPartEdit();
  if (part_history_->isClean()) return true;
  switch (ui::AskSaveDiscardCancel(this, QStringLiteral("The part names have changed since the map "
                                                        "file was last saved. Save them to a map "
                                                        "file?"))) {
    case ui::SaveAnswer::kSave:
      return SaveMap();
    case ui::SaveAnswer::kDiscard:
      return true;
    case ui::SaveAnswer::kCancel:
      return false;
  }
  return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (MaybeSaveMap()) {
    event->accept();
  } else {
    event->ignore();
  }
}
