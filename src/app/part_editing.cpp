#include <string>
#include <vector>

#include "app/board.h"
#include "app/main_window.h"
#include "core/editing/part_assignment.h"
#include "core/editing/part_changes.h"
#include "core/table/component_table.h"
#include "core/textfile/file_names.h"
#include "ui/edit_box.h"
#include "ui/message_box.h"
#include "ui/string_grid.h"
#include "ui/text_codec.h"

void MainWindow::ChangeCurrentCell() {
  // The wheel may have scrolled the current cell away; the edit box must open over it.
  grid_->ScrollToRow(grid_->Row());
  ChangeCell(grid_->Col(), grid_->Row());
}

void MainWindow::ChangeCell(int col, int row) {
  // Titles are no component: a double-click on them does nothing.
  if (row < 1 || row >= board_->Table().RowCount()) return;
  if (col == tavrino::kFootPrint) {
    PickPartFile(row);
  } else if (col == tavrino::kPart) {
    StartPartEdit(row);
  }
}

void MainWindow::PickPartFile(int row) {
  const auto path = open_dialog_.Execute({.filter_index = kOpenPartFile,
                                          .file_name = QStringLiteral(" "),
                                          .initial_dir = board_->PartDir(),
                                          .default_ext = {}});
  if (!path) return;
  AssignPartFile(row, *path);
}

void MainWindow::AssignPartFile(int row, const QString& path) {
  board_->SetPartDirOf(path);
  // The name goes into the cells in the netlist's own encoding, or not at all.
  const ui::CellEncoding encoding = board_->Encoding();
  const QString part_name = ui::PathFromBytes(tavrino::PartNameOfFile(ui::PathToBytes(path)));
  if (!ui::HasBytesFor(part_name, encoding)) {
    ui::ShowMessage(this, QStringLiteral("The part name \"%1\" cannot be written in this "
                                         "netlist's text")
                              .arg(part_name));
    return;
  }
  const std::string name_bytes = ui::FromScreenText(part_name, encoding);
  std::vector<tavrino::PartChange> changes =
      board_->RecordPartChanges([&](tavrino::ComponentTable& table) {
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
  board_->CommitPartChanges(std::move(changes));
  ShowNote(note);
}

void MainWindow::StartPartEdit(int row) {
  part_edit_->setGeometry(grid_->EditorRect(tavrino::kPart, row));
  part_edit_->SetEncoding(board_->Encoding());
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
  const tavrino::ComponentTable& table = board_->Table();
  if (part_edit_->isModified() && edit_row_ >= 1 && edit_row_ < table.RowCount()) {
    std::string typed = ui::FromScreenText(part_edit_->text(), board_->Encoding());
    const std::string& before = table.Cell(tavrino::kPart, edit_row_);
    if (typed != before) changes.push_back({edit_row_, before, std::move(typed)});
  }
  ClosePartEdit();
  board_->CommitPartChanges(std::move(changes));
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
