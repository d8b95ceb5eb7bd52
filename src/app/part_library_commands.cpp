/*
 * Connects the part library panel to the board and the grid, in both directions. A folder chosen
 * in the panel or in the dialog is written to the board, and Follow copies the board's folder back
 * to the panel. Changes of the current cell or of the rows reorder the list through ShowContext.
 * These updates are skipped while the panel is hidden, so Follow has to run when it comes up.
 */
#include "app/part_library_commands.h"

#include <QDir>
#include <string>
#include <vector>

#include "app/board.h"
#include "app/file_dialogs.h"
#include "app/part_name_text.h"
#include "app/row_searches.h"
#include "core/editing/part_names.h"
#include "core/table/component_table.h"
#include "ui/component_grid.h"
#include "ui/part_library_panel.h"
#include "ui/text_codec.h"

PartLibraryCommands::PartLibraryCommands(Board& board, ui::ComponentGrid& grid,
                                         ui::PartLibraryPanel& panel, FileDialogs& dialogs,
                                         RowSearches& searches, QWidget* window)
    : QObject(window),
      board_(board),
      grid_(grid),
      panel_(panel),
      dialogs_(dialogs),
      searches_(searches),
      window_(window) {
  connect(&panel_, &ui::PartLibraryPanel::PartChosen, this, &PartLibraryCommands::NameWithPart);
  connect(&panel_, &ui::PartLibraryPanel::FolderChanged, this,
          [this](const QString& folder) { board_.SetPartDir(folder); });
  connect(&panel_, &ui::PartLibraryPanel::FolderAsked, this, [this] {
    if (const auto folder = dialogs_.AskPartFolder()) {
      board_.SetPartDir(*folder);
      panel_.FocusList();
    }
  });
  connect(&board_, &Board::FoldersChanged, this, [this] {
    if (panel_.isVisible()) Follow();
  });
  connect(&grid_, &ui::ComponentGrid::CurrentCellChanged, this, [this] {
    if (panel_.isVisible()) ShowContext();
  });
  connect(&board_, &Board::RowsChanged, this, [this] {
    if (panel_.isVisible()) ShowContext();
  });
}

void PartLibraryCommands::Follow() {
  // The folder as the panel shows it: without the separator the board keeps at its end.
  QString folder = QDir::fromNativeSeparators(board_.PartDir());
  // A lone "/" keeps its separator, as it is the whole path; "/lib/parts/" becomes "/lib/parts".
  if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  folder = QDir::toNativeSeparators(folder);
  // A folder the panel already shows is not set again, so a change that began in the panel is not
  // sent back to it.
  if (folder != panel_.Folder()) panel_.SetFolder(folder);
  ShowContext();
}

QStringList PartLibraryCommands::GivenParts(int row) const {
  QStringList given;
  // Row 0 holds the titles: with a RowCount of 5, rows 1 to 4 are components.
  if (row < 1 || row >= board_.Table().RowCount()) return given;
  const std::string_view footprint = board_.Table().Cell(tavrino::kFootPrint, row);
  for (const std::string_view part : tavrino::PartNamesOfFootprint(board_.Table(), footprint)) {
    given.append(ui::ToScreenText(part, board_.Encoding()));
  }
  return given;
}

void PartLibraryCommands::ShowContext() {
  const int row = grid_.Row();
  // With no component row current, the panel keeps the order it had.
  if (row < 1 || row >= board_.Table().RowCount()) return;
  panel_.SetContext(grid_.CellText(tavrino::kFootPrint, row), GivenParts(row));
}

void PartLibraryCommands::NameWithPart(const QString& part) {
  const int row = grid_.Row();
  if (!board_.HasNetlist() || row < 1 || row >= board_.Table().RowCount()) return;
  // The name is converted before any row is touched: without a result, the table and the current
  // cell stay as they were.
  const std::optional<std::string> cells_name =
      PartNameForCellsOrReport(window_, part, board_.Encoding());
  if (!cells_name) return;
  const std::string& name = *cells_name;
  QString note;
  // Several selected rows take precedence even when the current row is not among them.
  if (grid_.HasSeveralSelectedRows()) {
    note = Board::DescribePick(part, board_.NameRows(grid_.SelectedRows(), name));
  } else {
    const Board::GroupNaming group = board_.NameFootprintGroup(row, name);
    note = Board::DescribePick(part, group.summary, group.left);
  }
  // On to the next group; the note of the naming stands, not the search's.
  if (searches_.CanFindNoPart()) searches_.FindNextNoPart();
  emit Note(note);
}
