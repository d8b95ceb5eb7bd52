#include <QPushButton>
#include <functional>

#include "app/board.h"
#include "app/main_window.h"
#include "core/editing/row_search.h"
#include "core/table/component_table.h"
#include "ui/string_grid.h"
#include "ui/text_codec.h"

void MainWindow::GoToRow(int row) {
  grid_->SetRow(row);
  grid_->SetCol(tavrino::kFootPrint);
}

void MainWindow::FindNextPart(QPushButton* button, const char* next_caption,
                              bool (*accepts)(std::string_view part)) {
  button->setText(QString::fromLatin1(next_caption));
  GoToNextRow([accepts](const tavrino::ComponentTable& table, int r) {
    return accepts(table.Cell(tavrino::kPart, r));
  });
}

void MainWindow::JumpToReference(QChar key) {
  // Only a character that is one byte in the cell encoding begins a reference.
  const ui::CellEncoding encoding = board_->Encoding();
  const QString text = ui::KeyForJump(key, encoding);
  if (!ui::HasBytesFor(text, encoding)) return;
  const std::string bytes = ui::FromScreenText(text, encoding);
  if (bytes.size() != 1) return;
  GoToNextRow([&](const tavrino::ComponentTable& table, int r) {
    return tavrino::RefDesStartsWithKey(table.Cell(tavrino::kRefDes, r),
                                        static_cast<unsigned char>(bytes[0]));
  });
}

void MainWindow::GoToNextRow(
    const std::function<bool(const tavrino::ComponentTable&, int)>& accepts) {
  const int row = tavrino::FindNextRow(board_->Table(), grid_->Row(), accepts);
  if (row > 0) GoToRow(row);
}
