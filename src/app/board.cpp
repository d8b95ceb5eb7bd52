#include "app/board.h"

#include <QUndoStack>
#include <utility>

#include "app/part_history.h"
#include "app/path_names.h"
#include "core/netlist/netlist_reader.h"

Board::Board(int empty_rows, QObject* parent)
    : QObject(parent), table_(empty_rows), part_history_(new QUndoStack(this)) {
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

int Board::OpenNetlist(const QString& path, std::string bytes) {
  const int rows = tavrino::ReadNetlist(bytes, table_);
  if (rows >= 1) {
    encoding_ = ui::EncodingOfNetlist(bytes);
    has_components_ = true;
    part_history_->clear();
  }
  // The path and the bytes change together, so that Save ALT always reads the netlist whose
  // name the window shows.
  netlist_path_ = path;
  netlist_bytes_ = std::move(bytes);
  emit FilesChanged();
  TableEdited();
  return rows;
}

std::vector<tavrino::PartChange> Board::RecordPartChanges(
    const std::function<void(tavrino::ComponentTable&)>& change) {
  return tavrino::RecordPartChanges(table_, change);
}

void Board::CommitPartChanges(std::vector<tavrino::PartChange> changes) {
  if (changes.empty()) {
    // An edit that changed nothing still shows the counts of the table as it stands.
    TableEdited();
    return;
  }
  part_history_->push(new PartChangeCommand(
      std::move(changes), [this](const std::vector<tavrino::PartChange>& step, bool undo) {
        WritePartChanges(step, undo);
      }));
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

void Board::SetMapPath(const QString& path) {
  map_path_ = path;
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
