/*
 * Event handlers of the main form that edit parts in the component grid and move through it. A
 * double-click picks a part file for a footprint cell, or opens an edit box over a part cell,
 * whose text is stored when the box is left. The two buttons and the key handler search the rows
 * through FindNextRow, each with its own cursor kept between calls, and end in GoToRow. Both ways
 * of editing finish with UpdateCounts.
 */
#include <string>

#include "app/form1.h"
#include "editing/part_assignment.h"
#include "editing/row_search.h"
#include "textfile/file_names.h"
#include "ui/text_codec.h"

void TForm1::StringGrid1DblClick(QPoint client_pos) {
  const QPoint cell = StringGrid1->MouseToCell(client_pos);
  const int col = cell.x();
  const int row = cell.y();
  // Titles are no component: a double-click on them does nothing.
  if (row < 1) return;

  if (col == tavrino::kFootPrint) {
    OpenDialog1.FilterIndex = 3;
    OpenDialog1.FileName = QStringLiteral(" ");
    OpenDialog1.InitialDir = PartDir;
    if (!OpenDialog1.Execute()) return;
    const std::string path = ui::PathToBytes(OpenDialog1.FileName);
    // Kept so that the next dialog opens in the folder of this file.
    PartDir = ui::PathFromBytes(tavrino::FolderPart(path));
    // Cells hold the 8-bit text the grid shows, so the name goes in through the same encoding.
    const std::string part_name =
        ui::FromScreenText(ui::PathFromBytes(tavrino::PartNameOfFile(path)));
    tavrino::AssignPartByFootprint(StringGrid1->Table(), row, part_name);
    StringGrid1->TableChanged();
    UpdateCounts();
  } else if (col == tavrino::kPart) {
    const QRect rect = StringGrid1->CellRect(tavrino::kPart, row);
    // CellRect counts from the grid's corner, so the grid's own position is added: a cell at left
    // 200 in a grid at x 10 puts the box at 211.
    Edit1->move(rect.left() + StringGrid1->x() + 1, rect.top() + StringGrid1->y() + 1);
    Edit1->resize(StringGrid1->GridLineWidth() + 73, StringGrid1->DefaultRowHeight());
    Edit1->clear();
    EditRow = row;
    Edit1->show();
    Edit1->raise();
    Edit1->setFocus(Qt::OtherFocusReason);
  }
}

void TForm1::Edit1Exit() {
  if (!Edit1->isVisible()) return;
  // The text belongs to the cell the box was opened over, wherever the current cell went since.
  if (EditRow >= 1 && EditRow < StringGrid1->RowCount()) {
    StringGrid1->SetCell(tavrino::kPart, EditRow, ui::FromScreenText(Edit1->text()));
  }
  // Cleared before the hide: if hiding the box calls this method again, the row test fails and
  // nothing is stored twice.
  EditRow = 0;
  Edit1->hide();
  StringGrid1->setFocus(Qt::OtherFocusReason);
  UpdateCounts();
}

void TForm1::GoToRow(int row) {
  StringGrid1->SetRow(row);
  StringGrid1->SetCol(tavrino::kFootPrint);
}

void TForm1::Button5Click() {
  Button5->setText(QStringLiteral("Next NoPart"));
  // With matches in rows 3 and 7, clicks go to 3, then 7, then row 1 as the search runs out and
  // resets the cursor, then 3 again.
  const int row = tavrino::FindNextRow(StringGrid1->Table(), NoPartCursor,
                                       [](const tavrino::ComponentTable& table, int r) {
                                         return tavrino::HasNoPart(table.Cell(tavrino::kPart, r));
                                       });
  GoToRow(row > 0 ? row : 1);
}

void TForm1::Button6Click() {
  Button6->setText(QStringLiteral("Next New"));
  const int row = tavrino::FindNextRow(StringGrid1->Table(), NewCursor,
                                       [](const tavrino::ComponentTable& table, int r) {
                                         return tavrino::IsMarkedNew(table.Cell(tavrino::kPart, r));
                                       });
  GoToRow(row > 0 ? row : 1);
}

void TForm1::StringGrid1KeyPress(QChar key) {
  // A character without a byte in the cell encoding begins no reference.
  const bool has_byte = key.unicode() <= 0xFF;
  // The cast keeps the low byte only, so U+0141 would become 0x41, an A; has_byte keeps it from
  // matching.
  const auto byte = static_cast<unsigned char>(key.unicode());
  // All keys share one cursor: after C lands on row 4, R is looked for from row 5 on.
  const int row = tavrino::FindNextRow(
      StringGrid1->Table(), KeyCursor, [&](const tavrino::ComponentTable& table, int r) {
        return has_byte && tavrino::RefDesStartsWithKey(table.Cell(tavrino::kRefDes, r), byte);
      });
  GoToRow(row > 0 ? row : 1);
}
