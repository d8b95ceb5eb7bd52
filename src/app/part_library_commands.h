#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Board;
class FileDialogs;
class RowSearches;
class QWidget;

namespace ui {
class ComponentGrid;
class PartLibraryPanel;
}  // namespace ui

// The part library beside the table: the panel shows the part files of the board's part folder
// (the one picked from last), ordered for the grid's current row, and a part chosen there names
// rows as one step of the history: the selected rows when several are selected, else the current
// row and the later rows of its footprint still to do. Then the current cell goes on to the next
// row without a part, as F3 does, and the panel follows it, so that the next Return names the
// next group.
class PartLibraryCommands : public QObject {
  Q_OBJECT

 public:
  PartLibraryCommands(Board& board, ui::ComponentGrid& grid, ui::PartLibraryPanel& panel,
                      FileDialogs& dialogs, RowSearches& searches, QWidget* window);

  // Names rows with `part`, as a choice of it in the panel does.
  void NameWithPart(const QString& part);
  // The panel came up: it shows the board's part folder, ordered for the current row.
  void Follow();

  // The parts the board already gives the footprint of `row`, as the screen shows them.
  QStringList GivenParts(int row) const;

 signals:
  // A short note for the status bar about what a choice did.
  void Note(const QString& text);

 private:
  // Orders the panel's list for the grid's current row.
  void ShowContext();

  Board& board_;
  ui::ComponentGrid& grid_;
  ui::PartLibraryPanel& panel_;
  FileDialogs& dialogs_;
  RowSearches& searches_;
  QWidget* window_;
};
