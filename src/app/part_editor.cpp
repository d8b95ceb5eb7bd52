#include "app/part_editor.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QStringListModel>
#include <QWidget>
#include <algorithm>
#include <string>
#include <unordered_set>

#include "app/board.h"
#include "app/file_dialogs.h"
#include "app/part_name_text.h"
#include "core/editing/part_names.h"
#include "core/library/part_library.h"
#include "core/table/component_table.h"
#include "core/textfile/file_names.h"
#include "ui/component_grid.h"
#include "ui/edit_box.h"
#include "ui/text_codec.h"

PartEditor::PartEditor(Board& board, ui::ComponentGrid& grid, ui::EditBox& edit_box,
                       FileDialogs& dialogs, QWidget* window)
    : QObject(window),
      board_(board),
      grid_(grid),
      edit_box_(edit_box),
      dialogs_(dialogs),
      window_(window),
      completer_(new QCompleter(this)),
      known_names_(new QStringListModel(this)) {
  // Names match the typed text anywhere in them, in any case. The box's own keys stay: Up, Down
  // and Return take a name from the list, Escape closes the list before the box.
  completer_->setModel(known_names_);
  completer_->setFilterMode(Qt::MatchContains);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setCompletionMode(QCompleter::PopupCompletion);
  completer_->setMaxVisibleItems(10);
  edit_box_.OfferCompletions(completer_);
  connect(&grid_, &ui::ComponentGrid::CellDoubleClicked, this, &PartEditor::EditCell);
  connect(&edit_box_, &ui::EditBox::Finished, this, &PartEditor::StoreEdit);
  connect(&edit_box_, &ui::EditBox::Cancelled, this, &PartEditor::CancelEdit);
  // The open edit box stays over its cell when the grid's size or columns change: its row is
  // kept in view, and the box follows the cell's place and width.
  connect(&grid_, &ui::ComponentGrid::LayoutChanged, this, [this] {
    if (edit_box_.isVisible()) grid_.ScrollToRow(edit_row_);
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

QStringList PartEditor::PartFiles() const {
  if (board_.PartDir().isEmpty()) return {};
  return QDir(board_.PartDir()).entryList({QStringLiteral("*.prt")}, QDir::Files | QDir::Readable);
}

QString PartEditor::BestFittingPartFile(int row) const {
  const QStringList files = PartFiles();
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(files.size()));
  for (const QString& file : files) {
    names.emplace_back(tavrino::PartNameOfFile(ui::PathToBytes(file)));
  }
  const tavrino::PartLibrary library(names);
  const std::string footprint = ui::PathToBytes(grid_.CellText(tavrino::kFootPrint, row));
  const tavrino::PartOrder order = library.Order(footprint, {});
  if (order.given_start == 0) return {};
  const std::string& best = library.Name(order.names.front());
  for (qsizetype i = 0; i < files.size(); ++i) {
    if (names[static_cast<size_t>(i)] == best) return files[i];
  }
  return {};
}

void PartEditor::PickPartFile(int row) {
  const auto path = dialogs_.AskPartFile(BestFittingPartFile(row));
  if (!path) return;
  NameFromPartFile(row, *path);
}

std::vector<int> PartEditor::SelectionAt(int row) const {
  if (!grid_.HasSeveralSelectedRows() || !grid_.IsRowSelected(row)) return {};
  return grid_.SelectedRows();
}

void PartEditor::NameFromPartFile(int row, const QString& path) {
  board_.SetPartDirOf(path);
  const QString part_name = ui::PathFromBytes(tavrino::PartNameOfFile(ui::PathToBytes(path)));
  const std::optional<std::string> cells_name =
      PartNameForCellsOrReport(window_, part_name, board_.Encoding());
  if (!cells_name) return;
  const std::string& name = *cells_name;
  const std::vector<int> selection = SelectionAt(row);
  const tavrino::PartChangeSummary named =
      selection.empty() ? board_.NameByFootprint(row, name) : board_.NameRows(selection, name);
  // The name is cut at its first dot (SO8.V2.prt gives SO8), and a pick names later rows of the
  // footprint over names typed there: the user sees which name, how many, and how to take it
  // back.
  emit Note(Board::DescribePick(part_name, named));
}

void PartEditor::ClearSelectedParts() {
  if (edit_box_.isVisible()) return;
  const std::vector<int> rows = grid_.SelectedRows();
  const tavrino::PartChangeSummary cleared = board_.ClearParts(rows);
  if (cleared.rows > 0) {
    emit Note(board_.DescribeNaming(cleared.rows, tavrino::kNoPartMarker) +
              QStringLiteral(" (Ctrl+Z)"));
  }
}

QStringList PartEditor::KnownPartNames() const {
  const tavrino::CellEncoding encoding = board_.Encoding();
  std::vector<std::string_view> names = tavrino::PartNamesOfTable(board_.Table());
  for (const std::string& name : board_.MapPartNames()) names.push_back(name);
  std::vector<std::string> file_names;
  for (const QString& file : PartFiles()) {
    const QString name = ui::PathFromBytes(tavrino::PartNameOfFile(ui::PathToBytes(file)));
    // A part file whose name this netlist's text cannot hold is refused when picked, too.
    if (!name.isEmpty() && ui::HasBytesFor(name, encoding)) {
      file_names.push_back(ui::FromScreenText(name, encoding));
    }
  }
  for (const std::string& name : file_names) names.push_back(name);

  std::unordered_set<std::string_view> seen;
  QStringList shown;
  for (const std::string_view name : names) {
    if (seen.insert(name).second) shown.append(ui::ToScreenText(name, encoding));
  }
  std::sort(shown.begin(), shown.end(), [](const QString& a, const QString& b) {
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
  });
  return shown;
}

void PartEditor::OpenEditBox(int row) {
  edit_rows_ = SelectionAt(row);
  // The names that fit the row's footprint come first, each part in name order.
  QStringList names = KnownPartNames();
  const std::string footprint = ui::PathToBytes(grid_.CellText(tavrino::kFootPrint, row));
  std::stable_partition(names.begin(), names.end(), [&footprint](const QString& name) {
    return tavrino::PartFitsFootprint(ui::PathToBytes(name), footprint);
  });
  known_names_->setStringList(names);
  // All of it selected: typing replaces the part, as in an empty box.
  edit_box_.setText(grid_.CellText(tavrino::kPart, row));
  opened_text_ = edit_box_.text();
  edit_box_.selectAll();
  edit_row_ = row;
  // The grid's view lays the box over the cell, shows it and gives it the focus.
  if (!grid_.OpenEditor(tavrino::kPart, row, &edit_box_)) {
    edit_row_ = 0;
    edit_rows_.clear();
    return;
  }
  edit_box_.raise();
}

void PartEditor::StoreEdit() {
  if (!edit_box_.isVisible()) return;
  // The text belongs to the cells the box was opened for, wherever the current cell went since.
  // Unless the user typed, they stay as they were, even one longer than the box can hold.
  const int row = edit_row_;
  const std::vector<int> rows = std::move(edit_rows_);
  // A name taken from the list of known names is set, not typed: the box no longer counts it
  // as modified.
  const bool typed = edit_box_.isModified() || edit_box_.text() != opened_text_;
  const std::string text = ui::FromScreenText(edit_box_.text(), board_.Encoding());
  CloseEditBox();
  if (!typed) return;
  if (rows.empty()) {
    board_.NameRow(row, text);
    return;
  }
  const tavrino::PartChangeSummary named = board_.NameRows(rows, text);
  if (named.rows > 0)
    emit Note(board_.DescribeNaming(named.rows, text) + QStringLiteral(" (Ctrl+Z)"));
}

void PartEditor::CancelEdit() {
  if (!edit_box_.isVisible()) return;
  CloseEditBox();
}

void PartEditor::CloseEditBox() {
  edit_row_ = 0;
  edit_rows_.clear();
  if (completer_->popup()) completer_->popup()->hide();
  edit_box_.hide();
  grid_.CloseEditor(&edit_box_);
  grid_.setFocus(Qt::OtherFocusReason);
}
