#pragma once

#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <functional>

#include "app/board.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/part_editor.h"
#include "app/part_history.h"
#include "app/recent_boards.h"
#include "app/revision_report_window.h"
#include "app/settings.h"
#include "ui/component_grid.h"
#include "ui/edit_box.h"
#include "ui/file_dialog.h"
#include "ui/part_library_panel.h"
#include "ui/status_bar.h"

// What the tests see of the main window beyond what a user sees: the board it works on, its
// controls, and the steps that the window otherwise takes only on its own.
class MainWindowTestAccess {
 public:
  explicit MainWindowTestAccess(MainWindow& window) : w_(&window) {}
  // From now on the access is to `window`: the next run's window (WindowFixture::Reopen).
  void Rebind(MainWindow& window) { w_ = &window; }

  MainWindow* widget() const { return w_; }
  Board& board() const { return *w_->board_; }
  const Settings& settings() const { return *w_->settings_; }

  QFrame* name_frame() const { return w_->name_frame_; }
  QLabel* net_label() const { return w_->net_label_; }
  QLabel* net_name_field() const { return w_->net_name_field_; }
  QLabel* map_label() const { return w_->map_label_; }
  QLabel* map_name_field() const { return w_->map_name_field_; }
  QLabel* alt_label() const { return w_->alt_label_; }
  QLabel* alt_name_field() const { return w_->alt_name_field_; }
  QToolButton* recent_button() const { return w_->recent_button_; }
  QMenu* recent_menu() const { return w_->recent_->Menu(); }
  QPushButton* open_net_button() const { return w_->open_net_button_; }
  QPushButton* load_map_button() const { return w_->load_map_button_; }
  QPushButton* save_map_button() const { return w_->save_map_button_; }
  QPushButton* save_alt_button() const { return w_->save_alt_button_; }
  ui::EditBox* part_edit() const { return w_->part_edit_; }
  ui::ComponentGrid* grid() const { return w_->grid_; }
  QPushButton* find_no_part_button() const { return w_->find_no_part_button_; }
  QPushButton* find_new_button() const { return w_->find_new_button_; }
  QPushButton* apply_rules_button() const { return w_->apply_rules_button_; }
  QPushButton* save_rules_button() const { return w_->save_rules_button_; }
  ui::StatusBar* status_bar() const { return w_->status_bar_; }
  const ui::FileDialog& open_dialog() const { return w_->dialogs_->OpenDialog(); }
  const ui::FileDialog& save_dialog() const { return w_->dialogs_->SaveDialog(); }
  const ui::FileDialog& rules_dialog() const { return w_->dialogs_->RulesDialog(); }
  const ui::FileDialog& side_file_save_dialog() const { return w_->dialogs_->SideFileSaveDialog(); }

  // The revision report's window, and what it shows: the files and counts at its top, and the
  // lines of its lists.
  RevisionReportWindow* report_window() const { return w_->report_window_; }
  QString report_heading() const {
    return report_window()->files_->text() + QLatin1Char('\n') + report_window()->counts_->text();
  }
  QListView* report_list() const { return report_window()->entries_; }
  QPushButton* report_save_button() const { return report_window()->save_button_; }
  QPushButton* report_compare_button() const { return report_window()->compare_button_; }
  QPushButton* report_carry_button() const { return report_window()->carry_button_; }
  ui::PartLibraryPanel* library_panel() const { return w_->library_panel_; }
  QStringList ReportLines() const {
    QStringList lines;
    const QAbstractItemModel* model = report_list()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      lines.append(model->index(row, 0).data().toString());
    }
    return lines;
  }
  QTimer* hint_timer() const { return w_->hint_timer_; }
  QTimer* note_timer() const { return w_->note_timer_; }
  // The board's history, to count and walk its steps.
  QUndoStack* part_history() const { return board().history_; }
  // The number of Part cells that step `index` of the history keeps.
  int ChangedCellCount(int index) const {
    return static_cast<const PartChangeCommand*>(part_history()->command(index))
        ->ChangedCellCount();
  }

  // Changes cells of the board behind the commands' back, outside the history, and shows them:
  // sets up a board that no file gives so quickly.
  void ChangeCells(const std::function<void(tavrino::ComponentTable&)>& change) const {
    change(board().table_);
    emit board().RowsChanged(1, board().table_.RowCount() - 1);
    board().Recount();
  }
  // Sets one Part cell so.
  void SetPart(int row, std::string_view part) const {
    ChangeCells([&](tavrino::ComponentTable& table) { table.SetCell(tavrino::kPart, row, part); });
  }

  // One tick of the hint timer, without waiting for it.
  void TickHint() const { w_->TickHint(); }
  // What a double-click on a cell of the grid and a later focus loss of the edit box do.
  void EditCell(int col, int row) const { w_->editor_->EditCell(col, row); }
  void StoreEdit() const { w_->editor_->StoreEdit(); }

 private:
  MainWindow* w_;
};
