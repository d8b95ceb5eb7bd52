#include "app/file_dialogs.h"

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
                   parent) {}

QString FileDialogs::NameFieldText(const QString& path) {
  if (path.isEmpty()) return QStringLiteral("        ");
  return BaseNameOfPath(path);
}

std::optional<QString> FileDialogs::AskNetlist() {
  return open_dialog_.Execute({.filter_index = kOpenNetlist,
                               .file_name = NameFieldText(board_.NetlistPath()),
                               .initial_dir = board_.WorkDir(),
                               .default_ext = {}});
}

std::optional<QString> FileDialogs::AskMap() {
  return open_dialog_.Execute({.filter_index = kOpenMap,
                               .file_name = NameFieldText(board_.NetlistPath()),
                               .initial_dir = board_.WorkDir(),
                               .default_ext = {}});
}

std::optional<QString> FileDialogs::AskPartFile() {
  return open_dialog_.Execute({.filter_index = kOpenPartFile,
                               .file_name = QStringLiteral(" "),
                               .initial_dir = board_.PartDir(),
                               .default_ext = {}});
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
