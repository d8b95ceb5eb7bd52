#include <QLabel>
#include <QUndoStack>
#include <string>

#include "app/file_reports.h"
#include "app/main_window.h"
#include "editing/part_changes.h"
#include "mapfile/map_file.h"
#include "ui/string_grid.h"

bool MainWindow::SaveMap() {
  // A map saved under a name typed without extension must not land on the ALT netlist.
  const auto path = save_dialog_.Execute({.filter_index = 2,
                                          .file_name = net_name_field_->text(),
                                          .initial_dir = work_dir_,
                                          .default_ext = QStringLiteral("mpf")});
  if (!path) return false;
  std::string map;
  tavrino::WriteMapFile(grid_->Table(), map);
  if (!SaveOrReport(this, *path, map)) return false;
  map_name_field_->setText(BaseNameOfPath(*path));
  part_history_->setClean();
  return true;
}

void MainWindow::LoadMap() {
  const auto path = open_dialog_.Execute({.filter_index = 2,
                                          .file_name = net_name_field_->text(),
                                          .initial_dir = work_dir_,
                                          .default_ext = {}});
  if (!path) return;
  LoadMapFile(*path);
}

void MainWindow::LoadMapFile(const QString& path) {
  work_dir_ = FolderOfPath(path);
  std::string map;
  if (!ReadTextOrReport(this, path, map)) return;
  map_name_field_->setText(BaseNameOfPath(path));
  CommitPartChanges(tavrino::RecordPartChanges(
      grid_->Table(),
      [&map](tavrino::ComponentTable& table) { tavrino::MergeMapFile(map, table); }));
}
