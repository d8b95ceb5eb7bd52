#include "app/file_commands.h"

#include "fileio/file_io.h"
#include "textfile/file_names.h"
#include "ui/message_box.h"
#include "ui/text_codec.h"

QString BaseNameOfPath(const QString& path) {
  const std::string bytes = ui::PathToBytes(path);
  return ui::PathFromBytes(tavrino::BaseName(tavrino::NamePart(bytes)));
}

QString FolderOfPath(const QString& path) {
  const std::string bytes = ui::PathToBytes(path);
  return ui::PathFromBytes(tavrino::FolderPart(bytes));
}

bool SaveOrReport(QWidget* parent, const QString& path, std::string_view bytes) {
  switch (tavrino::SaveFileSafely(path, bytes)) {
    case tavrino::SaveResult::kSaved:
      return true;
    case tavrino::SaveResult::kOpenFailed:
      ui::ShowMessage(parent, QString::fromLatin1(kErrorOpenFile));
      return false;
    case tavrino::SaveResult::kWriteFailed:
      ui::ShowMessage(parent, QString::fromLatin1(kErrorWriteFile));
      return false;
  }
  return false;
}
