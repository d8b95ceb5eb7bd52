#include <QFileInfo>
#include <string>

#include "app/board.h"
#include "app/file_reports.h"
#include "app/main_window.h"
#include "app/path_names.h"
#include "core/netlist/alt_writer.h"
#include "core/netlist/netlist_reader.h"
#include "fileio/file_io.h"
#include "ui/message_box.h"
#include "ui/text_codec.h"

bool MainWindow::OpenNetlist() {
  if (!MaybeSaveMap()) return false;
  const auto path = open_dialog_.Execute({.filter_index = kOpenNetlist,
                                          .file_name = NameFieldText(board_->NetlistPath()),
                                          .initial_dir = board_->WorkDir(),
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
    board_->SetWorkDirOf(map_path);
    has_components = OpenNetlist();
  }
  if (has_components && !map_path.isEmpty()) LoadMapFile(map_path);
}

bool MainWindow::OpenNetlistFile(const QString& path) {
  board_->ChooseNetlist(path);
  std::string netlist;
  // A file refused here leaves the open netlist, its table and its name as they were.
  if (!ReadTextOrReport(this, path, netlist)) return false;
  const int rows = board_->OpenNetlist(path, std::move(netlist));
  if (rows == 0 && !tavrino::HasPartsSection(board_->NetlistBytes())) {
    ui::ShowMessage(this, QStringLiteral("No PARTS section in ") + FileNameOfPath(path));
  }
  return rows >= 1;
}

void MainWindow::SaveAlt() {
  const auto alt_path = save_dialog_.Execute({.filter_index = kSaveAlt,
                                              .file_name = NameFieldText(board_->NetlistPath()),
                                              .initial_dir = board_->WorkDir(),
                                              .default_ext = QStringLiteral("alt")});
  if (!alt_path) return;

  // The netlist is read from where it was opened, whatever folder the ALT goes to, and only
  // while it still holds the bytes the table was read from: an ALT never mixes these rows with
  // another revision's nets.
  const QString& netlist_path = board_->NetlistPath();
  std::string netlist;
  if (!ReadOrReport(this, netlist_path, netlist)) return;
  if (netlist != board_->NetlistBytes()) {
    ui::ShowMessage(this, QStringLiteral("The netlist has changed since it was opened. Open it "
                                         "again, then save the ALT file."));
    return;
  }
  if (tavrino::IsSameFile(ui::PathToBytes(*alt_path), ui::PathToBytes(netlist_path))) {
    ui::ShowMessage(this, QStringLiteral("The ALT file cannot replace its own netlist"));
    return;
  }
  if (!MayReplace(*alt_path, board_->AltPath())) return;
  std::string alt;
  tavrino::WriteAltNetlist(netlist, board_->Table(), alt);
  if (!SaveOrReport(this, *alt_path, alt)) return;
  board_->SetAltPath(*alt_path);
}

bool MainWindow::MayReplace(const QString& path, const QString& role_path) {
  // Devices and pipes are written into, never replaced.
  if (!QFileInfo(path).isFile()) return true;
  if (!role_path.isEmpty() &&
      tavrino::IsSameFile(ui::PathToBytes(path), ui::PathToBytes(role_path))) {
    return true;
  }
  return ui::AskYesNo(this,
                      QStringLiteral("%1 already exists. Replace it?").arg(FileNameOfPath(path)));
}
