#include <QPushButton>
#include <functional>

#include "app/main_window.h"
#include "core/editing/row_search.h"
#include "core/table/component_table.h"
#include "ui/string_grid.h"
#include "ui/text_codec.h"

void MainWindow::GoToRow(int row) {
  grid_->SetRow(row);
  grid_->SetCol(tavrino::kFootPrint);
}

void MainWindow::FindNextNoPart() {
  find_no_part_button_->setText(QStringLiteral("Next NoPart"));
  GoToNextRow([](const tavrino::ComponentTable& table, int r) {
    return tavrino::HasNoPart(table.Cell(tavrino::kPart, r));
  });
}

void MainWindow::FindNextNew() {
  find_new_button_->setText(QStringLiteral("Next New"));
  GoToNextRow([](const tavrino::ComponentTable& table, int r) {
    return tavrino::IsMarkedNew(table.Cell(tavrino::kPart, r));
  });
}

void MainWindow::JumpToReference(QChar key) {
  // Only a character that is one byte in the cell encoding begins a reference.
  const ui::CellEncoding encoding = grid_->Encoding();
  const QString text = ui::KeyForJump(key, encoding);
  if (!ui::HasBytesFor(text, encoding)) return;
  const std::string bytes = ui::FromScreenText(text, encoding);
  if (bytes.size() != 1) return;
  GoToNextRow([&](const tavrino::ComponentTable& table, int r) {
    return tavrino::RefDesStartsWithKey(table.Cell(tavrino::kRefDes, r),
                                        static_cast<unsigned char>(bytes[0]));
  });
}

void MainWindow::GoToNextRow(const std::function<bool(const tavrino::ComponentTable&, int)>& accepts) {
  const int row = tavrino::FindNextRow(grid_->Table(), grid_->Row(), accepts);
  if (row > 0) GoToRow(row);
}
