#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Board;
class FileDialogs;
class QWidget;

// The file commands of the window: Open NET, Load MPF, Save MPF and Save ALT, with the questions
// they ask before work or a file is lost. Failures are shown to the user in a message box over
// `window`. The open edit box is stored by whatever starts a command (the focus leaving it for a
// button, a key, a drop), and by the question about unsaved part names (`store_edit`). What a
// command changes, the board announces.
class FileCommands : public QObject {
  Q_OBJECT

 public:
  // The netlist of the revision that the map file at a path was saved from, as far as the
  // boards worked on last know it; empty when they know none.
  using EarlierNetlistOf = std::function<QString(const QString& map_path)>;

  FileCommands(Board& board, FileDialogs& dialogs, std::function<void()> store_edit,
               EarlierNetlistOf earlier_netlist_of, QWidget* window);

  // Open NET: asks about unsaved part names (MaybeSaveMap), then for the netlist, and opens it.
  // Returns whether a netlist's components now fill the table.
  bool OpenNetlist();
  // Opens the netlist at `path`, handed over from outside the window (the command line, a drop),
  // as Open NET does with that file picked, the question included; does nothing when the user
  // cancels. Returns whether the netlist's components now fill the table.
  bool OpenNetlistFile(const QString& path);
  // Opens the files a command line names (either path may be empty): the netlist as
  // OpenNetlistFile does, then, once its components fill the table, the map file as Load MPF
  // does with that file picked. Given a map file alone, Open NET asks for its netlist first,
  // starting in the map file's folder; the map is loaded only when one is opened.
  void OpenStartFiles(const QString& netlist_path, const QString& map_path);

  // Load MPF: asks for a map file and merges it into the Part column.
  void LoadMap();
  // Merges the map file at `path` into the Part column, as one step of its history; the board
  // keeps the report of the revision, compared with the netlist the map was saved from when
  // that is known, still there and not the open one.
  void LoadMapFile(const QString& path);
  // Compare with an earlier netlist…: asks for the netlist the last map merged was saved from
  // and compares the revision with it.
  void CompareWithEarlierNetlist();
  // Gives the renumbered components of the report the parts of the components they were.
  void CarryRenumbered();
  // Save MPF: writes the map file of the table and marks the Part column as saved. Returns
  // whether the file was written (false when the dialog was cancelled or the save failed).
  bool SaveMap();
  // Save ALT: writes the netlist with its PARTS section named from the table, provided the
  // netlist on disk still holds the bytes that Open NET read. While rows without a part or NEW
  // rows remain, asks first; No shows the first of them and saves nothing.
  void SaveAlt();

  // Stores what the open edit box holds. Then, when the Part column is not saved, asks whether
  // to save it: Save runs Save MPF, Discard goes on, Cancel stops. Returns whether the caller may
  // throw the part names away.
  bool MaybeSaveMap();

 signals:
  // A short note for the status bar about what a command did.
  void Note(const QString& text);
  // A row the user is to see: made the current one.
  void RowToShow(int row);

 private:
  // Reads the netlist at `path` into the board; the result is whether it listed components.
  // Asks nothing: a caller asks MaybeSaveMap() first.
  bool ReadNetlistFile(const QString& path);
  // Whether the ALT may be saved with the rows still to do: yes when there are none, else what
  // the user answers.
  bool MaySaveUnfinishedAlt();
  // What a save of the file at `path` says it wrote: "board.alt saved: 304 components, 8 without
  // a part", with the NEW rows when there are any.
  QString SavedNote(const QString& path) const;

  Board& board_;
  FileDialogs& dialogs_;
  std::function<void()> store_edit_;
  EarlierNetlistOf earlier_netlist_of_;
  QWidget* window_;
};
