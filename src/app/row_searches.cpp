#include <QPushButton>

#include "app/main_window.h"
#include "editing/row_search.h"
#include "table/component_table.h"
#include "ui/string_grid.h"
#include "ui/text_codec.h"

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
  // Only a character that is one byte in the cell encoding begins a reference.
  const ui::CellEncoding encoding = grid_->Encoding();
  const QString text = ui::KeyForJump(key, encoding);
  const std::string bytes =
      ui::HasBytesFor(text, encoding) ? ui::FromScreenText(text, encoding) : std::string();
  const int row = tavrino::FindNextRow(
      grid_->Table(), key_cursor_, [&](const tavrino::ComponentTable& table, int r) {
        return bytes.size() == 1 &&
               tavrino::RefDesStartsWithKey(table.Cell(tavrino::kRefDes, r),
                                            static_cast<unsigned char>(bytes[0]));
      });
  GoToRow(row > 0 ? row : 1);
}
