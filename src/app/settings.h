#pragma once

#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/table/component_table.h"
#include "ui/screen_placement.h"

class QSettings;

// A board worked on lately: its netlist, and the map file last loaded or saved with it (empty
// when none was). Both are full paths, as the dialogs give them.
struct RecentBoard {
  QString netlist;
  QString map;

  bool operator==(const RecentBoard&) const = default;
};

// What the window remembers between runs: its size, place and maximised state, the widths of
// the grid's columns, the folders the dialogs start in, the rules file used last and the boards
// worked on last. They live
// in the user's settings: the registry key HKEY_CURRENT_USER\Software\Tavrino on Windows, the
// file ~/.config/Tavrino/Tavrino.conf elsewhere (in $XDG_CONFIG_HOME when set); or, when the
// environment variable TAVRINO_SETTINGS names a file, in that file (INI), as tests do.
//
// Nothing read is trusted. A settings file that is not a regular file, or is larger than any
// this program writes, is not read at all; each value is checked on its own, and one that makes
// no sense (of another type, out of range, a folder that is gone) is ignored, so that its
// default stands. What is saved holds at once for this run and is written to the store half a
// second later, all that changed by then together, or when the object goes: a save never delays
// what the user waits for. A store that cannot be written (a read-only home, a full disk) costs
// nothing but the memory: the values stand for this run, and the failure is reported once on
// standard error.
class Settings {
 public:
  static constexpr int kMaxRecentBoards = 8;
  static constexpr char kLocationVariable[] = "TAVRINO_SETTINGS";

  // Reads the user's settings.
  Settings();
  // Writes what is not written yet.
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The window as it was last closed: its place and size (each coordinate within -32768 to
  // 32767, each side from 1 to 32767 pixels) and whether it was maximised. Whether the size
  // suits the window and the place lies on a screen is the window's to see.
  const ui::WindowPlacement& Placement() const { return placement_; }
  void SavePlacement(const ui::WindowPlacement& placement);

  // Whether the part library was shown beside the table when the window last closed; hidden at
  // first.
  bool PartLibraryShown() const { return part_library_shown_; }
  void SavePartLibraryShown(bool shown);

  // The grid's column widths as they were last closed, each from ComponentGrid::kMinColWidth to
  // `widest` pixels; nothing for a column without one.
  std::array<std::optional<int>, tavrino::kColumnCount> ColumnWidths(int widest) const;
  void SaveColumnWidths(const std::array<int, tavrino::kColumnCount>& widths);

  // The folders the dialogs started in last: the one for netlists and map files, and the one
  // for part files. Each is an existing folder, given as the dialogs give folders (the system's
  // separators, one at the end); empty when none was kept or it is gone. Saving an empty folder
  // keeps the one kept before.
  const QString& NetlistDir() const { return netlist_dir_; }
  const QString& PartDir() const { return part_dir_; }
  void SaveFolders(const QString& netlist_dir, const QString& part_dir);

  // The rules file applied or saved last, an existing file; empty when none was kept or it is
  // gone. Saving an empty path keeps the one kept before.
  const QString& RulesFile() const { return rules_file_; }
  void SaveRulesFile(const QString& path);

  // The boards worked on last, the latest first: at most kMaxRecentBoards, one per netlist.
  // Saving a longer list keeps its first kMaxRecentBoards.
  const std::vector<RecentBoard>& RecentBoards() const { return recent_boards_; }
  void SaveRecentBoards(std::vector<RecentBoard> boards);

  // Forgets everything the window remembers: the settings file goes, and its folder when that
  // leaves it empty (on Windows the key Software\Tavrino). Needs no application object. Returns
  // what went wrong, or nothing when all is forgotten (also when there was nothing to forget).
  static std::optional<QString> Forget();

 private:
  // Writes what was set to the store soon, once the window is idle.
  void WriteSoon();
  // Writes what was set to the store, or keeps it in memory when the store cannot take it.
  void Write();

  // Null when the store is not to be touched (see the class comment).
  std::unique_ptr<QSettings> store_;
  QTimer write_timer_;
  bool failure_reported_ = false;
  ui::WindowPlacement placement_;
  bool part_library_shown_ = false;
  std::array<std::optional<int>, tavrino::kColumnCount> column_widths_;
  QString netlist_dir_;
  QString part_dir_;
  QString rules_file_;
  std::vector<RecentBoard> recent_boards_;
};
