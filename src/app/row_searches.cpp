#include <QPushButton>

#include "app/main_window.h"
#include "editing/row_search.h"
#include "table/component_table.h"
#include "ui/string_grid.h"

void MainWindow::GoToRow(int row) {
  grid_->SetRow(row);
  grid_->SetCol(tavrino::kFootPrint);
}

void MainWindow::FindNextNoPart() {
  find_no_part_button_->setText(QStringLiteral("Next NoPart"));
  const int row = tavrino::FindNextRow(grid_->Table(), no_part_cursor_,
                                       [](const tavrino::ComponentTable& table, int r) {
                                         return tavrino::HasNoPart(table.Cell(tavrino::kPart, r));
                                       });
  GoToRow(row > 0 ? row : 1);
}

void MainWindow::FindNextNew() {
  find_new_button_->setText(QStringLiteral("Next New"));
  const int row = tavrino::FindNextRow(grid_->Table(), new_cursor_,
                                       [](const tavrino::ComponentTable& table, int r) {
                                         return tavrino::IsMarkedNew(table.Cell(tavrino::kPart, r));
                                       });
  GoToRow(row > 0 ? row : 1);
}

void MainWindow::JumpToReference(QChar key) {
  // A character without a byte in the cell encoding begins no reference.
  const bool has_byte = key.unicode() <= 0xFF;
  const auto byte = static_cast<unsigned char>(key.unicode());
  const int row = tavrino::FindNextRow(
      grid_->Table(), key_cursor_, [&](const tavrino::ComponentTable& table, int r) {
        return has_byte && tavrino::RefDesStartsWithKey(table.Cell(tavrino::kRefDes, r), byte);
      });
  GoToRow(row > 0 ? row : 1);
}
