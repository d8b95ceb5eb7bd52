#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "app/board.h"

class QCloseEvent;
class QFrame;
class QLabel;
class QPushButton;
class QResizeEvent;
class QTimer;
class QToolButton;
class FileCommands;
class FileDialogs;
class FileDrops;
class PartEditor;
class PartLibraryCommands;
class RecentBoards;
class RevisionReportWindow;
class RowSearches;
class RulesCommands;
class Settings;

namespace ui {
class ComponentGrid;
class EditBox;
class PartLibraryPanel;
class StatusBar;
}  // namespace ui

// The main window: builds the widgets that show the open board (board.h) and wires them to the
// commands that change it. The commands live in classes of their own: FileCommands (Open NET,
// Load MPF, Save MPF, Save ALT), PartEditor (the edit box and the part-file pick), RowSearches
// (the search buttons and the letter jump), RulesCommands (Apply rules, Save rules), FileDrops
// (files dropped on the window), RecentBoards (the boards worked on last) and PartLibraryCommands
// (the part library beside the table, F9); the report of a map's revision has a window of its own
// (RevisionReportWindow). What the window itself does: it
// lays the widgets out, gives the commands their keys, shows the board's table, counts and files as
// they change, and the usage hint and notes in the status bar; and it opens as it was last closed
// (Settings). The controls lie on the central widget, the status bar along the bottom edge is the
// window's own, so that a screen reader finds the frame, its caption and its status bar.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 459;
  static constexpr int kClientHeight = 468;
  static const char kCaption[];
  static const char kInitialHint[];

  // The panels of the status bar, from the left.
  enum StatusPanel : int { kComponentsPanel = 0, kNoPartsPanel = 1, kNewPanel = 2, kNotePanel = 3 };

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Opens the files handed over from outside the window (the command line): see
  // FileCommands::OpenStartFiles.
  void OpenStartFiles(const QString& netlist_path, const QString& map_path);

 protected:
  // Asks about unsaved part names (FileCommands::MaybeSaveMap); the window stays open when the
  // user cancels or the map file is not saved. A window that closes remembers its size, place
  // and column widths for the next run.
  void closeEvent(QCloseEvent* event) override;
  // The grid takes the room the window gains over its first size, but for the part library's
  // when it is shown, which lies along the right edge; the search buttons keep to the bottom
  // edge, above the status bar, the file names and buttons to the top left.
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class MainWindowTestAccess;

  // The keys of the commands: Ctrl+O, Ctrl+L, Ctrl+S and Ctrl+E, F3 and Shift+F3, Ctrl+Shift+L
  // and Ctrl+Shift+S (Apply rules, Save rules) and Ctrl+R (the recent boards) each press their
  // button while it can be clicked, named in its tooltip; Ctrl+Shift+R brings the revision
  // report;
  // F2 on the grid edits its current cell; Ctrl+Z undoes a step of the Part column's history,
  // Ctrl+Shift+Z and Ctrl+Y redo it; F9 shows or hides the part library, F6 moves the focus
  // between the table and the library.
  void SetUpKeys();
  // Shows or hides the part library beside the table: the window widens by the library's room
  // where the screen has it, so that the table keeps its size, and narrows again. Remembered for
  // the next run. A window that opens with its library shown has its room already.
  void ShowPartLibrary(bool shown, bool resize_window = true);
  // The room the part library takes at the window's right edge; 0 while it is hidden.
  int PartLibraryRoom() const;
  bool IsPartLibraryShown() const;
  // The library and its commands are made when it is first shown: a window that never shows it
  // does not pay for it.
  void MakePartLibrary();

  // What the widgets show of the board. The counts: the number of components, of rows without a
  // part and of NEW rows.
  void ShowCounts();
  // The files: the name fields, and the buttons that need a netlist.
  void ShowFiles();
  // The caption: the program and its version, then the open netlist's file name, marked while
  // its part names are not saved.
  void ShowCaption();
  // Says in the status bar what an undo or redo did, and scrolls its first row into view.
  void ShowHistoryStep(const char* verb, const std::optional<Board::HistoryStep>& step);

  // Moves the usage hint in status panel 3 on by one character.
  void TickHint();
  // Shows `note` in status panel 3 for a few seconds, in place of the usage hint.
  void ShowNote(const QString& note);

  // Controls, in their order on the window.
  QFrame* name_frame_;
  QLabel* net_label_;
  QLabel* net_name_field_;
  QToolButton* recent_button_;
  QLabel* map_label_;
  QLabel* map_name_field_;
  QLabel* alt_label_;
  QLabel* alt_name_field_;
  QPushButton* open_net_button_;
  QPushButton* load_map_button_;
  QPushButton* save_map_button_;
  QPushButton* save_alt_button_;
  ui::EditBox* part_edit_;
  ui::ComponentGrid* grid_;
  QPushButton* find_no_part_button_;
  QPushButton* find_new_button_;
  QPushButton* apply_rules_button_;
  QPushButton* save_rules_button_;
  ui::StatusBar* status_bar_;
  ui::PartLibraryPanel* library_panel_ = nullptr;
  QTimer* hint_timer_;

  // The usage hint that scrolls through status panel 3, one character per tick, unless a note
  // stands there until note_timer_ ends it.
  std::string hint_ticker_;
  QTimer* note_timer_;

  // What the window works on; the controls show it.
  Board* board_ = nullptr;
  // The commands.
  std::unique_ptr<FileDialogs> dialogs_;
  PartEditor* editor_ = nullptr;
  FileCommands* files_ = nullptr;
  RowSearches* searches_ = nullptr;
  FileDrops* drops_ = nullptr;
  RulesCommands* rules_ = nullptr;
  PartLibraryCommands* library_ = nullptr;
  // The report of the last map merged that did not fit, in a window of its own.
  RevisionReportWindow* report_window_ = nullptr;

  // What is remembered between runs, and the boards worked on last.
  std::unique_ptr<Settings> settings_;
  RecentBoards* recent_ = nullptr;
};
