/*
 * Turns the state of the open board into the request each file dialog is run with: which filter is
 * selected, what name is proposed, where it starts and which extension is the default. The board
 * and the settings are only read here; the dialog's answer goes straight back to the caller, who
 * has to act on it. Dialog objects are shared between commands, so each request fills in all four
 * fields anew. Only the map proposal needs a search, which checks the disk before a path is
 * offered.
 */
#include "app/file_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "app/board.h"
#include "app/path_names.h"
#include "app/settings.h"

// A filter text is a chain of label|pattern pairs, and the enum values count the pairs from 1:
// kOpenPartFile = 3 selects "Part (*.prt)|*.prt", the third pair. A type inserted before the end
// shifts those after it, so text and enum must change together. `board` and `settings` are kept by
// reference and must outlive this object.
FileDialogs::FileDialogs(const Board& board, const Settings& settings, QWidget* parent)
    : board_(board),
      settings_(settings),
      // In the order of OpenFileType and SaveFileType.
      open_dialog_(ui::FileDialog::Kind::kOpen,
                   QStringLiteral("Orcad NetList (*.net)|*.net|Map file (*.mpf)|*.mpf|"
                                  "Part (*.prt)|*.prt|All files|*.*"),
                   parent),
      save_dialog_(ui::FileDialog::Kind::kSave,
                   QStringLiteral("Pcad file (*.alt)|*.alt|Map file(*.mpf)|*.mpf|All files|*.*"),
                   parent),
      // In the order of RulesFileType and ReportSaveType.
      rules_dialog_(ui::FileDialog::Kind::kOpen,
                    QStringLiteral("Part rules (*.rules)|*.rules|All files|*.*"), parent),
      side_file_save_dialog_(ui::FileDialog::Kind::kSave,
                             QStringLiteral("Part rules (*.rules)|*.rules|"
                                            "Revision report (*.txt)|*.txt|All files|*.*"),
                             parent),
      folder_dialog_(ui::FileDialog::Kind::kFolder, QString(), parent) {}

QString FileDialogs::NameFieldText(const QString& path) {
  if (path.isEmpty()) return QStringLiteral("        ");
  return BaseNameOfPath(path);
}

// The disk is asked at each call, so a file deleted since it was opened is no longer proposed; a
// folder of that name does not count either.
QString FileDialogs::ExistingFileName(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isFile() ? FileNameOfPath(path) : QString();
}

std::optional<QString> FileDialogs::AskNetlist() {
  // The name of a file that is there: a base name alone is no file to open (Windows' dialog says
  // "File does not exist"), though a name typed without extension finds one with the filter's.
  return open_dialog_.Execute({.filter_index = kOpenNetlist,
                               .file_name = ExistingFileName(board_.NetlistPath()),
                               .initial_dir = board_.WorkDir(),
                               .default_ext = QStringLiteral("net")});
}

QString FileDialogs::ProposedMap() const {
  const auto is_file = [](const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
  };
  // A map path whose file has gone does not end the search; the later choices are tried.
  if (is_file(board_.MapPath())) return board_.MapPath();
  const QString& netlist = board_.NetlistPath();
  if (netlist.isEmpty()) return {};
  const QFileInfo netlist_file(netlist);
  const std::vector<RecentBoard>& boards = settings_.RecentBoards();
  // QFileInfo compares file locations, not the text of the paths.
  const auto own = std::find_if(boards.begin(), boards.end(), [&](const RecentBoard& board) {
    return QFileInfo(board.netlist) == netlist_file;
  });
  if (own != boards.end() && is_file(own->map)) return own->map;
  // The search among neighbours is for a netlist with no map on record. When one is recorded but
  // its file is gone, this is skipped and only the map named after the netlist is left. The end
  // test must come first, as it guards `own->map`.
  if (own == boards.end() || own->map.isEmpty()) {
    // The latest first: the earlier revision worked on last.
    for (const RecentBoard& board : boards) {
      // With rev2.net open and not listed, an entry for rev1.net in the same folder offers its
      // map, wherever that map lies.
      if (QFileInfo(board.netlist) != netlist_file &&
          QFileInfo(board.netlist).absoluteDir() == netlist_file.absoluteDir() &&
          is_file(board.map)) {
        return board.map;
      }
    }
  }
  // Joined without a separator, so WorkDir() must end with one: "C:\boards\" and "rev2.net" give
  // "C:\boards\rev2.mpf".
  const QString beside = board_.WorkDir() + BaseNameOfPath(netlist) + QStringLiteral(".mpf");
  return is_file(beside) ? beside : QString();
}

std::optional<QString> FileDialogs::AskMap() {
  const QString map = ProposedMap();
  return open_dialog_.Execute({.filter_index = kOpenMap,
                               .file_name = map.isEmpty() ? QString() : FileNameOfPath(map),
                               .initial_dir = map.isEmpty() ? board_.WorkDir() : FolderOfPath(map),
                               .default_ext = QStringLiteral("mpf")});
}

std::optional<QString> FileDialogs::AskEarlierNetlist() {
  return open_dialog_.Execute({.filter_index = kOpenNetlist,
                               .file_name = QString(),
                               .initial_dir = FolderOfPath(board_.TableNetlistPath()),
                               .default_ext = QStringLiteral("net")});
}

std::optional<QString> FileDialogs::AskPartFolder() {
  // Before any part folder, the netlist's: part libraries often lie beside the boards.
  return folder_dialog_.Execute(
      {.filter_index = 1,
       .file_name = QString(),
       .initial_dir = board_.PartDir().isEmpty() ? board_.WorkDir() : board_.PartDir(),
       .default_ext = QString()});
}

std::optional<QString> FileDialogs::AskPartFile(const QString& best_fit) {
  return open_dialog_.Execute({.filter_index = kOpenPartFile,
                               .file_name = best_fit.isEmpty() ? QStringLiteral(" ") : best_fit,
                               .initial_dir = board_.PartDir(),
                               .default_ext = QStringLiteral("prt")});
}

std::optional<QString> FileDialogs::AskAltSaveName() {
  return save_dialog_.Execute({.filter_index = kSaveAlt,
                               .file_name = NameFieldText(board_.NetlistPath()),
                               .initial_dir = board_.WorkDir(),
                               .default_ext = QStringLiteral("alt")});
}

// The name comes from the netlist even when a map of another name is loaded.
std::optional<QString> FileDialogs::AskMapSaveName() {
  return save_dialog_.Execute({.filter_index = kSaveMap,
                               .file_name = NameFieldText(board_.NetlistPath()),
                               .initial_dir = board_.WorkDir(),
                               .default_ext = QStringLiteral("mpf")});
}

std::optional<QString> FileDialogs::AskRulesFile() {
  const QString& rules = board_.RulesPath();
  // The folder is taken from the path alone, so it still applies when the rules file itself is
  // gone and no name is proposed.
  return rules_dialog_.Execute(
      {.filter_index = kOpenRules,
       .file_name = ExistingFileName(rules),
       .initial_dir = rules.isEmpty() ? board_.WorkDir() : FolderOfPath(rules),
       .default_ext = QStringLiteral("rules")});
}

std::optional<QString> FileDialogs::AskRulesSaveName() {
  const QString& rules = board_.RulesPath();
  // Unlike AskRulesFile, this proposes the name without looking for the file, since a save may
  // create it.
  return side_file_save_dialog_.Execute(
      {.filter_index = kSaveRules,
       .file_name = rules.isEmpty() ? QStringLiteral("parts") : FileNameOfPath(rules),
       .initial_dir = rules.isEmpty() ? board_.WorkDir() : FolderOfPath(rules),
       .default_ext = QStringLiteral("rules")});
}

std::optional<QString> FileDialogs::AskReportSaveName() {
  return side_file_save_dialog_.Execute({.filter_index = kSaveReport,
                                         .file_name = NameFieldText(board_.NetlistPath()),
                                         .initial_dir = board_.WorkDir(),
                                         .default_ext = QStringLiteral("txt")});
}
