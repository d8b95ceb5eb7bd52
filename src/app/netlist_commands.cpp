#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUndoStack>
#include <string>

#include "app/file_reports.h"
#include "app/main_window.h"
#include "fileio/file_io.h"
#include "core/netlist/alt_writer.h"
#include "core/netlist/netlist_reader.h"
#include "ui/message_box.h"
#include "ui/status_bar.h"
#include "ui/string_grid.h"
#include "ui/text_codec.h"

bool MainWindow::OpenNetlist() {
  if (!MaybeSaveMap()) return false;
  const auto path = open_dialog_.Execute({.filter_index = 1,
                                          .file_name = net_name_field_->text(),
                                          .initial_dir = work_dir_,
                                          .default_ext = {}});
  if (!path) return false;
  return OpenNetlistFile(*path);
}

bool MainWindow::OpenGivenNetlist(const QString& path) {
  return MaybeSaveMap() && OpenNetlistFile(path);
}

void MainWindow::OpenGivenFiles(const QString& netlist_path, const QString& map_path) {
  bool has_components = false;
  if (!netlist_path.isEmpty()) {
    has_components = OpenGivenNetlist(netlist_path);
  } else if (!map_path.isEmpty()) {
    // A map file names the parts of a netlist: the user picks that first, from where the map is.
    work_dir_ = FolderOfPath(map_path);
    has_components = OpenNetlist();
  }
  if (has_components && !map_path.isEmpty()) LoadMapFile(map_path);
}

bool MainWindow::OpenNetlistFile(const QString& path) {
  save_alt_button_->setEnabled(true);
  save_map_button_->setEnabled(true);
  load_map_button_->setEnabled(true);
  work_dir_ = FolderOfPath(path);

  std::string netlist;
  // A file refused here leaves the open netlist, its table and its name as they were.
  if (!ReadTextOrReport(this, path, netlist)) return false;
  // The name, the path and the bytes change together, so that Save ALT always reads the netlist
  // whose name the window shows.
  const QString file_name = FileNameOfPath(path);
  net_file_name_ = file_name;
  net_file_path_ = path;
  net_name_field_->setText(BaseNameOfPath(path));

  const int rows = tavrino::ReadNetlist(netlist, grid_->Table());
  if (rows >= 1) grid_->SetEncoding(ui::EncodingOfNetlist(netlist));
  const bool has_section = rows >= 1 || tavrino::HasPartsSection(netlist);
  net_bytes_ = std::move(netlist);
  grid_->TableChanged();
  if (rows >= 1) {
    status_bar_->SetPanelText(0, QStringLiteral("Components : ") + QString::number(rows));
    part_history_->clear();
  }
  UpdateCounts();
  if (!has_section) ui::ShowMessage(this, QStringLiteral("No PARTS section in ") + file_name);
  return rows >= 1;
}

void MainWindow::SaveAlt() {
  const auto alt_path = save_dialog_.Execute({.filter_index = 1,
                                              .file_name = net_name_field_->text(),
                                              .initial_dir = work_dir_,
                                              .default_ext = QStringLiteral("alt")});
  if (!alt_path) return;

  // The netlist is read from where it was opened, whatever folder the ALT goes to.
  std::string netlist;
  if (!ReadOrReport(this, net_file_path_, netlist)) return;
  if (netlist != net_bytes_) {
    ui::ShowMessage(this, QStringLiteral("The netlist has changed since it was opened. Open it "
                                         "again, then save the ALT file."));
    return;
  }
  if (tavrino::IsSameFile(ui::PathToBytes(*alt_path), ui::PathToBytes(net_file_path_))) {
    ui::ShowMessage(this, QStringLiteral("The ALT file cannot replace its own netlist"));
    return;
  }
  if (!MayReplace(*alt_path, alt_path_)) return;
  std::string alt;
  tavrino::WriteAltNetlist(netlist, grid_->Table(), alt);
  if (!SaveOrReport(this, *alt_path, alt)) return;
  alt_name_field_->setText(BaseNameOfPath(*alt_path));
  alt_path_ = *alt_path;
}

bool MainWindow::MayReplace(const QString& path, const QString& role_path) {
  // Devices and pipes are written into, never replaced.
  if (!QFileInfo(path).isFile()) return true;
  if (!role_path.isEmpty() &&
      tavrino::IsSameFile(ui::PathToBytes(path), ui::PathToBytes(role_path))) {
    return true;
  }
  const QString file_name = FileNameOfPath(path);
  return ui::AskYesNo(this, QStringLiteral("%1 already exists. Replace it?").arg(file_name));
}
