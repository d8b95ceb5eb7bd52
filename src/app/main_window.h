#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>

#include "core/table/component_table.h"
#include "ui/file_dialog.h"

class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QMimeData;
class QPushButton;
class QResizeEvent;
class QTimer;
class Board;

namespace ui {
class EditBox;
class StatusBar;
class StringGrid;
}  // namespace ui

// The main window: the widgets that show the open board (board.h) and the commands that change
// it. The commands are defined in files named after them: netlist_commands.cpp, map_commands.cpp,
// part_editing.cpp, row_searches.cpp, keyboard.cpp, file_drops.cpp and unsaved_work.cpp; what
// the widgets show of the board in board_view.cpp.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 459;
  static constexpr int kClientHeight = 468;
  static const char kCaption[];
  static const char kInitialHint[];

  // The file types of the open dialog and of the save dialog, numbered as their filter texts
  // list them.
  enum OpenFileType : int { kOpenNetlist = 1, kOpenMap = 2, kOpenPartFile = 3 };
  enum SaveFileType : int { kSaveAlt = 1, kSaveMap = 2 };
  // The panels of the status bar, from the left.
  enum StatusPanel : int { kComponentsPanel = 0, kNoPartsPanel = 1, kNewPanel = 2, kNotePanel = 3 };

  explicit MainWindow(QWidget* parent = nullptr);

  // Opens the netlist at `path`, an absolute path handed over from outside the window (the
  // command line, a drop), as Open NET does with that file picked: asks about unsaved part names
  // first (MaybeSaveMap) and does nothing when the user cancels. Returns whether the netlist's
  // components now fill the table.
  bool OpenGivenNetlist(const QString& path);
  // Opens the files a command line names (either path may be empty): the netlist as
  // OpenGivenNetlist does, then, once its components fill the table, the map file as Load MPF
  // does with that file picked. Given a map file alone, Open NET asks for its netlist first,
  // starting in the map file's folder; the map is loaded only when one is opened.
  void OpenGivenFiles(const QString& netlist_path, const QString& map_path);

 protected:
  // Asks about unsaved part names (MaybeSaveMap); the window stays open when the user cancels or
  // the map file is not saved.
  void closeEvent(QCloseEvent* event) override;
  // The grid takes the room the window gains over its first size; the search buttons and the
  // status bar keep to the bottom edge, the file names and buttons to the top left.
  void resizeEvent(QResizeEvent* event) override;

  // One local file dropped anywhere on the window (file_drops.cpp): a netlist (.net) opens as with
  // Open NET; once a netlist has been chosen, a map file (.mpf) merges as with Load MPF, and a
  // part file (.prt) on the FootPrint cell of a data row names the parts as a pick there does.
  // Extensions match in any case. Anything else is refused, and so is a part file elsewhere.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class MainWindowTestAccess;

  // Open NET: asks about unsaved part names (MaybeSaveMap), then for the netlist, and opens it.
  // Returns whether a netlist's components now fill the table.
  bool OpenNetlist();
  // Reads the netlist at `path` into the board (Board::OpenNetlist); the result is whether it
  // listed components. Asks nothing: a caller asks MaybeSaveMap() first.
  bool OpenNetlistFile(const QString& path);
  // Save ALT: writes the netlist with its PARTS section named from the table, provided the
  // netlist on disk still holds the bytes that Open NET read.
  void SaveAlt();
  // Save MPF: writes the map file of the table and marks the Part column as saved. Returns
  // whether the file was written (false when the dialog was cancelled or the save failed).
  bool SaveMap();
  // Load MPF: asks for a map file and merges it into the Part column.
  void LoadMap();
  // Merges the map file at `path` into the Part column, as one step of its history.
  void LoadMapFile(const QString& path);

  // Stores what the open edit box holds. Then, when the Part column differs from what the last
  // Save MPF wrote (or, without one, from the table as opened), asks whether to save it: Save
  // runs Save MPF, Discard goes on, Cancel stops. Returns whether the caller may throw the part
  // names away.
  bool MaybeSaveMap();

  // A double-click on a cell of the grid, or F2 on its current cell: a part-file pick on a
  // FootPrint cell, the edit box on a Part cell, nothing on any other.
  void ChangeCurrentCell();
  void ChangeCell(int col, int row);
  void PickPartFile(int row);
  // Names the parts from the part file at `path` as a pick of it on the FootPrint cell of `row`
  // does, as one step of the history, and remembers its folder for the next pick.
  void AssignPartFile(int row, const QString& path);
  void StartPartEdit(int row);
  // Stores the edit box's text in the Part cell it was opened over, when the user changed it, and
  // closes the box.
  void FinishPartEdit();
  // Closes the edit box without storing anything.
  void CancelPartEdit();
  // Hides the edit box and gives the grid the focus.
  void ClosePartEdit();

  // The keys of the commands: Ctrl+O, Ctrl+L, Ctrl+S and Ctrl+E, F3 and Shift+F3 each press
  // their button, named in its tooltip; F2 on the grid changes its current cell; Ctrl+Z undoes
  // a step of the Part column's history, Ctrl+Shift+Z and Ctrl+Y redo it.
  void SetUpKeys();
  // Does what a click on `button` does, while the button can be clicked: the open edit box's text
  // is stored first, as the focus leaving it for the button would.
  void PressButtonByKey(QPushButton* button);

  // The searches: each moves to the next row after the current one that needs the user,
  // wrapping around to the top; without one, the current cell stays. A search button's caption
  // says "Next ..." once it has been clicked (FindNextPart), and again "Find ..." once it is
  // hidden, with nothing left to find (ShowSearchButton).
  void FindNextPart(QPushButton* button, const char* next_caption,
                    bool (*accepts)(std::string_view part));
  void JumpToReference(QChar key);
  void GoToNextRow(const std::function<bool(const tavrino::ComponentTable&, int)>& accepts);
  // Makes the FootPrint cell of `row` the grid's current cell, scrolling it into view.
  void GoToRow(int row);

  // What the widgets show of the board (board_view.cpp). The table: the grid, the number of
  // components, the counts of rows without a part and of NEW rows, each search button while its
  // count is above 0.
  void ShowTable();
  void UpdateCounts();
  static void ShowSearchButton(QPushButton* button, int count, const char* find_caption);
  // The files: the name fields, and the buttons that need a netlist.
  void ShowFiles();
  // What a name field shows for `path`: its base name; blanks for none.
  static QString NameFieldText(const QString& path);

  // Moves the usage hint in status panel 3 on by one character.
  void TickHint();
  // Shows `note` in status panel 3 for a few seconds, in place of the usage hint.
  void ShowNote(const QString& note);
  // "1 row", "2 rows": `count` and `thing`, with the plural's "s" when it is not 1.
  static QString Counted(qsizetype count, const char* thing);

  // Whether a save may go to `path`: a new name, a device or a pipe, or the file that this
  // window last loaded or saved in the same role (`role_path`) may; another existing file only
  // when the user answers that it may be replaced.
  bool MayReplace(const QString& path, const QString& role_path);

  // What a drop of `data` at `pos` (window coordinates) does. `kind` is what the window takes
  // the one file for in its present state, kNone when it takes none; a part file is taken only
  // where `row` (the data row of the FootPrint cell under `pos`) is not 0.
  struct FileDrop {
    enum class Kind { kNone, kNetlist, kMap, kPartFile };
    Kind kind = Kind::kNone;
    QString path;
    int row = 0;
    bool Taken() const { return kind != Kind::kNone && (kind != Kind::kPartFile || row >= 1); }
  };
  FileDrop FileDropAt(const QMimeData* data, QPoint pos) const;
  // Does what a drop taken by dropEvent stands for.
  void TakeFileDrop(const FileDrop& drop);

  // What the window works on; the controls show it.
  Board* board_ = nullptr;

  // Controls, in their order on the window.
  QFrame* name_frame_;
  QLabel* net_label_;
  QLabel* net_name_field_;
  QLabel* map_label_;
  QLabel* map_name_field_;
  QLabel* alt_label_;
  QLabel* alt_name_field_;
  QPushButton* open_net_button_;
  QPushButton* load_map_button_;
  QPushButton* save_map_button_;
  QPushButton* save_alt_button_;
  ui::EditBox* part_edit_;
  ui::StringGrid* grid_;
  QPushButton* find_no_part_button_;
  QPushButton* find_new_button_;
  ui::StatusBar* status_bar_;
  ui::FileDialog open_dialog_;
  ui::FileDialog save_dialog_;
  QTimer* hint_timer_;

  // The usage hint that scrolls through status panel 3, one character per tick, unless a note
  // stands there until note_timer_ ends it.
  std::string hint_ticker_;
  QTimer* note_timer_;

  // The Part row the edit box was opened over; 0 while it is closed.
  int edit_row_ = 0;
};
