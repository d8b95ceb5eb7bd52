/*
 * Copies the state of the board into the widgets of the window and changes nothing in the board
 * itself. File names and the buttons that need a netlist are handled apart from the table, whose
 * refresh ends with the counts.
 */
#include <QLabel>
#include <QPushButton>

#include "app/board.h"
#include "app/main_window.h"
#include "app/path_names.h"
#include "ui/status_bar.h"
#include "ui/string_grid.h"

QString MainWindow::NameFieldText(const QString& path) {
  if (path.isEmpty()) return QStringLiteral("        ");
  return BaseNameOfPath(path);
}

void MainWindow::ShowFiles() {
  net_name_field_->setText(NameFieldText(board_->NetlistPath()));
  map_name_field_->setText(NameFieldText(board_->MapPath()));
  alt_name_field_->setText(NameFieldText(board_->AltPath()));
  load_map_button_->setEnabled(board_->HasNetlist());
  save_map_button_->setEnabled(board_->HasNetlist());
  save_alt_button_->setEnabled(board_->HasNetlist());
}

void MainWindow::ShowTable() {
  // A new netlist can change the encoding together with the cells, so the grid gets it before it
  // is told of the new table.
  grid_->SetEncoding(board_->Encoding());
  grid_->TableChanged();
  if (const auto components = board_->ComponentCount()) {
    status_bar_->SetPanelText(kComponentsPanel,
                              QStringLiteral("Components : ") + QString::number(*components));
  }
  UpdateCounts();
}

void MainWindow::UpdateCounts() {
  const auto& counts = board_->Counts();
  // Before the first count the buttons and panels stay as they are.
  if (!counts) return;
  ShowSearchButton(find_no_part_button_, counts->no_part, "Find NoPart");
  ShowSearchButton(find_new_button_, counts->marked_new, "Find New");
  status_bar_->SetPanelText(kNewPanel,
                            QStringLiteral("New :") + QString::number(counts->marked_new));
  status_bar_->SetPanelText(kNoPartsPanel,
                            QStringLiteral("No parts :") + QString::number(counts->no_part));
}

void MainWindow::ShowSearchButton(QPushButton* button, int count, const char* find_caption) {
  if (count > 0) {
    button->show();
  } else {
    button->hide();
    // The caption is put back only when the count reaches 0; a button still in use keeps the text
    // it has.
    button->setText(QString::fromLatin1(find_caption));
  }
}
