/*
 * Lets the window close once changed part names are saved or given up: closeEvent follows what
 * MaybeSaveMap returns.
 */
#include <QCloseEvent>
#include <QUndoStack>

#include "app/board.h"
#include "app/main_window.h"
#include "ui/message_box.h"

bool MainWindow::MaybeSaveMap() {
  // What the open edit box holds is part of the column too.
  FinishPartEdit();
  if (board_->PartHistory()->isClean()) return true;
  switch (ui::AskSaveDiscardCancel(this, QStringLiteral("The part names have changed since the map "
                                                        "file was last saved. Save them to a map "
                                                        "file?"))) {
    case ui::SaveAnswer::kSave:
      // The save's own result decides: when it returns false, the window stays open.
      return SaveMap();
    case ui::SaveAnswer::kDiscard:
      return true;
    case ui::SaveAnswer::kCancel:
      return false;
  }
  // Any other answer counts as Cancel.
  return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (MaybeSaveMap()) {
    event->accept();
  } else {
    event->ignore();
  }
}
