#include "app/file_dialogs.h"

#include <QFileInfo>

#include "app/board.h"
#include "app/path_names.h"

FileDialogs::FileDialogs(const Board& board, QWidget* parent)
    : board_(board),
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
                             parent) {}

QString FileDialogs::NameFieldText(const QString& path) {
  if (path.isEmpty()) return QStringLiteral("        ");
  return BaseNameOfPath(path);
}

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

std::optional<QString> FileDialogs::AskMap() {
  // The map file of this board, when there is one: the one loaded or saved last, or one beside
  // the netlist with its base name.
  QString file_name = ExistingFileName(board_.MapPath());
  if (file_name.isEmpty() && !board_.NetlistPath().isEmpty()) {
    file_name = ExistingFileName(board_.WorkDir() + BaseNameOfPath(board_.NetlistPath()) +
                                 QStringLiteral(".mpf"));
  }
  return open_dialog_.Execute({.filter_index = kOpenMap,
                               .file_name = file_name,
                               .initial_dir = board_.WorkDir(),
                               .default_ext = QStringLiteral("mpf")});
}

std::optional<QString> FileDialogs::AskPartFile() {
  return open_dialog_.Execute({.filter_index = kOpenPartFile,
                               .file_name = QStringLiteral(" "),
                               .initial_dir = board_.PartDir(),
                               .default_ext = QStringLiteral("prt")});
}

std::optional<QString> FileDialogs::AskAltSaveName() {
  return save_dialog_.Execute({.filter_index = kSaveAlt,
                               .file_name = NameFieldText(board_.NetlistPath()),
                               .initial_dir = board_.WorkDir(),
                               .default_ext = QStringLiteral("alt")});
}

std::optional<QString> FileDialogs::AskMapSaveName() {
  return save_dialog_.Execute({.filter_index = kSaveMap,
                               .file_name = NameFieldText(board_.NetlistPath()),
                               .initial_dir = board_.WorkDir(),
                               .default_ext = QStringLiteral("mpf")});
}

std::optional<QString> FileDialogs::AskRulesFile() {
  const QString& rules = board_.RulesPath();
  return rules_dialog_.Execute(
      {.filter_index = kOpenRules,
       .file_name = ExistingFileName(rules),
       .initial_dir = rules.isEmpty() ? board_.WorkDir() : FolderOfPath(rules),
       .default_ext = QStringLiteral("rules")});
}

std::optional<QString> FileDialogs::AskRulesSaveName() {
  const QString& rules = board_.RulesPath();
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
