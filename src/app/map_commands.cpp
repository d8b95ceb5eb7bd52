#include <QUndoStack>
#include <string>
#include <vector>

#include "app/board.h"
#include "app/file_reports.h"
#include "app/main_window.h"
#include "app/path_names.h"
#include "core/editing/part_changes.h"
#include "core/mapfile/map_file.h"
#include "core/table/component_table.h"
#include "ui/message_box.h"
#include "ui/text_codec.h"

bool MainWindow::SaveMap() {
  // A map saved under a name typed without extension must not land on the ALT netlist.
  const auto path = save_dialog_.Execute({.filter_index = kSaveMap,
                                          .file_name = NameFieldText(board_->NetlistPath()),
                                          .initial_dir = board_->WorkDir(),
                                          .default_ext = QStringLiteral("mpf")});
  if (!path || !MayReplace(*path, board_->MapPath())) return false;
  std::string map;
  tavrino::WriteMapFile(board_->Table(), map);
  if (!SaveOrReport(this, *path, map)) return false;
  board_->SetMapPath(*path);
  board_->PartHistory()->setClean();
  return true;
}

void MainWindow::LoadMap() {
  const auto path = open_dialog_.Execute({.filter_index = kOpenMap,
                                          .file_name = NameFieldText(board_->NetlistPath()),
                                          .initial_dir = board_->WorkDir(),
                                          .default_ext = {}});
  if (!path) return;
  LoadMapFile(*path);
}

void MainWindow::LoadMapFile(const QString& path) {
  board_->SetWorkDirOf(path);
  std::string map;
  if (!ReadTextOrReport(this, path, map)) return;
  board_->SetMapPath(path);
  std::vector<tavrino::MapLineProblem> problems;
  std::vector<tavrino::PartChange> changes = board_->RecordPartChanges(
      [&](tavrino::ComponentTable& table) { problems = tavrino::MergeMapFile(map, table); });

  int marked_new = 0;
  for (const tavrino::PartChange& change : changes)
    marked_new += tavrino::IsMarkedNew(change.after);
  const int parts_back = static_cast<int>(changes.size()) - marked_new;
  // Names that came from a map file are no work of the user's to lose: a table without unsaved
  // names stays so, while the merge is still one step that Ctrl+Z takes back.
  QUndoStack* history = board_->PartHistory();
  const bool was_saved = history->isClean();
  board_->CommitPartChanges(std::move(changes));
  if (was_saved) history->setClean();

  ShowNote(Counted(parts_back, "part") + QStringLiteral(" back, ") + QString::number(marked_new) +
           QStringLiteral(" NEW, ") + QString::number(problems.size()) + QStringLiteral(" unused"));
  if (problems.empty()) return;
  // Each line as tavrino-cli reports it, so that the user can find it in the file.
  const QString file_name = FileNameOfPath(path);
  QString lines;
  for (const tavrino::MapLineProblem& problem : problems) {
    lines +=
        file_name + QLatin1Char(':') + QString::number(problem.line_number) + QStringLiteral(": ") +
        ui::ToScreenText(tavrino::DescribeProblem(problem), board_->Encoding()) + QLatin1Char('\n');
  }
  lines.chop(1);
  ui::ShowMessageWithDetails(this,
                             Counted(std::ssize(problems), "line") + QStringLiteral(" of ") +
                                 file_name + QStringLiteral(" could not be used."),
                             lines);
}
