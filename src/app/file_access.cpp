#include "app/file_access.h"

#include <QFileInfo>

#include "app/path_names.h"
#include "core/session/board_texts.h"
#include "core/textfile/text_encoding.h"
#include "fileio/file_io.h"
#include "ui/message_box.h"
#include "ui/text_codec.h"

namespace {

bool Report(QWidget* parent, const tavrino::FileResult& result) {
  if (result.ok()) return true;
  const std::string_view headline = tavrino::FailureHeadline(result.status);
  QString text = QString::fromLatin1(headline.data(), std::ssize(headline));
  // Save ALT before any netlist was read has no file to name.
  if (!result.path.empty()) {
    text += QLatin1Char('\n') + ui::PathFromBytes(tavrino::FailureDetail(result));
  }
  ui::ShowMessage(parent, text);
  return false;
}

// Read line by line, UTF-16 would be a netlist without a PARTS section, or a map or rules file
// whose every line fails: it is refused as a whole.
bool RefuseUtf16Text(QWidget* parent, const QString& path, const std::string& bytes) {
  const auto refusal = tavrino::RefuseText(ui::PathToBytes(path), bytes);
  if (!refusal) return true;
  ui::ShowMessage(parent, ui::PathFromBytes(*refusal));
  return false;
}

}  // namespace

bool ReadOrReport(QWidget* parent, const QString& path, std::string& bytes) {
  return Report(parent, tavrino::ReadWholeFile(ui::PathToBytes(path), bytes));
}

bool ReadTextOrReport(QWidget* parent, const QString& path, std::string& bytes) {
  return ReadOrReport(parent, path, bytes) && RefuseUtf16Text(parent, path, bytes);
}

bool ReadToReplaceOrReport(QWidget* parent, const QString& path, std::string& bytes) {
  return Report(parent, tavrino::ReadFileToReplace(ui::PathToBytes(path), bytes)) &&
         RefuseUtf16Text(parent, path, bytes);
}

bool SaveOrReport(QWidget* parent, const QString& path, std::string_view bytes) {
  return Report(parent, tavrino::SaveFileSafely(ui::PathToBytes(path), bytes));
}

bool MayReplace(QWidget* parent, const QString& path, const QString& role_path) {
  // Devices and pipes are written into, never replaced.
  if (!QFileInfo(path).isFile()) return true;
  if (!role_path.isEmpty() &&
      tavrino::IsSameFile(ui::PathToBytes(path), ui::PathToBytes(role_path))) {
    return true;
  }
  return ui::AskYesNo(parent,
                      QStringLiteral("%1 already exists. Replace it?").arg(FileNameOfPath(path)));
}

bool MayWriteOver(QWidget* parent, const QString& path, const QString& netlist_path) {
  if (netlist_path.isEmpty() ||
      !tavrino::IsSameFile(ui::PathToBytes(path), ui::PathToBytes(netlist_path))) {
    return true;
  }
  ui::ShowMessage(parent, ui::PathFromBytes(tavrino::OverNetlistRefusal(ui::PathToBytes(path))));
  return false;
}
