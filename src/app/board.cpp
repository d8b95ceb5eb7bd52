/*
 * Every change to the Part column takes one path: a naming operation or a merge works out a list
 * of changes, Commit pushes it as one undo step, and the step calls back into WritePartChanges,
 * which writes the cells, announces the rows and recounts. Undo and redo use the same callback, so
 * counts and signals keep up with the table. Loading a netlist bypasses the history and therefore
 * clears it, with whatever else belonged to the former rows. The clean mark of the undo stack
 * alone says whether the column is saved.
 */
#include "app/board.h"

#include <QDir>
#include <QSignalBlocker>
#include <QUndoStack>
#include <algorithm>
#include <utility>

#include "app/counted_noun.h"
#include "app/part_history.h"
#include "app/path_names.h"
#include "core/editing/part_assignment.h"
#include "core/editing/part_names.h"
#include "core/netlist/netlist_reader.h"
#include "core/session/board_session.h"
#include "ui/text_codec.h"

Board::Board(int empty_rows, QObject* parent)
    : QObject(parent), table_(empty_rows), history_(new QUndoStack(this)) {
  // The titles take row 0, so data rows start at 1 throughout this class.
  table_.SetColumnTitles();
  // The bool that cleanChanged carries is dropped: listeners ask IsSaved instead.
  connect(history_, &QUndoStack::cleanChanged, this, &Board::SavedChanged);
}

std::optional<int> Board::ComponentCount() const {
  // Until a netlist lists components, the rows are blank filler and their number means nothing.
  if (!has_components_) return std::nullopt;
  return table_.RowCount() - 1;
}

// This comes before the file is read, so it holds even when the reading fails. The path of the
// netlist in use is left alone until LoadNetlist.
void Board::SetChosenNetlist(const QString& path) {
  has_netlist_ = true;
  work_dir_ = FolderOfPath(path);
  emit FilesChanged();
  emit FoldersChanged();
}

tavrino::NetlistReading Board::LoadNetlist(const QString& path, std::string bytes) {
  // The table's cells will point into these bytes, so they go into shared storage before the
  // reading rather than being copied afterwards.
  tavrino::SharedBytes netlist(std::move(bytes));
  const tavrino::NetlistReading reading =
      tavrino::ReadBoardNetlist(ui::PathToBytes(FileNameOfPath(path)), netlist, table_);
  const int rows = reading.components;
  if (rows >= 1) {
    encoding_ = tavrino::EncodingOfNetlist(netlist.View());
    has_components_ = true;
    // The old steps name rows of the table just replaced and must not be replayed on the new one.
    // An emptied stack also counts as clean.
    history_->clear();
    // The ALT and map files of the board before are not this one's: a save over them asks.
    alt_path_.clear();
    map_path_.clear();
    map_part_names_.clear();
    // These entries and the report are tied to row numbers of the former table; kept, they would
    // describe unrelated components.
    footprint_changes_.clear();
    last_report_.reset();
    // Set only here, whereas netlist_path_ follows every reading: after a netlist without
    // components the two differ.
    table_netlist_path_ = path;
  }
  // The path and the bytes change together, so that Save ALT always reads the netlist whose
  // name the window shows.
  netlist_path_ = path;
  netlist_bytes_ = std::move(netlist);
  if (rows >= 1) {
    emit NetlistOpened();
  } else {
    emit FilesChanged();
  }
  // Counting comes after the signal above, so that listeners have taken in the new table before
  // CountsChanged reaches them.
  Recount();
  return reading;
}

tavrino::PartChangeSummary Board::NameRow(int row, std::string_view part_name) {
  const int rows[] = {row};
  return NameRows(rows, part_name);
}

tavrino::PartChangeSummary Board::NameByFootprint(int row, std::string_view part_name) {
  std::vector<tavrino::PartChange> changes = tavrino::NameByFootprint(table_, row, part_name);
  // The text is made first because the move into Commit gives the vector away.
  const QString what = DescribeNaming(static_cast<int>(changes.size()), part_name);
  return Commit(std::move(changes), what);
}

tavrino::PartChangeSummary Board::NameRows(std::span<const int> rows, std::string_view part_name) {
  std::vector<tavrino::PartChange> changes = tavrino::NameRows(table_, rows, part_name);
  const QString what = DescribeNaming(static_cast<int>(changes.size()), part_name);
  return Commit(std::move(changes), what);
}

Board::GroupNaming Board::NameFootprintGroup(int row, std::string_view part_name) {
  tavrino::FootprintGroupNaming naming = tavrino::NameFootprintGroup(table_, row, part_name);
  const QString what = DescribeNaming(static_cast<int>(naming.changes.size()), part_name);
  // Braced initializers run left to right, and only the changes are moved out, so `left` is still
  // intact when it is read.
  return {Commit(std::move(naming.changes), what), naming.left};
}

tavrino::PartChangeSummary Board::ClearParts(std::span<const int> rows) {
  // Clearing is naming with the marker; DescribeNaming recognises it and words the step as
  // "cleared".
  return NameRows(rows, tavrino::kNoPartMarker);
}

QString Board::DescribeNaming(int rows, std::string_view part_name) const {
  if (tavrino::HasNoPart(part_name)) return Counted(rows, "part") + QStringLiteral(" cleared");
  return Counted(rows, "row") + QStringLiteral(" named ") + ui::ToScreenText(part_name, encoding_);
}

QString Board::DescribeNamingByRules(int rows, const QString& rules_name) {
  return Counted(rows, "row") + QStringLiteral(" named by ") + rules_name;
}

QString Board::DescribePick(const QString& part_name, const tavrino::PartChangeSummary& named,
                            int left) {
  // With 3 rows named, 1 replaced and 2 left, RES_0805 gives "RES_0805 → 3 rows named, 1 replaced,
  // 2 named already left as they were (Ctrl+Z)".
  QString note = part_name + QStringLiteral(" \u2192 ") + Counted(named.rows, "row") +
                 QStringLiteral(" named, ") + QString::number(named.replaced) +
                 QStringLiteral(" replaced");
  if (left > 0) {
    note += QStringLiteral(", ") + QString::number(left) +
            QStringLiteral(" named already left as they were");
  }
  // With no row named Commit made no step, and the key would take back some earlier one.
  if (named.rows > 0) note += QStringLiteral(" (Ctrl+Z)");
  return note;
}

Board::MapMergeResult Board::MergeMap(const QString& path, std::string_view bytes,
                                      const EarlierNetlist* earlier) {
  map_path_ = path;
  emit MapUsed();
  map_part_names_ = tavrino::PartNamesOfMap(bytes);
  tavrino::RevisionMerge revision = tavrino::MergeMapFileWithReport(bytes, table_);
  // Kept before Commit, so that whoever answers RowsChanged by asking FootprintChangeOf already
  // finds this merge's entries.
  KeepFootprintChanges(revision.report.footprint_changes);
  // Must be read before the push, which makes the stack unclean.
  const bool was_saved = IsSaved();
  MapMergeResult result;
  {
    // A saved board stays saved through the step: nobody is told it was unsaved for a moment.
    const QSignalBlocker quiet_history(history_);
    result.summary =
        Commit(std::move(revision.merge.changes), FileNameOfPath(path) + QStringLiteral(" loaded"));
    // The clean mark moves to the point after the merge, so undoing a merge that changed rows
    // makes the board unsaved.
    if (was_saved) history_->setClean();
  }
  if (IsSaved() != was_saved) emit SavedChanged();
  result.problems = std::move(revision.merge.problems);
  // Stored before Compare, which writes into it. The fresh report also drops the comparison of the
  // one before.
  last_report_ = MergeReport{std::move(revision.report), table_netlist_path_, path, {}, {}};
  if (earlier) result.earlier_refusal = Compare(*earlier);
  emit ReportReady();
  return result;
}

// Needs last_report_ to be set, which both callers see to. A refusal returns before anything is
// stored, so an earlier comparison survives it. ReportReady is left to the callers, so that a
// merge with a comparison emits it once.
std::optional<std::string> Board::Compare(const EarlierNetlist& earlier) {
  tavrino::EarlierComparison compared =
      tavrino::CompareRevision(ui::PathToBytes(FileNameOfPath(earlier.path)), earlier.bytes,
                               table_.Netlist().View(), table_, last_report_->report);
  if (compared.refusal) return compared.refusal;
  last_report_->comparison = std::move(compared.comparison);
  last_report_->earlier_path = earlier.path;
  return std::nullopt;
}

std::optional<std::string> Board::CompareWithEarlier(const EarlierNetlist& earlier) {
  if (!last_report_) return std::string("no map merged to compare");
  std::optional<std::string> refusal = Compare(earlier);
  if (!refusal) emit ReportReady();
  return refusal;
}

tavrino::PartChangeSummary Board::CarryRenumbered() {
  // Without a comparison nothing is committed, and so nothing is recounted either.
  if (!last_report_ || !last_report_->comparison) return {};
  std::vector<tavrino::PartChange> changes =
      tavrino::CarryRenumbered(table_, *last_report_->comparison);
  const QString what = Counted(static_cast<int>(changes.size()), "part") +
                       QStringLiteral(" carried to renumbered components");
  return Commit(std::move(changes), what);
}

// Kept rows 2, 5, 9 and new rows 5, 7 give 2, 5, 7, 9: row 2 is copied as it lies before 5, the
// old 5 is skipped for the new one, 7 goes in before 9, and 9 follows as the tail. The result is
// again sorted with one entry per row, as FootprintChangeOf needs for its binary search.
void Board::KeepFootprintChanges(const std::vector<tavrino::FootprintChange>& changes) {
  // Both lists are in row order: one pass merges them, the new merge's entry winning for a row.
  std::vector<tavrino::FootprintChange> kept;
  kept.reserve(footprint_changes_.size() + changes.size());
  auto old = footprint_changes_.begin();
  for (const tavrino::FootprintChange& change : changes) {
    while (old != footprint_changes_.end() && old->row < change.row) kept.push_back(*old++);
    if (old != footprint_changes_.end() && old->row == change.row) ++old;
    kept.push_back(change);
  }
  kept.insert(kept.end(), old, footprint_changes_.end());
  footprint_changes_ = std::move(kept);
}

// The NEW mark is checked at each call because entries outlive it: naming the row hides its
// change, and undoing the naming brings it back. The pointer leads into footprint_changes_ and
// holds only until the next merge or netlist with components.
const tavrino::FootprintChange* Board::FootprintChangeOf(int row) const {
  if (row < 1 || row >= table_.RowCount() ||
      !tavrino::IsMarkedNew(table_.Cell(tavrino::kPart, row))) {
    return nullptr;
  }
  const auto found = std::lower_bound(
      footprint_changes_.begin(), footprint_changes_.end(), row,
      [](const tavrino::FootprintChange& change, int r) { return change.row < r; });
  return found != footprint_changes_.end() && found->row == row ? &*found : nullptr;
}

tavrino::PartChangeSummary Board::NameByRules(std::vector<tavrino::PartChange> changes,
                                              const QString& rules_name) {
  const QString what = DescribeNamingByRules(static_cast<int>(changes.size()), rules_name);
  return Commit(std::move(changes), what);
}

void Board::SetRulesPath(const QString& path) {
  rules_path_ = path;
  emit FoldersChanged();
}

bool Board::IsSaved() const { return history_->isClean(); }

// The mark sits at the current step: undoing from here makes the board unsaved, and redoing back
// makes it saved again. The path is set first, so listeners to SavedChanged see the new one.
void Board::MarkSaved(const QString& path) {
  map_path_ = path;
  history_->setClean();
  emit MapUsed();
}

std::optional<Board::HistoryStep> Board::Undo() {
  if (!history_->canUndo()) return std::nullopt;
  // index() is the step that redo would run, so the last one done lies just before it: at index 3,
  // Undo takes command 2 and Redo command 3. It is fetched before undo() moves the index. The cast
  // holds because Commit pushes only PartChangeCommand.
  const auto* step =
      static_cast<const PartChangeCommand*>(history_->command(history_->index() - 1));
  history_->undo();
  return HistoryStep{step->text(), step->FirstRow()};
}

std::optional<Board::HistoryStep> Board::Redo() {
  if (!history_->canRedo()) return std::nullopt;
  const auto* step = static_cast<const PartChangeCommand*>(history_->command(history_->index()));
  history_->redo();
  return HistoryStep{step->text(), step->FirstRow()};
}

tavrino::PartChangeSummary Board::Commit(std::vector<tavrino::PartChange> changes,
                                         const QString& what) {
  const tavrino::PartChangeSummary summary = tavrino::SummarizePartChanges(changes);
  // No step is pushed, so undone steps can still be redone and the saved state stays as it is; a
  // push would discard the former.
  if (changes.empty()) {
    // A change that left every cell as it was still shows the counts of the table as it stands.
    Recount();
    return summary;
  }
  // The push writes the cells, through the step's first redo.
  history_->push(new PartChangeCommand(tavrino::KeepPartChanges(table_, changes), what,
                                       [this](const std::vector<tavrino::KeptPartChange>& step,
                                              bool undo) { WritePartChanges(step, undo); }));
  return summary;
}

void Board::WritePartChanges(const std::vector<tavrino::KeptPartChange>& changes, bool undo) {
  tavrino::ApplyPartChanges(table_, changes, undo);
  if (!changes.empty()) {
    // The changes need not be in row order, as a selection may come in any: rows 7, 3, 12 announce
    // 3 to 12. The cells are already written, so listeners read the new texts.
    const auto [first, last] =
        std::minmax_element(changes.begin(), changes.end(),
                            [](const tavrino::KeptPartChange& a, const tavrino::KeptPartChange& b) {
                              return a.row < b.row;
                            });
    emit RowsChanged(first->row, last->row);
  }
  Recount();
}

void Board::Recount() {
  counts_ = tavrino::CountParts(table_);
  emit CountsChanged();
}

void Board::SetAltPath(const QString& path) {
  alt_path_ = path;
  emit FilesChanged();
}

// Both folders are set before the one signal, so listeners never see half of the pair.
void Board::StartIn(const QString& work_dir, const QString& part_dir) {
  if (!work_dir.isEmpty()) work_dir_ = work_dir;
  if (!part_dir.isEmpty()) part_dir_ = part_dir;
  emit FoldersChanged();
}

void Board::SetWorkDirOf(const QString& path) {
  work_dir_ = FolderOfPath(path);
  emit FoldersChanged();
}

void Board::SetPartDir(const QString& folder) {
  const QString separator = QDir::separator();
  // Either separator is accepted at the end, so none is doubled: on Windows both C:/parts and
  // C:/parts/ become C:\parts\.
  part_dir_ = folder.endsWith(QLatin1Char('/')) || folder.endsWith(separator)
                  ? QDir::toNativeSeparators(folder)
                  : QDir::toNativeSeparators(folder) + separator;
  emit FoldersChanged();
}

void Board::SetPartDirOf(const QString& path) {
  part_dir_ = FolderOfPath(path);
  emit FoldersChanged();
}
