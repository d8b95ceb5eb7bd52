#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/editing/part_changes.h"
#include "core/table/component_table.h"
#include "ui/text_codec.h"

class QUndoStack;

// The open board: what the window works on, apart from the widgets that show it. The component
// table and the encoding its cells are shown in; the netlist it was read from (path and bytes);
// the folders the dialogs start in; the ALT and map files saved or loaded last; and the history
// of the Part column. Commands change it through the functions below. Every change of the table
// is counted and announced by TableChanged; every change of the netlist chosen, the files or the
// folders by FilesChanged.
class Board : public QObject {
  Q_OBJECT

 public:
  // An empty board: `empty_rows` rows, the title row included, whose data cells are empty.
  explicit Board(int empty_rows, QObject* parent = nullptr);

  const tavrino::ComponentTable& Table() const { return table_; }
  // How the cells' bytes read on the screen: decided by the netlist read last that listed
  // components; the code page before.
  ui::CellEncoding Encoding() const { return encoding_; }
  // The components of the netlist read last that listed any; nothing before one did.
  std::optional<int> ComponentCount() const;
  // The data rows without a part and the NEW rows, counted at each change of the table; nothing
  // before the first.
  const std::optional<tavrino::PartCounts>& Counts() const { return counts_; }

  // Whether a netlist has been chosen, even one that could not be read: from then on map files
  // can be loaded and saved and the ALT saved.
  bool HasNetlist() const { return has_netlist_; }
  // The netlist read last and its bytes as they were read; Save ALT writes only while the file
  // still holds them. Empty before a netlist was read.
  const QString& NetlistPath() const { return netlist_path_; }
  const std::string& NetlistBytes() const { return netlist_bytes_; }
  // The ALT file saved last, and the map file loaded or saved last; empty before.
  const QString& AltPath() const { return alt_path_; }
  const QString& MapPath() const { return map_path_; }
  // Where the dialogs start: the folder of the netlist or map file chosen last, and that of the
  // part file picked last. Each ends with its separator; empty before.
  const QString& WorkDir() const { return work_dir_; }
  const QString& PartDir() const { return part_dir_; }

  // Clean while the Part column is as the last Save MPF wrote it or, before one, as the netlist
  // was read. Ctrl+Z and the redo keys work on it.
  QUndoStack* PartHistory() const { return part_history_; }

  // The netlist at `path` was chosen: map files can be loaded and saved from now on, and the
  // dialogs start in its folder.
  void ChooseNetlist(const QString& path);
  // Makes `bytes`, read from the netlist at `path`, the open netlist. Its components, when it
  // lists any, replace the table (whose cells are shown in the encoding the bytes call for) and
  // start a new history; otherwise the table stays as it was. Returns the number of components.
  int OpenNetlist(const QString& path, std::string bytes);

  // Runs `change` on the table and returns the Part cells it changed, without announcing them:
  // the caller commits them (CommitPartChanges) once it has looked at them.
  std::vector<tavrino::PartChange> RecordPartChanges(
      const std::function<void(tavrino::ComponentTable&)>& change);
  // Makes `changes` one step of the history and writes them into the table (again, when
  // RecordPartChanges made them there already). No changes make no step, but are counted as a
  // change of the table all the same.
  void CommitPartChanges(std::vector<tavrino::PartChange> changes);

  void SetAltPath(const QString& path);
  void SetMapPath(const QString& path);
  // The folder of `path` becomes the start folder of the dialogs for netlists and maps.
  void SetWorkDirOf(const QString& path);
  // The folder of the part file at `path` becomes the start folder of the next pick.
  void SetPartDirOf(const QString& path);

 signals:
  void TableChanged();
  void FilesChanged();

 private:
  friend class MainWindowTestAccess;

  // Writes `changes` into the table (their old texts when `undo`); then as TableEdited.
  void WritePartChanges(const std::vector<tavrino::PartChange>& changes, bool undo);
  // Recounts the table and announces the change.
  void TableEdited();

  tavrino::ComponentTable table_;
  ui::CellEncoding encoding_ = ui::CellEncoding::kCodePage;
  bool has_components_ = false;
  std::optional<tavrino::PartCounts> counts_;
  bool has_netlist_ = false;
  QString netlist_path_;
  std::string netlist_bytes_;
  QString alt_path_;
  QString map_path_;
  QString work_dir_;
  QString part_dir_;
  QUndoStack* part_history_;
};
