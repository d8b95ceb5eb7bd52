#include "app/part_editor.h"

#include <QWidget>
#include <string>

#include "app/board.h"
#include "app/file_dialogs.h"
#include "app/note_texts.h"
#include "core/table/component_table.h"
#include "core/textfile/file_names.h"
#include "ui/component_grid.h"
#include "ui/edit_box.h"
#include "ui/message_box.h"
#include "ui/text_codec.h"

PartEditor::PartEditor(Board& board, ui::ComponentGrid& grid, ui::EditBox& edit_box,
                       FileDialogs& dialogs, QWidget* window)
    : QObject(window),
      board_(board),
      grid_(grid),
      edit_box_(edit_box),
      dialogs_(dialogs),
      window_(window) {
  connect(&grid_, &ui::ComponentGrid::CellDoubleClicked, this, &PartEditor::EditCell);
  connect(&edit_box_, &ui::EditBox::Finished, this, &PartEditor::StoreEdit);
  connect(&edit_box_, &ui::EditBox::Cancelled, this, &PartEditor::CancelEdit);
  // The open edit box stays over its cell when the grid's size or columns change: its row is
  // kept in view, and the box follows the cell's place and width.
  connect(&grid_, &ui::ComponentGrid::LayoutChanged, this, [this] {
    if (!edit_box_.isVisible()) return;
    grid_.ScrollToRow(edit_row_);
    edit_box_.setGeometry(grid_.EditorRect(tavrino::kPart, edit_row_));
  });
}

void PartEditor::EditCurrentCell() {
  // The wheel may have scrolled the current cell away; the edit box must open over it.
  grid_.ScrollToRow(grid_.Row());
  EditCell(grid_.Col(), grid_.Row());
}

void PartEditor::EditCell(int col, int row) {
  // Titles are no component: a double-click on them does nothing.
  if (row < 1 || row >= board_.Table().RowCount()) return;
  if (col == tavrino::kFootPrint) {
    PickPartFile(row);
  } else if (col == tavrino::kPart) {
    OpenEditBox(row);
  }
}

void PartEditor::PickPartFile(int row) {
  const auto path = dialogs_.AskPartFile();
  if (!path) return;
  NameFromPartFile(row, *path);
}

void PartEditor::NameFromPartFile(int row, const QString& path) {
  board_.SetPartDirOf(path);
  // The name goes into the cells in the netlist's own encoding, or not at all.
  const tavrino::CellEncoding encoding = board_.Encoding();
  const QString part_name = ui::PathFromBytes(tavrino::PartNameOfFile(ui::PathToBytes(path)));
  if (!ui::HasBytesFor(part_name, encoding)) {
    ui::ShowMessage(window_, QStringLiteral("The part name \"%1\" cannot be written in this "
                                            "netlist's text")
                                 .arg(part_name));
    return;
  }
  const tavrino::PartChangeSummary named =
      board_.NameByFootprint(row, ui::FromScreenText(part_name, encoding));
  // A pick names every later row of the footprint, over names typed there by hand too: the
  // user learns how many, and how to take it back.
  QString note = Counted(named.rows, "row") + QStringLiteral(" named, ") +
                 QString::number(named.replaced) + QStringLiteral(" replaced");
  if (named.replaced > 0) note += QStringLiteral(" (Ctrl+Z)");
  emit Note(note);
}

void PartEditor::OpenEditBox(int row) {
  edit_box_.setGeometry(grid_.EditorRect(tavrino::kPart, row));
  // All of it selected: typing replaces the part, as in an empty box.
  edit_box_.setText(grid_.CellText(tavrino::kPart, row));
  edit_box_.selectAll();
  edit_row_ = row;
  edit_box_.show();
  edit_box_.raise();
  edit_box_.setFocus(Qt::OtherFocusReason);
}

void PartEditor::StoreEdit() {
  if (!edit_box_.isVisible()) return;
  // The text belongs to the cell the box was opened over, wherever the current cell went since.
  // Unless the user typed, the cell stays as it was, even one longer than the box can hold.
  const int row = edit_row_;
  const bool typed = edit_box_.isModified();
  const std::string text = ui::FromScreenText(edit_box_.text(), board_.Encoding());
  CloseEditBox();
  if (typed) board_.NameRow(row, text);
}

void PartEditor::CancelEdit() {
  if (!edit_box_.isVisible()) return;
  CloseEditBox();
}

void PartEditor::CloseEditBox() {
  edit_row_ = 0;
  edit_box_.hide();
  grid_.setFocus(Qt::OtherFocusReason);
}
