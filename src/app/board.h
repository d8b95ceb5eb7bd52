#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/mapfile/map_file.h"
#include "core/mapfile/revision_report.h"
#include "core/rules/part_rules.h"
#include "core/session/board_session.h"
#include "core/table/component_table.h"
#include "core/table/part_change.h"
#include "core/textfile/text_encoding.h"

class QUndoStack;

// The open board: what the window works on, apart from the widgets that show it, and the rules
// of how it changes. The component table and the encoding its cells are shown in; the netlist it
// was read from (path and bytes); the folders the dialogs start in; the ALT and map files saved
// or loaded last; and the history of the Part column, with whether it is saved.
//
// Every change of the Part column goes through one of the naming operations or MergeMap, each one
// step of the history. Board is the one owner of this state: the widgets and the commands ask
// it, keep no copies, and learn from its signals what changed, each change told once.
class Board : public QObject {
  Q_OBJECT

 public:
  // An empty board: `empty_rows` rows, the title row included, whose data cells are empty.
  explicit Board(int empty_rows, QObject* parent = nullptr);

  const tavrino::ComponentTable& Table() const { return table_; }
  // How the cells' bytes read on the screen: decided by the netlist read last that listed
  // components; the code page before.
  tavrino::CellEncoding Encoding() const { return encoding_; }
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
  // The netlist whose components the table holds (the one read last that listed any); empty
  // before.
  const QString& TableNetlistPath() const { return table_netlist_path_; }
  std::string_view NetlistBytes() const { return netlist_bytes_.View(); }
  // The ALT file saved last, and the map file loaded or saved last; empty before.
  const QString& AltPath() const { return alt_path_; }
  const QString& MapPath() const { return map_path_; }
  // The rules file applied or saved last (of any board: rules serve every board); empty before.
  const QString& RulesPath() const { return rules_path_; }
  void SetRulesPath(const QString& path);
  // The part names of the map file merged last, to offer while a name is typed; none before.
  const std::vector<std::string>& MapPartNames() const { return map_part_names_; }
  // Where the dialogs start: the folder of the netlist or map file chosen last, and that of the
  // part file picked last. Each ends with its separator; empty before.
  const QString& WorkDir() const { return work_dir_; }
  const QString& PartDir() const { return part_dir_; }

  // The netlist at `path` was chosen: map files can be loaded and saved from now on, and the
  // dialogs start in its folder.
  void SetChosenNetlist(const QString& path);
  // Makes `bytes`, read from the netlist at `path`, the board's netlist. Its components, when it
  // lists any, replace the table (whose cells are shown in the encoding the bytes call for) and
  // start a new history, saved, with no ALT or map file of their own yet; otherwise the table
  // stays as it was. Returns the number of components, or why the netlist was refused.
  tavrino::NetlistReading LoadNetlist(const QString& path, std::string bytes);

  // The naming operations: each gives `part_name` to some rows as one step of the history and
  // returns what the step did. A step that would leave every cell as it is makes none, but the
  // table is counted and announced all the same.
  //
  // One row: what the edit box stores.
  tavrino::PartChangeSummary NameRow(int row, std::string_view part_name);
  // A part-file pick on the FootPrint cell of `row`: that row and every later row of the same
  // footprint.
  tavrino::PartChangeSummary NameByFootprint(int row, std::string_view part_name);
  // Any set of rows, such as a selection.
  tavrino::PartChangeSummary NameRows(std::span<const int> rows, std::string_view part_name);
  // A part chosen from the library for `row`: that row and the later rows of its footprint still
  // to do; `left` counts the later ones that keep the part they hold.
  struct GroupNaming {
    tavrino::PartChangeSummary summary;
    int left = 0;
  };
  GroupNaming NameFootprintGroup(int row, std::string_view part_name);
  // Gives the rows the no-part marker back, as the netlist gave it to them.
  tavrino::PartChangeSummary ClearParts(std::span<const int> rows);
  // What naming `rows` rows is called in notes and the history: "12 rows named TP_1MM", or
  // "12 parts cleared" for a name that is no part; by rules, "12 rows named by parts.rules".
  QString DescribeNaming(int rows, std::string_view part_name) const;
  static QString DescribeNamingByRules(int rows, const QString& rules_name);
  // What a part picked from a file or the library did, as the note says it: "RES_0805 → 3 rows
  // named, 1 replaced", with the key that takes it back when it named any.
  static QString DescribePick(const QString& part_name, const tavrino::PartChangeSummary& named,
                              int left = 0);

  // A netlist of the revision a map was saved from: its path and bytes.
  struct EarlierNetlist {
    QString path;
    std::string bytes;
  };
  // What a map merge did: its changes summed up (the parts given back are the rows it changed
  // that it did not mark NEW), the lines it could not use, and why the earlier netlist was not
  // compared when it was refused.
  struct MapMergeResult {
    tavrino::PartChangeSummary summary;
    std::vector<tavrino::MapLineProblem> problems;
    std::optional<std::string> earlier_refusal;
  };
  // Merges the map file `bytes`, read from `path`, into the Part column as one step of the
  // history, and compares the revision with `earlier` when it is given; `path` becomes the map
  // file loaded last, and the merge's report the last one (ReportReady). Names that came from a
  // map file are no work of the user's to lose: a saved board stays saved.
  MapMergeResult MergeMap(const QString& path, std::string_view bytes,
                          const EarlierNetlist* earlier = nullptr);
  // The report of the last map merged into the rows of this netlist, with the files it was made
  // of and its comparison with the earlier netlist; nothing before one, or once another
  // netlist's components fill the table.
  struct MergeReport {
    tavrino::RevisionReport report;
    QString netlist_path;
    QString map_path;
    std::optional<tavrino::RevisionComparison> comparison;
    QString earlier_path;
  };
  const std::optional<MergeReport>& LastReport() const { return last_report_; }
  // Compares the last report's revision, as the table now stands, with `earlier` (ReportReady);
  // returns why not when the netlist is refused, or there is no report.
  std::optional<std::string> CompareWithEarlier(const EarlierNetlist& earlier);
  // Gives each renumbered component of the last report's comparison the part of the component it
  // was, where it still has none, as one step of the history.
  tavrino::PartChangeSummary CarryRenumbered();
  // What a merge of this netlist's components found of `row` while the row is marked NEW: its
  // footprint change; nothing for any other row.
  const tavrino::FootprintChange* FootprintChangeOf(int row) const;

  // Makes the changes that rules found (tavrino::ApplyRulesFile) one step of the history, told
  // as "12 rows named by parts.rules" (`rules_name`).
  tavrino::PartChangeSummary NameByRules(std::vector<tavrino::PartChange> changes,
                                         const QString& rules_name);

  // Whether the Part column is as the last Save MPF wrote it or, before one, as the netlist was
  // read (or as a map merged into such a column left it).
  bool IsSaved() const;
  // The Part column as it stands was written to the map file at `path`.
  void MarkSaved(const QString& path);

  // A step of the history as the user is told of it: what it did ("12 rows named TP_1MM",
  // "board.mpf loaded") and the first row it changed.
  struct HistoryStep {
    QString what;
    int first_row = 0;
  };
  // Takes back the last step of the history, or does again the last one taken back, and says
  // which; nothing when there is none.
  std::optional<HistoryStep> Undo();
  std::optional<HistoryStep> Redo();

  void SetAltPath(const QString& path);
  // The dialogs start in `work_dir` and `part_dir` (folders ending in their separator, as
  // WorkDir and PartDir give them) until a file chosen gives others; an empty one changes
  // nothing. What was remembered from an earlier run comes in here.
  void StartIn(const QString& work_dir, const QString& part_dir);
  // The folder of `path` becomes the start folder of the dialogs for netlists and maps.
  void SetWorkDirOf(const QString& path);
  // The folder of the part file at `path` becomes the start folder of the next pick.
  void SetPartDirOf(const QString& path);
  // `folder` (a folder's path, with or without a separator at its end) becomes the part folder.
  void SetPartDir(const QString& folder);

 signals:
  // A netlist that lists components was loaded: the table, its encoding, its files, its history
  // and its report are new. CountsChanged follows.
  void NetlistOpened();
  // What the name fields and the buttons show of the files changed otherwise: a netlist chosen,
  // or read without components; the ALT file saved.
  void FilesChanged();
  // The map file of the board (MapPath) was merged or saved.
  void MapUsed();
  // Where the dialogs start (WorkDir, PartDir), or the rules file used last, changed.
  void FoldersChanged();
  // Part cells of rows from `first_row` to `last_row` changed (not every row between).
  // CountsChanged follows.
  void RowsChanged(int first_row, int last_row);
  // The table was counted again, after a change of it or a step that changed nothing.
  void CountsChanged();
  // A map merge left its report (LastReport).
  void ReportReady();
  // The Part column became saved, or unsaved.
  void SavedChanged();

 private:
  friend class MainWindowTestAccess;

  // Makes `changes` one step of the history, described by `what`, and writes them into the
  // table; see the naming operations. Returns what they do.
  tavrino::PartChangeSummary Commit(std::vector<tavrino::PartChange> changes, const QString& what);
  // Compares the last report with `earlier`, keeping the comparison in it; why not when refused.
  std::optional<std::string> Compare(const EarlierNetlist& earlier);
  // Adds a merge's footprint changes (in row order) to those kept for the rows.
  void KeepFootprintChanges(const std::vector<tavrino::FootprintChange>& changes);

  // Writes `changes` into the table (their old texts when `undo`), announces the rows and
  // recounts.
  void WritePartChanges(const std::vector<tavrino::KeptPartChange>& changes, bool undo);
  // Recounts the table and announces the counts.
  void Recount();

  tavrino::ComponentTable table_;
  tavrino::CellEncoding encoding_ = tavrino::CellEncoding::kCodePage;
  bool has_components_ = false;
  std::optional<tavrino::PartCounts> counts_;
  bool has_netlist_ = false;
  QString netlist_path_;
  QString table_netlist_path_;
  // Shared with the table, whose cells point into them.
  tavrino::SharedBytes netlist_bytes_;
  QString alt_path_;
  QString map_path_;
  QString rules_path_;
  std::vector<std::string> map_part_names_;
  // The footprint changes that merges found for this netlist's rows, in row order, one per row
  // (the last merge's), whether or not the rows are still NEW.
  std::vector<tavrino::FootprintChange> footprint_changes_;
  std::optional<MergeReport> last_report_;
  QString work_dir_;
  QString part_dir_;
  QUndoStack* history_;
};
