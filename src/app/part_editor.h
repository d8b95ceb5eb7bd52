#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class Board;
class FileDialogs;
class QCompleter;
class QStringListModel;

namespace ui {
class ComponentGrid;
class EditBox;
}  // namespace ui

// The part editor: how the user names rows in the grid. A double-click or F2 on a FootPrint
// cell picks a part file, whose name goes to that row and the later rows of its footprint; on a
// Part cell it opens the edit box over the cell, whose text the row gets when the user is done,
// with the part names already known offered as the user types. On a row of a selection of
// several rows, either names exactly the selected rows. Delete clears the selected rows' parts.
class PartEditor : public QObject {
  Q_OBJECT

 public:
  PartEditor(Board& board, ui::ComponentGrid& grid, ui::EditBox& edit_box, FileDialogs& dialogs,
             QWidget* window);

  // What a double-click on a cell of the grid does: a part-file pick on a FootPrint cell, the
  // edit box on a Part cell, nothing on any other. Changes nothing by itself.
  void EditCell(int col, int row);
  // As EditCell on the grid's current cell, scrolled into view first (F2).
  void EditCurrentCell();

  // Names the parts from the part file at `path` as a pick of it on the FootPrint cell of `row`
  // does, as one step of the history, and remembers its folder for the next pick.
  void NameFromPartFile(int row, const QString& path);

  // Clears the parts of the selected rows, as one step of the history (Delete).
  void ClearSelectedParts();

  // The part names offered while a name is typed: those of the table, of the map file merged
  // last and of the part files in the folder of the last pick, as the screen shows them, each
  // once, sorted without regard to case.
  QStringList KnownPartNames() const;

  // Stores the open edit box's text in the Part cell it was opened over, when the user changed
  // it, and closes the box; nothing while it is closed. Every command that leaves the box (a
  // button, a key, a drop, closing the window) calls this first.
  void StoreEdit();

 signals:
  // A short note for the status bar about what a command did.
  void Note(const QString& text);

 private:
  friend class MainWindowTestAccess;

  void PickPartFile(int row);
  // The part files of the part folder (the folder of the last pick); none before one.
  QStringList PartFiles() const;
  // The part file of the part folder whose name fits the footprint of `row` best (see
  // tavrino::PartLibrary), for the pick to propose; empty when none fits.
  QString BestFittingPartFile(int row) const;
  void OpenEditBox(int row);
  // The rows a change on `row` names: the selection when there are several selected rows and
  // `row` is one of them; else nothing, for the one row (or the footprint's rows) alone.
  std::vector<int> SelectionAt(int row) const;
  // Closes the edit box without storing anything.
  void CancelEdit();
  // Hides the edit box and gives the grid the focus.
  void CloseEditBox();

  Board& board_;
  ui::ComponentGrid& grid_;
  ui::EditBox& edit_box_;
  FileDialogs& dialogs_;
  QWidget* window_;
  // The Part row the edit box was opened over; 0 while it is closed. The rows it names when
  // stored: that row alone when empty.
  int edit_row_ = 0;
  std::vector<int> edit_rows_;
  // What the box held when it opened.
  QString opened_text_;
  // What the edit box offers as the user types.
  QCompleter* completer_;
  QStringListModel* known_names_;
};
