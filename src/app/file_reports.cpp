/*
 * Carries out the reads and saves of the window's commands and turns a failed result into a
 * message box, so a caller only has to test the returned bool. Reading and saving share one
 * reporting helper, and reading text adds a check of the bytes once they are in memory.
 */
#include "app/file_reports.h"

#include "core/textfile/text_encoding.h"
#include "fileio/file_io.h"
#include "ui/message_box.h"
#include "ui/text_codec.h"

namespace {

bool Report(QWidget* parent, const tavrino::FileResult& result) {
  if (result.ok()) return true;
  const std::string_view headline = tavrino::FailureHeadline(result.status);
  // A string_view need not end in a zero byte, so its length is passed along.
  QString text = QString::fromLatin1(headline.data(), std::ssize(headline));
  // Save ALT before any netlist was read has no file to name.
  if (!result.path.empty()) {
    text += QLatin1Char('\n') + ui::PathFromBytes(tavrino::FailureDetail(result));
  }
  ui::ShowMessage(parent, text);
  return false;
}

}  // namespace

bool ReadOrReport(QWidget* parent, const QString& path, std::string& bytes) {
  return Report(parent, tavrino::ReadWholeFile(ui::PathToBytes(path), bytes));
}

bool ReadTextOrReport(QWidget* parent, const QString& path, std::string& bytes) {
  if (!ReadOrReport(parent, path, bytes)) return false;
  // On a refusal `bytes` still holds what was read, so callers must go by the return value.
  if (!tavrino::IsUtf16Text(bytes)) return true;
  const std::string_view message = tavrino::kUtf16TextMessage;
  ui::ShowMessage(parent, path + QStringLiteral(": ") +
                              QString::fromLatin1(message.data(), std::ssize(message)));
  return false;
}

bool SaveOrReport(QWidget* parent, const QString& path, std::string_view bytes) {
  return Report(parent, tavrino::SaveFileSafely(ui::PathToBytes(path), bytes));
}
