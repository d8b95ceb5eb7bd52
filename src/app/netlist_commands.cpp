#include <QLabel>
#include <QPushButton>
#include <string>

#include "app/file_reports.h"
#include "app/main_window.h"
#include "fileio/file_io.h"
#include "netlist/alt_writer.h"
#include "netlist/netlist_reader.h"
#include "textfile/file_names.h"
#include "ui/message_box.h"
#include "ui/status_bar.h"
#include "ui/string_grid.h"
#include "ui/text_codec.h"

void MainWindow::OpenNetlist() {
  const auto path = open_dialog_.Execute({.filter_index = 1,
                                          .file_name = net_name_field_->text(),
                                          .initial_dir = work_dir_,
                                          .default_ext = {}});
  if (!path) return;

  save_alt_button_->setEnabled(true);
  save_map_button_->setEnabled(true);
  load_map_button_->setEnabled(true);
  net_file_name_ = ui::PathFromBytes(tavrino::NamePart(ui::PathToBytes(*path)));
  net_file_path_ = *path;
  work_dir_ = FolderOfPath(*path);
  net_name_field_->setText(BaseNameOfPath(*path));

  std::string netlist;
  if (!ReadOrReport(this, *path, netlist)) return;
  const int rows = tavrino::ReadNetlist(netlist, grid_->Table());
  if (rows >= 1) grid_->SetEncoding(ui::EncodingOfNetlist(netlist));
  grid_->TableChanged();
  if (rows >= 1)
    status_bar_->SetPanelText(0, QStringLiteral("Components : ") + QString::number(rows));
  UpdateCounts();
}

void MainWindow::SaveAlt() {
  const auto alt_path = save_dialog_.Execute({.filter_index = 1,
                                              .file_name = net_name_field_->text(),
                                              .initial_dir = work_dir_,
                                              .default_ext = QStringLiteral("alt")});
  if (!alt_path) return;
  alt_name_field_->setText(BaseNameOfPath(*alt_path));

  // The netlist is read from where it was opened, whatever folder the ALT goes to.
  std::string netlist;
  if (!ReadOrReport(this, net_file_path_, netlist)) return;
  if (tavrino::IsSameFile(ui::PathToBytes(*alt_path), ui::PathToBytes(net_file_path_))) {
    ui::ShowMessage(this, QStringLiteral("The ALT file cannot replace its own netlist"));
    return;
  }
  std::string alt;
  tavrino::WriteAltNetlist(netlist, grid_->Table(), alt);
  SaveOrReport(this, *alt_path, alt);
}
