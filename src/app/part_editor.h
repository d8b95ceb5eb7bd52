#pragma once

#include <QObject>
#include <QString>

class Board;
class FileDialogs;

namespace ui {
class ComponentGrid;
class EditBox;
}  // namespace ui

// The part editor: how the user names rows in the grid. A double-click or F2 on a FootPrint
// cell picks a part file, whose name goes to that row and the later rows of its footprint; on a
// Part cell it opens the edit box over the cell, whose text the row gets when the user is done.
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
  void OpenEditBox(int row);
  // Closes the edit box without storing anything.
  void CancelEdit();
  // Hides the edit box and gives the grid the focus.
  void CloseEditBox();

  Board& board_;
  ui::ComponentGrid& grid_;
  ui::EditBox& edit_box_;
  FileDialogs& dialogs_;
  QWidget* window_;
  // The Part row the edit box was opened over; 0 while it is closed.
  int edit_row_ = 0;
};
