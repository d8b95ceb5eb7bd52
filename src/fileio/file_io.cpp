#include "fileio/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

namespace tavrino {
namespace {

bool fail_next_save = false;

// Writes every byte or reports false. The test fault stops half way, as a full disk would,
// so that the caller's clean-up is the same one a real failure takes.
bool WriteAll(QSaveFile& file, std::string_view bytes) {
  if (fail_next_save) {
    fail_next_save = false;
    const auto half = static_cast<qint64>(bytes.size() / 2);
    file.write(bytes.data(), half);
    return false;
  }
  const auto size = static_cast<qint64>(bytes.size());
  return file.write(bytes.data(), size) == size;
}

}  // namespace

bool ReadWholeFile(const QString& path, std::string& bytes) {
  bytes.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // readAll() cannot tell a read error from the end of the file; read() can.
  if (file.size() > 0) bytes.reserve(static_cast<std::size_t>(file.size()));
  char buffer[64 * 1024];
  for (;;) {
    const qint64 got = file.read(buffer, sizeof buffer);
    if (got < 0) {
      bytes.clear();
      return false;
    }
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

SaveResult SaveFileSafely(const QString& path, std::string_view bytes) {
  // QSaveFile itself refuses an existing target that is read-only or a folder.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return SaveResult::kOpenFailed;
  // commit() flushes too, but renames even when that flush fails: flush here and check.
  if (!WriteAll(file, bytes) || !file.flush()) {
    file.cancelWriting();  // the temporary file goes when `file` does
    return SaveResult::kWriteFailed;
  }
  // On a failed rename commit() removes the temporary file.
  return file.commit() ? SaveResult::kSaved : SaveResult::kWriteFailed;
}

bool IsSameFile(const QString& a, const QString& b) {
  std::error_code error;
  const bool same = std::filesystem::equivalent(QFileInfo(a).filesystemFilePath(),
                                                QFileInfo(b).filesystemFilePath(), error);
  return same && !error;
}

void SetSaveFaultForTesting(bool fail_after_write) { fail_next_save = fail_after_write; }

}  // namespace tavrino
