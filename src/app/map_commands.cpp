#include <QLabel>
#include <string>

#include "app/file_reports.h"
#include "app/main_window.h"
#include "mapfile/map_file.h"
#include "ui/string_grid.h"

void MainWindow::SaveMap() {
  // A map saved under a name typed without extension must not land on the ALT netlist.
  const auto path = save_dialog_.Execute({.filter_index = 2,
                                          .file_name = net_name_field_->text(),
                                          .initial_dir = work_dir_,
                                          .default_ext = QStringLiteral("mpf")});
  if (!path) return;
  map_name_field_->setText(BaseNameOfPath(*path));
  std::string map;
  tavrino::WriteMapFile(grid_->Table(), map);
  SaveOrReport(this, *path, map);
}

void MainWindow::LoadMap() {
  const auto path = open_dialog_.Execute({.filter_index = 2,
                                          .file_name = net_name_field_->text(),
                                          .initial_dir = work_dir_,
                                          .default_ext = {}});
  if (!path) return;

  work_dir_ = FolderOfPath(*path);
  map_name_field_->setText(BaseNameOfPath(*path));
  std::string map;
  if (!ReadOrReport(this, *path, map)) return;
  tavrino::MergeMapFile(map, grid_->Table());
  grid_->TableChanged();
  UpdateCounts();
}
