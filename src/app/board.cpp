#include "app/board.h"

#include <QUndoStack>
#include <utility>

#include "app/part_history.h"
#include "app/path_names.h"
#include "core/editing/part_assignment.h"
#include "core/netlist/netlist_reader.h"

Board::Board(int empty_rows, QObject* parent)
    : QObject(parent), table_(empty_rows), history_(new QUndoStack(this)) {
  table_.SetColumnTitles();
}

std::optional<int> Board::ComponentCount() const {
  if (!has_components_) return std::nullopt;
  return table_.RowCount() - 1;
}

void Board::ChooseNetlist(const QString& path) {
  has_netlist_ = true;
  work_dir_ = FolderOfPath(path);
  emit FilesChanged();
}

int Board::TakeNetlist(const QString& path, std::string bytes) {
  const int rows = tavrino::ReadNetlist(bytes, table_);
  if (rows >= 1) {
    encoding_ = tavrino::EncodingOfNetlist(bytes);
    has_components_ = true;
    history_->clear();
  }
  // The path and the bytes change together, so that Save ALT always reads the netlist whose
  // name the window shows.
  netlist_path_ = path;
  netlist_bytes_ = std::move(bytes);
  emit FilesChanged();
  TableEdited();
  return rows;
}

tavrino::PartChangeSummary Board::NameRow(int row, std::string_view part_name) {
  const int rows[] = {row};
  return NameRows(rows, part_name);
}

tavrino::PartChangeSummary Board::NameByFootprint(int row, std::string_view part_name) {
  return Commit(tavrino::NameByFootprint(table_, row, part_name));
}

tavrino::PartChangeSummary Board::NameRows(std::span<const int> rows, std::string_view part_name) {
  return Commit(tavrino::NameRows(table_, rows, part_name));
}

Board::MapMergeResult Board::MergeMap(const QString& path, std::string_view bytes) {
  map_path_ = path;
  emit FilesChanged();
  tavrino::MapMerge merge = tavrino::MergeMapFileChanges(bytes, table_);
  const bool was_saved = IsSaved();
  MapMergeResult result{Commit(std::move(merge.changes)), std::move(merge.problems)};
  if (was_saved) history_->setClean();
  return result;
}

bool Board::IsSaved() const { return history_->isClean(); }

void Board::MarkSaved(const QString& path) {
  map_path_ = path;
  history_->setClean();
  emit FilesChanged();
}

bool Board::Undo() {
  if (!history_->canUndo()) return false;
  history_->undo();
  return true;
}

bool Board::Redo() {
  if (!history_->canRedo()) return false;
  history_->redo();
  return true;
}

tavrino::PartChangeSummary Board::Commit(std::vector<tavrino::PartChange> changes) {
  const tavrino::PartChangeSummary summary = tavrino::SummarizePartChanges(changes);
  if (changes.empty()) {
    // A change that left every cell as it was still shows the counts of the table as it stands.
    TableEdited();
    return summary;
  }
  // The push writes the cells, through the step's first redo.
  history_->push(new PartChangeCommand(
      std::move(changes), [this](const std::vector<tavrino::PartChange>& step, bool undo) {
        WritePartChanges(step, undo);
      }));
  return summary;
}

void Board::WritePartChanges(const std::vector<tavrino::PartChange>& changes, bool undo) {
  tavrino::ApplyPartChanges(table_, changes, undo);
  TableEdited();
}

void Board::TableEdited() {
  counts_ = tavrino::CountParts(table_);
  emit TableChanged();
}

void Board::SetAltPath(const QString& path) {
  alt_path_ = path;
  emit FilesChanged();
}

void Board::StartIn(const QString& work_dir, const QString& part_dir) {
  if (!work_dir.isEmpty()) work_dir_ = work_dir;
  if (!part_dir.isEmpty()) part_dir_ = part_dir;
  emit FilesChanged();
}

void Board::SetWorkDirOf(const QString& path) {
  work_dir_ = FolderOfPath(path);
  emit FilesChanged();
}

void Board::SetPartDirOf(const QString& path) {
  part_dir_ = FolderOfPath(path);
  emit FilesChanged();
}
