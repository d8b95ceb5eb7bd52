/*
 * Carries out the window's file commands between the dialogs, the disk and the board. Files are
 * read whole and handed to Board as bytes; output is built in memory and then saved, and the board
 * learns of a save only once it has succeeded. Opening a netlist first passes MaybeSaveMap,
 * because loading one clears the history. Failures appear in message boxes, while results go out
 * through the Note signal.
 */
#include "app/file_commands.h"

#include <QWidget>
#include <optional>
#include <string>
#include <utility>

#include "app/board.h"
#include "app/counted_noun.h"
#include "app/file_access.h"
#include "app/file_dialogs.h"
#include "app/path_names.h"
#include "core/editing/row_search.h"
#include "core/mapfile/map_file.h"
#include "core/netlist/alt_writer.h"
#include "core/session/board_texts.h"
#include "fileio/file_io.h"
#include "ui/message_box.h"
#include "ui/text_codec.h"

// The board and the dialogs are held by reference and must outlive this object, which the window
// owns as its QObject parent.
FileCommands::FileCommands(Board& board, FileDialogs& dialogs, std::function<void()> store_edit,
                           EarlierNetlistOf earlier_netlist_of, QWidget* window)
    : QObject(window),
      board_(board),
      dialogs_(dialogs),
      store_edit_(std::move(store_edit)),
      earlier_netlist_of_(std::move(earlier_netlist_of)),
      window_(window) {}

// False stands alike for a cancelled question or dialog, a file that could not be read, and a
// netlist that lists no components.
bool FileCommands::OpenNetlist() {
  if (!MaybeSaveMap()) return false;
  const auto path = dialogs_.AskNetlist();
  if (!path) return false;
  return ReadNetlistFile(*path);
}

bool FileCommands::OpenNetlistFile(const QString& path) {
  return MaybeSaveMap() && ReadNetlistFile(path);
}

void FileCommands::OpenStartFiles(const QString& netlist_path, const QString& map_path) {
  bool has_components = false;
  if (!netlist_path.isEmpty()) {
    has_components = OpenNetlistFile(netlist_path);
  } else if (!map_path.isEmpty()) {
    // A map file names the parts of a netlist: the user picks that first, from where the map is.
    board_.SetWorkDirOf(map_path);
    has_components = OpenNetlist();
  }
  // The map merges only when the opening filled the table; otherwise its names would go into rows
  // that are not this netlist's.
  if (has_components && !map_path.isEmpty()) LoadMapFile(map_path);
}

bool FileCommands::ReadNetlistFile(const QString& path) {
  // Done before the reading, so even a file that fails to read moves the start folder and enables
  // the map commands.
  board_.SetChosenNetlist(path);
  std::string netlist;
  // A file refused here leaves the open netlist, its table and its name as they were.
  if (!ReadTextOrReport(window_, path, netlist)) return false;
  const tavrino::NetlistReading reading = board_.LoadNetlist(path, std::move(netlist));
  if (reading.refusal) ui::ShowMessage(window_, ui::PathFromBytes(*reading.refusal));
  return reading.components >= 1;
}

void FileCommands::LoadMap() {
  const auto path = dialogs_.AskMap();
  if (!path) return;
  LoadMapFile(*path);
}

void FileCommands::LoadMapFile(const QString& path) {
  board_.SetWorkDirOf(path);
  std::string map;
  if (!ReadTextOrReport(window_, path, map)) return;
  // An earlier netlist that cannot be read is said to be so; the map merges all the same.
  std::optional<Board::EarlierNetlist> earlier;
  if (const QString earlier_path = earlier_netlist_of_(path); !earlier_path.isEmpty()) {
    earlier.emplace(Board::EarlierNetlist{earlier_path, {}});
    if (!ReadOrReport(window_, earlier_path, earlier->bytes)) earlier.reset();
  }
  const Board::MapMergeResult merge = board_.MergeMap(path, map, earlier ? &*earlier : nullptr);
  // The merge already stands here; a refusal costs only the comparison.
  if (merge.earlier_refusal) {
    ui::ShowMessage(window_,
                    ui::PathFromBytes(tavrino::EarlierNotCompared(*merge.earlier_refusal)));
  }

  const int marked_new = merge.summary.marked_new;
  // The summary counts all changed rows, NEW ones included: 12 changed with 3 marked NEW means 9
  // parts given back.
  const int parts_back = merge.summary.rows - marked_new;
  emit Note(
      QString::fromStdString(tavrino::MapMergeNote(parts_back, marked_new, merge.problems.size())));
}

void FileCommands::CompareWithEarlierNetlist() {
  const auto path = dialogs_.AskEarlierNetlist();
  if (!path) return;
  Board::EarlierNetlist earlier{*path, {}};
  if (!ReadOrReport(window_, *path, earlier.bytes)) return;
  // Success needs no message here, as the board announces the new comparison with ReportReady.
  if (const auto refusal = board_.CompareWithEarlier(earlier)) {
    ui::ShowMessage(window_, ui::PathFromBytes(tavrino::EarlierNotCompared(*refusal)));
  }
}

void FileCommands::CarryRenumbered() {
  const tavrino::PartChangeSummary carried = board_.CarryRenumbered();
  // The key is offered only when a step was made; otherwise it would undo something else.
  emit Note(Counted(carried.rows, "part") + QStringLiteral(" carried to renumbered components") +
            (carried.rows > 0 ? QStringLiteral(" (Ctrl+Z)") : QString()));
}

bool FileCommands::SaveMap() {
  const auto path = dialogs_.AskMapSaveName();
  // The netlist check comes first, so the user is never asked to confirm replacing a file that
  // would then be refused. Passing MapPath lets a repeated save to the same map go through without
  // a question.
  if (!path || !MayWriteOver(window_, *path, board_.NetlistPath()) ||
      !MayReplace(window_, *path, board_.MapPath())) {
    return false;
  }
  std::string map;
  tavrino::WriteMapFile(board_.Table(), map);
  if (!SaveOrReport(window_, *path, map)) return false;
  // Reached only after the write succeeded: a failed save leaves the board unsaved, and
  // MaybeSaveMap goes on asking.
  board_.MarkSaved(*path);
  emit Note(SavedNote(*path));
  return true;
}

void FileCommands::SaveAlt() {
  // Asked before the file name, so that declining leads straight to the unfinished row.
  if (!MaySaveUnfinishedAlt()) return;
  const auto alt_path = dialogs_.AskAltSaveName();
  if (!alt_path) return;

  // The netlist is read from where it was opened, whatever folder the ALT goes to, and only
  // while it still holds the bytes the table was read from: an ALT never mixes these rows with
  // another revision's nets.
  const QString& netlist_path = board_.NetlistPath();
  std::string netlist;
  if (!ReadOrReport(window_, netlist_path, netlist)) return;
  // The whole contents are compared, so a file rewritten with identical bytes still passes.
  if (netlist != board_.NetlistBytes()) {
    ui::ShowMessage(window_, QStringLiteral("The netlist has changed since it was opened. Open it "
                                            "again, then save the ALT file."));
    return;
  }
  if (!MayWriteOver(window_, *alt_path, netlist_path) ||
      !MayReplace(window_, *alt_path, board_.AltPath())) {
    return;
  }
  std::string alt;
  tavrino::WriteAltNetlist(netlist, board_.Table(), alt);
  if (!SaveOrReport(window_, *alt_path, alt)) return;
  // Remembered so that the next save to this file is not questioned by MayReplace.
  board_.SetAltPath(*alt_path);
  emit Note(SavedNote(*alt_path));
}

QString FileCommands::SavedNote(const QString& path) const {
  return ui::PathFromBytes(tavrino::SavedNote(ui::PathToBytes(FileNameOfPath(path)),
                                              board_.ComponentCount().value_or(0),
                                              board_.Counts().value_or(tavrino::PartCounts{})));
}

bool FileCommands::MaySaveUnfinishedAlt() {
  const auto& counts = board_.Counts();
  // No counts means the table was never counted, so there is nothing to warn of.
  if (!counts || (counts->no_part == 0 && counts->marked_new == 0)) return true;
  const int no_part = counts->no_part;
  const int marked_new = counts->marked_new;
  QString left;
  if (no_part > 0) {
    left = Counted(no_part, "row") +
           (no_part == 1 ? QStringLiteral(" has") : QStringLiteral(" have")) +
           QStringLiteral(" no part");
  }
  // With 2 rows lacking a part and 1 NEW, the text becomes "2 rows have no part and 1 is NEW; they
  // are written without a part name." The noun is given once, so the second number stands bare;
  // with 1 NEW row alone it reads "1 row is NEW; it is written...".
  if (marked_new > 0) {
    left += no_part > 0 ? QStringLiteral(" and ") + QString::number(marked_new)
                        : Counted(marked_new, "row");
    left += marked_new == 1 ? QStringLiteral(" is NEW") : QStringLiteral(" are NEW");
  }
  const bool one = no_part + marked_new == 1;
  const QString question = left + (one ? QStringLiteral("; it is") : QStringLiteral("; they are")) +
                           QStringLiteral(" written without a part name. Save the ALT anyway?");
  if (ui::AskYesNo(window_, question)) return true;
  // The search starts from the title row, ahead of the data, and looks for the same two conditions
  // that raised the question. Only a data row, above 0, is shown.
  const int row =
      tavrino::FindNextRow(board_.Table(), 0, [](const tavrino::ComponentTable& table, int r) {
        const std::string_view part = table.Cell(tavrino::kPart, r);
        return tavrino::HasNoPart(part) || tavrino::IsMarkedNew(part);
      });
  if (row > 0) emit RowToShow(row);
  return false;
}

bool FileCommands::MaybeSaveMap() {
  // What the open edit box holds is part of the column too.
  store_edit_();
  // Checked after the edit is stored, since storing it can turn a saved board into an unsaved one.
  if (board_.IsSaved()) return true;
  switch (
      ui::AskSaveDiscardCancel(window_, QStringLiteral("The part names have changed since the map "
                                                       "file was last saved. Save them to a map "
                                                       "file?"))) {
    case ui::SaveAnswer::kSave:
      // A save that was cancelled or failed returns false, which stops the caller from opening
      // another netlist over the unsaved names.
      return SaveMap();
    case ui::SaveAnswer::kDiscard:
      return true;
    case ui::SaveAnswer::kCancel:
      return false;
  }
  return false;
}
