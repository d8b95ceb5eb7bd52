#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QUndoStack>

#include "app/board.h"
#include "app/main_window.h"
#include "ui/string_grid.h"

void MainWindow::SetUpKeys() {
  struct ButtonKey {
    QPushButton* button;
    QKeySequence key;
    const char* name;
  };
  const ButtonKey button_keys[] = {
      {open_net_button_, QKeySequence(Qt::CTRL | Qt::Key_O), "Open NET"},
      {load_map_button_, QKeySequence(Qt::CTRL | Qt::Key_L), "Load MPF"},
      {save_map_button_, QKeySequence(Qt::CTRL | Qt::Key_S), "Save MPF"},
      {save_alt_button_, QKeySequence(Qt::CTRL | Qt::Key_E), "Save ALT"},
      {find_no_part_button_, QKeySequence(Qt::Key_F3), "Next NoPart"},
      {find_new_button_, QKeySequence(Qt::SHIFT | Qt::Key_F3), "Next New"},
  };
  for (const ButtonKey& entry : button_keys) {
    entry.button->setToolTip(QStringLiteral("%1 (%2)").arg(
        QString::fromLatin1(entry.name), entry.key.toString(QKeySequence::NativeText)));
    // Always enabled, like the history's keys: a key of a button that cannot be clicked must still
    // stop here, or the grid would hand Ctrl+L to the key jump as a typed character.
    auto* action = new QAction(this);
    action->setShortcut(entry.key);
    QPushButton* button = entry.button;
    connect(action, &QAction::triggered, this, [this, button] { PressButtonByKey(button); });
    addAction(action);
  }

  auto* change_cell = new QAction(grid_);
  change_cell->setShortcut(QKeySequence(Qt::Key_F2));
  change_cell->setShortcutContext(Qt::WidgetShortcut);
  connect(change_cell, &QAction::triggered, this, &MainWindow::ChangeCurrentCell);
  grid_->addAction(change_cell);

  // Always enabled: with nothing to undo the keys must still stop here, or the grid would hand
  // Ctrl+Z to the key jump as a typed character.
  QUndoStack* history = board_->PartHistory();
  auto* undo = new QAction(this);
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  connect(undo, &QAction::triggered, history, &QUndoStack::undo);
  addAction(undo);
  auto* redo = new QAction(this);
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  connect(redo, &QAction::triggered, history, &QUndoStack::redo);
  addAction(redo);
}

void MainWindow::PressButtonByKey(QPushButton* button) {
  if (!button->isEnabled() || button->isHidden()) return;
  FinishPartEdit();
  // Storing the box's text recounts, and may have hidden a search button that has nothing left
  // to find.
  if (button->isEnabled() && !button->isHidden()) button->click();
}
