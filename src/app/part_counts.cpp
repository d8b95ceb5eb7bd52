/*
 * Recounts the grid's table, shows each search button only while its count is above zero, and
 * writes both counts to the status bar.
 */
#include <QPushButton>

#include "app/main_window.h"
#include "core/table/component_table.h"
#include "ui/status_bar.h"
#include "ui/string_grid.h"

void MainWindow::UpdateCounts() {
  const tavrino::PartCounts counts = tavrino::CountParts(grid_->Table());
  if (counts.no_part > 0) {
    find_no_part_button_->show();
  } else {
    find_no_part_button_->hide();
    // Only a zero count resets the caption; a recount with rows left keeps it.
    find_no_part_button_->setText(QStringLiteral("Find NoPart"));
  }
  if (counts.marked_new > 0) {
    find_new_button_->show();
  } else {
    find_new_button_->hide();
    find_new_button_->setText(QStringLiteral("Find New"));
  }
  status_bar_->SetPanelText(2, QStringLiteral("New :") + QString::number(counts.marked_new));
  status_bar_->SetPanelText(1, QStringLiteral("No parts :") + QString::number(counts.no_part));
}
