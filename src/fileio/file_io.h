#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tavrino {

// Reads the whole file at `path` into `bytes`, byte for byte. Returns false, with `bytes`
// empty, when the file cannot be opened or read (missing, a folder, no permission).
bool ReadWholeFile(const QString& path, std::string& bytes);

enum class SaveResult {
  kSaved,        // every byte is in the file at `path`
  kOpenFailed,   // the file cannot be created there (missing folder, read-only file or folder)
  kWriteFailed,  // a write, the flush or the final rename failed
};

// Replaces the file at `path` (or creates it) with `bytes`. The bytes go to a temporary file
// beside it, which is renamed over `path` only when all of them are written and flushed. On
// any failure an existing file at `path` is left exactly as it was and no temporary file
// remains. A link at `path` keeps pointing to the file it names; that file is replaced.
SaveResult SaveFileSafely(const QString& path, std::string_view bytes);

// True when `a` and `b` both name one existing file, through links or other spellings of
// the path included. False when either does not exist.
bool IsSameFile(const QString& a, const QString& b);

// For tests only: makes the next SaveFileSafely fail as if the disk filled up after half
// of the bytes were written. It then reports kWriteFailed and cleans up like a real failure.
void SetSaveFaultForTesting(bool fail_after_write);

}  // namespace tavrino
