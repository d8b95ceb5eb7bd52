#include <string>

#include "app/main_window.h"
#include "editing/part_assignment.h"
#include "textfile/file_names.h"
#include "ui/edit_box.h"
#include "ui/message_box.h"
#include "ui/string_grid.h"
#include "ui/text_codec.h"

void MainWindow::ChangeCellAt(QPoint client_pos) {
  const QPoint cell = grid_->MouseToCell(client_pos);
  // Titles are no component: a double-click on them does nothing.
  if (cell.y() < 1) return;
  if (cell.x() == tavrino::kFootPrint) {
    PickPartFile(cell.y());
  } else if (cell.x() == tavrino::kPart) {
    StartPartEdit(cell.y());
  }
}

void MainWindow::PickPartFile(int row) {
  const auto path = open_dialog_.Execute({.filter_index = 3,
                                          .file_name = QStringLiteral(" "),
                                          .initial_dir = part_dir_,
                                          .default_ext = {}});
  if (!path) return;
  const std::string path_bytes = ui::PathToBytes(*path);
  part_dir_ = ui::PathFromBytes(tavrino::FolderPart(path_bytes));
  // The name goes into the cells in the netlist's own encoding, or not at all.
  const QString part_name = ui::PathFromBytes(tavrino::PartNameOfFile(path_bytes));
  if (!ui::HasBytesFor(part_name, grid_->Encoding())) {
    ui::ShowMessage(this, QStringLiteral("The part name \"%1\" cannot be written in this "
                                         "netlist's text")
                              .arg(part_name));
    return;
  }
  tavrino::AssignPartByFootprint(grid_->Table(), row,
                                 ui::FromScreenText(part_name, grid_->Encoding()));
  grid_->TableChanged();
  UpdateCounts();
}

void MainWindow::StartPartEdit(int row) {
  const QRect rect = grid_->CellRect(tavrino::kPart, row);
  part_edit_->move(rect.left() + grid_->x() + 1, rect.top() + grid_->y() + 1);
  part_edit_->resize(grid_->GridLineWidth() + 73, grid_->DefaultRowHeight());
  part_edit_->clear();
  part_edit_->SetEncoding(grid_->Encoding());
  edit_row_ = row;
  part_edit_->show();
  part_edit_->raise();
  part_edit_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::FinishPartEdit() {
  if (!part_edit_->isVisible()) return;
  // The text belongs to the cell the box was opened over, wherever the current cell went since.
  if (edit_row_ >= 1 && edit_row_ < grid_->RowCount()) {
    grid_->SetCell(tavrino::kPart, edit_row_,
                   ui::FromScreenText(part_edit_->text(), grid_->Encoding()));
  }
  edit_row_ = 0;
  part_edit_->hide();
  grid_->setFocus(Qt::OtherFocusReason);
  UpdateCounts();
}
