#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrino {

// Paths are UTF-8 byte strings: on POSIX the bytes the system uses, on Windows converted to the
// wide strings of its API.

// The path "-": standard input or output as a command line names them, and as results name them.
inline constexpr std::string_view kStandardStream = "-";

enum class FileStatus {
  kDone,
  kOpenFailed,   // the file cannot be read, or cannot be created where it should go
  kWriteFailed,  // a write, the flush to disk or the final rename failed
};

// How one file operation ended: the path as the caller gave it and, on failure, the system's
// reason ("No such file or directory", "Permission denied", "No space left on device").
struct FileResult {
  FileStatus status = FileStatus::kDone;
  std::string path;
  std::string reason;

  bool ok() const { return status == FileStatus::kDone; }
};

// The first line of the user's message about a failure: "Error open file" or "Error write file".
std::string_view FailureHeadline(FileStatus status);

// What failed and why, for the line under the headline: "PATH: REASON".
std::string FailureDetail(const FileResult& result);

// Reads the whole file at `path` into `bytes`, byte for byte. On failure (missing, a folder, no
// permission, a read error) `bytes` is empty and the result says kOpenFailed.
FileResult ReadWholeFile(const std::string& path, std::string& bytes);

// Reads the file that a save to `path` would replace, for a save that merges with it: a regular
// file (through a link) as ReadWholeFile reads it. When nothing is at `path`, or what is there is
// no regular file or folder (a device, a FIFO, which could keep a read waiting), `bytes` is empty
// and the result says kDone: the save itself then reports a path that cannot be written. Any
// other failure (a folder, no permission, a read error) says kOpenFailed.
FileResult ReadFileToReplace(const std::string& path, std::string& bytes);

// The bytes of an input file. On POSIX systems a regular file is mapped into memory: nothing is
// copied, and the pages come straight from the system's file cache. Anything else (standard
// input, a pipe, an empty file, any file on Windows) is read into memory. The bytes stay valid
// as long as the object and until the next Open.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { Close(); }

  // Opens the file at `path`. On failure (missing, a folder, no permission, a read error) there
  // are no bytes and the result says kOpenFailed, as ReadWholeFile's would.
  FileResult Open(const std::string& path);

  // Reads all of standard input, as ReadStandardInput does.
  FileResult OpenStandardInput();

  std::string_view Bytes() const { return bytes_; }

 private:
  void Close();

  void* mapped_ = nullptr;
  size_t mapped_size_ = 0;
  std::string read_;  // the bytes of an input that is not mapped
  std::string_view bytes_;
};

// Reads all of standard input, until its end, into `bytes`, byte for byte. The result names the
// path "-"; on a read error `bytes` is empty and the result says kOpenFailed.
FileResult ReadStandardInput(std::string& bytes);

// Writes `bytes` to standard output, byte for byte, after anything printed to stdout before.
// The result names the path "-"; a failed write says kWriteFailed.
FileResult WriteStandardOutput(std::string_view bytes);

// Replaces the file at `path` (or creates it) with `bytes`. A regular file is replaced through a
// temporary file beside it, renamed over `path` only when every byte is written and on disk; on
// any failure an existing file is left exactly as it was and no temporary file remains. An
// existing file keeps its permissions (on Windows the new file takes the folder's), and an
// existing read-only file is refused (kOpenFailed), and so on Windows is a file that another
// program holds open, with Windows' words for it ("being used by another process"). A link at
// `path` keeps pointing to the file it names; that file is replaced. A target that exists and is
// not a regular file or folder (a device, a FIFO) is written into directly, never replaced.
FileResult SaveFileSafely(const std::string& path, std::string_view bytes);

// The bytes of a file handed over piece by piece, for a big file written as it is made: the
// function is called once, with `put`, which it calls with each piece in turn. A piece need not
// outlive its call.
using PutPiece = std::function<void(std::string_view piece)>;
using WritePieces = std::function<void(const PutPiece& put)>;

// Saves of several files that take effect together, for a run that writes more than one: either
// every file is replaced or, when one of them cannot be, none is.
//
// Stage checks that a file can be replaced and writes its bytes to a temporary file beside it,
// as SaveFileSafely does, and starts its flush to disk; a target that is not a regular file (a
// device, a FIFO) and standard output keep a copy of their bytes instead. Commit waits until
// every temporary file is on disk (their flushes run side by side), then writes the copies into
// their targets, the writes that can fail late, renames the temporary files over theirs and
// makes each folder's renames last. On the first failure the saves not yet done are dropped:
// their temporary files are removed, as they are when the object goes without a Commit.
class FileSaves {
 public:
  FileSaves();
  FileSaves(const FileSaves&) = delete;
  FileSaves& operator=(const FileSaves&) = delete;
  ~FileSaves();

  // Stages the save of `bytes` as the file at `path`. The bytes need not outlive the call.
  FileResult Stage(const std::string& path, std::string_view bytes);
  // The same for a file whose bytes `write` hands over piece by piece, each written as it comes.
  FileResult Stage(const std::string& path, const WritePieces& write);

  // Stages `bytes` for standard output (path "-" in results).
  void StageStandardOutput(std::string_view bytes);

  // Carries out every staged save, or stops at the first that fails and reports it.
  FileResult Commit();

 private:
  struct Staged;
  std::vector<Staged> staged_;
};

// True when `a` and `b` both name one existing file, through links or other spellings of the
// path included. False when either does not exist.
bool IsSameFile(const std::string& a, const std::string& b);

// True when two outputs written to `a` and `b` would leave only the one written last: both name
// one regular file, or the same name of a file not there yet. A device or a pipe takes both.
bool IsOneOutputFile(const std::string& a, const std::string& b);

// For tests only: makes the next SaveFileSafely of a regular file fail as if the disk filled up
// after half of the bytes were written. It then reports kWriteFailed and cleans up like a real
// failure.
void SetSaveFaultForTesting(bool fail_after_write);

// For tests only: while `steps` is not null, each save of a regular file appends to it the steps
// it has taken on disk, in the order taken. On POSIX: "written" (into the temporary file),
// "synced" (its bytes on disk), "renamed" (over the target), "folder synced" (the rename on
// disk). On Windows: "written", "flushed", "moved with write-through".
void RecordSaveStepsForTesting(std::vector<std::string>* steps);

}  // namespace tavrino
