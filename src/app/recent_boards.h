#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Board;
class QMenu;
class QWidget;
class Settings;

// The boards worked on last (Settings::RecentBoards) in a menu, one entry per netlist naming its
// base name and folder, the latest first. Choosing one opens that netlist as Open NET does with
// the file picked, the question about unsaved part names included, then merges the map file last
// loaded or saved with it as Load MPF does. An entry whose netlist is gone, or is no file (a
// device, a named pipe), says so and leaves the list; a map file that is gone is said to be so
// and forgotten, and the board opens without it.
//
// The list follows the board: a netlist opened (from a dialog, the command line, a drop or this
// menu) goes to its top, keeping the map it had there, and to the system's recently used
// documents; a map file loaded or saved becomes the map of the netlist open.
class RecentBoards : public QObject {
  Q_OBJECT

 public:
  // How a board chosen opens: its netlist as Open NET opens a file picked, the question about
  // unsaved part names included (false when it did not open); then its map as Load MPF merges
  // a file picked.
  struct Openers {
    std::function<bool(const QString& path)> netlist;
    std::function<void(const QString& path)> map;
  };

  RecentBoards(Settings& settings, const Board& board, Openers openers, QWidget* window);

  // Shows the menu below `anchor`, its first entry current, and returns at once; the entry
  // chosen opens its board as soon as the menu has closed.
  void ShowMenu(QWidget* anchor);
  QMenu* Menu() const { return menu_; }

  // The netlist that the map file at `map_path` was last used with, when that is still a file
  // and not the netlist whose components fill the table: the earlier revision's. Empty when no
  // board knows one.
  QString EarlierNetlistOf(const QString& map_path) const;

  // Opens the board of entry `index` of Settings::RecentBoards (0 is the latest), as a choice of
  // it in the menu does.
  void OpenBoard(int index);

 private:
  // Lists the boards in the menu; one disabled entry says so when there are none.
  void FillMenu();
  // The board's netlist opened, or its map used (Board::NetlistOpened, Board::MapUsed).
  void NoteNetlist();
  void NoteMap();
  // Takes the entry of `netlist` off the list, or only forgets its map when `map_only`.
  void Forget(const QString& netlist, bool map_only);

  Settings& settings_;
  const Board& board_;
  Openers openers_;
  QWidget* window_;
  QMenu* menu_;
};
