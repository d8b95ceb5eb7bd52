#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/editing/part_assignment.h"
#include "core/editing/part_changes.h"
#include "core/table/component_table.h"
#include "core/textfile/file_names.h"
#include "ui/edit_box.h"
#include "ui/message_box.h"
#include "ui/string_grid.h"
#include "ui/text_codec.h"

void MainWindow::ChangeCellAt(QPoint client_pos) { ChangeCell(grid_->MouseToCell(client_pos)); }

void MainWindow::ChangeCurrentCell() {
  // The wheel may have scrolled the current cell away; the edit box must open over it.
  grid_->ScrollToRow(grid_->Row());
  ChangeCell(QPoint(grid_->Col(), grid_->Row()));
}

void MainWindow::ChangeCell(QPoint cell) {
  // Titles are no component: a double-click on them does nothing.
  if (cell.y() < 1 || cell.y() >= grid_->RowCount()) return;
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
  AssignPartFile(row, *path);
}

void MainWindow::AssignPartFile(int row, const QString& path) {
  const std::string path_bytes = ui::PathToBytes(path);
  part_dir_ = ui::PathFromBytes(tavrino::FolderPart(path_bytes));
  // The name goes into the cells in the netlist's own encoding, or not at all.
  const QString part_name = ui::PathFromBytes(tavrino::PartNameOfFile(path_bytes));
  if (!ui::HasBytesFor(part_name, grid_->Encoding())) {
    ui::ShowMessage(this, QStringLiteral("The part name \"%1\" cannot be written in this "
                                         "netlist's text")
                              .arg(part_name));
    return;
  }
  const std::string name_bytes = ui::FromScreenText(part_name, grid_->Encoding());
  std::vector<tavrino::PartChange> changes =
      tavrino::RecordPartChanges(grid_->Table(), [&](tavrino::ComponentTable& table) {
        tavrino::AssignPartByFootprint(table, row, name_bytes);
      });
  // A pick names every later row of the footprint, over names typed there by hand too: the
  // user learns how many, and how to take it back.
  int replaced = 0;
  for (const tavrino::PartChange& change : changes) {
    replaced += !tavrino::HasNoPart(change.before) && !tavrino::IsMarkedNew(change.before);
  }
  QString note = Counted(std::ssize(changes), "row") + QStringLiteral(" named, ") +
                 QString::number(replaced) + QStringLiteral(" replaced");
  if (replaced > 0) note += QStringLiteral(" (Ctrl+Z)");
  CommitPartChanges(std::move(changes));
  ShowNote(note);
}

void MainWindow::StartPartEdit(int row) {
  part_edit_->setGeometry(grid_->EditorRect(tavrino::kPart, row));
  part_edit_->SetEncoding(grid_->Encoding());
  // All of it selected: typing replaces the part, as in an empty box.
  part_edit_->setText(grid_->CellText(tavrino::kPart, row));
  part_edit_->selectAll();
  edit_row_ = row;
  part_edit_->show();
  part_edit_->raise();
  part_edit_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::FinishPartEdit() {
  if (!part_edit_->isVisible()) return;
  std::vector<tavrino::PartChange> changes;
  // The text belongs to the cell the box was opened over, wherever the current cell went since.
  // Unless the user typed, the cell stays as it was, even one longer than the box can hold.
  if (part_edit_->isModified() && edit_row_ >= 1 && edit_row_ < grid_->RowCount()) {
    std::string typed = ui::FromScreenText(part_edit_->text(), grid_->Encoding());
    const std::string& before = grid_->Cell(tavrino::kPart, edit_row_);
    if (typed != before) changes.push_back({edit_row_, before, std::move(typed)});
  }
  ClosePartEdit();
  CommitPartChanges(std::move(changes));
}

void MainWindow::CancelPartEdit() {
  if (!part_edit_->isVisible()) return;
  ClosePartEdit();
}

void MainWindow::ClosePartEdit() {
  edit_row_ = 0;
  part_edit_->hide();
  grid_->setFocus(Qt::OtherFocusReason);
}
