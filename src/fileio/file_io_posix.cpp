#include "fileio/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "fileio/file_io_internal.h"

namespace tavrino {
namespace {

FileResult Failure(FileStatus status, std::string_view path, int error) {
  return {status, std::string(path), std::generic_category().message(error)};
}

// Writes every byte, going on after interrupted or partial writes. Returns 0 or the errno.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

// Asks for the huge pages that lie whole within the `size` bytes at `block`, memory about to be
// filled: where the kernel gives them only on request, a big file read into fresh memory then
// costs a page fault for each 2 MiB instead of each 4 KiB. A hint; elsewhere it changes nothing.
void AskForHugePages(char* block, size_t size) {
#if defined(__linux__)
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(kHugePage - 1);
  if (end > begin) (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

// Reads from `fd` to its end, appending to `bytes`, going on after interrupted reads. On failure
// `bytes` is emptied. Returns 0 or the errno.
int ReadAll(int fd, std::string& bytes) {
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    bytes.reserve(static_cast<size_t>(status.st_size));
    AskForHugePages(bytes.data(), bytes.capacity());
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return errno;
    }
    if (got == 0) return 0;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

// The file a save replaces: a link is followed, so that it goes on naming the new file.
std::string SaveTarget(const std::string& path) {
  struct stat link_status {};
  if (::lstat(path.c_str(), &link_status) != 0 || !S_ISLNK(link_status.st_mode)) return path;
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

// A device or FIFO cannot be replaced by a file of the same name without breaking whoever uses
// it (a script reading a pipe, every program writing to /dev/null), so it gets the bytes itself.
FileResult WriteInto(const std::string& path, const std::string& target, std::string_view bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return Failure(FileStatus::kOpenFailed, path, errno);
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return Failure(FileStatus::kWriteFailed, path, error);
  return {FileStatus::kDone, path, {}};
}

// The sync and the step that tests see go together, so that neither is dropped alone. Returns 0
// or the errno.
int SyncToDisk(int fd, std::string_view step) {
  if (::fsync(fd) != 0) return errno;
  NoteSaveStep(step);
  return 0;
}

// Makes the rename itself survive a crash; a file system that cannot sync a folder still has
// the file, so a failure here is not the save's.
void SyncFolderOf(const std::string& target) {
  const std::string folder = std::filesystem::path(target).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)SyncToDisk(fd, "folder synced");
  ::close(fd);
}

}  // namespace

FileResult ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure(FileStatus::kOpenFailed, path, errno);
  const int error = ReadAll(fd, bytes);
  ::close(fd);
  if (error != 0) return Failure(FileStatus::kOpenFailed, path, error);
  return {FileStatus::kDone, path, {}};
}

FileResult ReadFileToReplace(const std::string& path, std::string& bytes) {
  bytes.clear();
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {FileStatus::kDone, path, {}};
    return Failure(FileStatus::kOpenFailed, path, errno);
  }
  if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return {FileStatus::kDone, path, {}};
  return ReadWholeFile(path, bytes);
}

void InputFile::Close() {
  if (mapped_ != nullptr) ::munmap(mapped_, mapped_size_);
  mapped_ = nullptr;
  mapped_size_ = 0;
  read_.clear();
  bytes_ = {};
}

FileResult InputFile::Open(const std::string& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure(FileStatus::kOpenFailed, path, errno);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    const size_t size = static_cast<size_t>(status.st_size);
    // Every page is about to be read: mapping them all at once costs less than a fault for each.
#if defined(MAP_POPULATE)
    constexpr int kPopulate = MAP_POPULATE;
#else
    constexpr int kPopulate = 0;
#endif
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | kPopulate, fd, 0);
    if (mapped != MAP_FAILED) {
      ::close(fd);
      mapped_ = mapped;
      mapped_size_ = size;
      bytes_ = std::string_view(static_cast<const char*>(mapped), size);
      return {FileStatus::kDone, path, {}};
    }
  }
  const int error = ReadAll(fd, read_);
  ::close(fd);
  if (error != 0) return Failure(FileStatus::kOpenFailed, path, error);
  bytes_ = read_;
  return {FileStatus::kDone, path, {}};
}

FileResult ReadStandardInput(std::string& bytes) {
  bytes.clear();
  const int error = ReadAll(STDIN_FILENO, bytes);
  if (error != 0) return Failure(FileStatus::kOpenFailed, kStandardStream, error);
  return {FileStatus::kDone, std::string(kStandardStream), {}};
}

FileResult WriteStandardOutput(std::string_view bytes) {
  // The bytes go to the descriptor directly; text still in stdio's buffer must come first.
  int error = std::fflush(stdout) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(STDOUT_FILENO, bytes);
  if (error != 0) return Failure(FileStatus::kWriteFailed, kStandardStream, error);
  return {FileStatus::kDone, std::string(kStandardStream), {}};
}

FileResult StageSave(const std::string& path, const WritePieces& write, StagedSave& staged) {
  staged.path = path;
  staged.target = SaveTarget(path);
  staged.temporary.clear();

  const mode_t umask_now = ::umask(0);
  ::umask(umask_now);
  mode_t mode = 0666 & ~umask_now;
  struct stat existing {};
  if (::stat(staged.target.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return Failure(FileStatus::kOpenFailed, path, EISDIR);
    if (!S_ISREG(existing.st_mode)) return {FileStatus::kDone, path, {}};
    // Replacing a read-only file by rename would go through; its owner made it read-only.
    if (::access(staged.target.c_str(), W_OK) != 0) {
      return Failure(FileStatus::kOpenFailed, path, errno);
    }
    mode = existing.st_mode & 07777;
  }

  std::string temporary = staged.target + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Failure(FileStatus::kOpenFailed, path, errno);
  // Best effort: a file system without permissions (FAT) still takes the bytes.
  (void)::fchmod(fd, mode);

  int error = 0;
  write([fd, &error](std::string_view piece) {
    if (error != 0) return;
    const SaveWrite taken = BytesToWrite(piece.size());
    error = WriteAll(fd, piece.substr(0, taken.size));
    if (taken.disk_full) error = ENOSPC;
  });
  if (error != 0) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return Failure(FileStatus::kWriteFailed, path, error);
  }
  NoteSaveStep("written");
#if defined(__linux__)
  // The disk takes the bytes while the caller goes on; SyncSave then waits for what is left.
  // A hint: where it fails, fsync does all of it.
  (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  staged.temporary = std::move(temporary);
  staged.unsynced = fd;
  return {FileStatus::kDone, path, {}};
}

FileResult SyncSave(StagedSave& staged) {
  if (staged.unsynced < 0) return {FileStatus::kDone, staged.path, {}};
  int error = SyncToDisk(staged.unsynced, "synced");
  if (::close(std::exchange(staged.unsynced, -1)) != 0 && error == 0) error = errno;
  if (error != 0) {
    DropSave(staged);
    return Failure(FileStatus::kWriteFailed, staged.path, error);
  }
  return {FileStatus::kDone, staged.path, {}};
}

FileResult FinishSave(StagedSave& staged, std::string_view bytes) {
  if (staged.temporary.empty()) return WriteInto(staged.path, staged.target, bytes);
  if (FileResult synced = SyncSave(staged); !synced.ok()) return synced;
  if (::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
    const int error = errno;
    DropSave(staged);
    return Failure(FileStatus::kWriteFailed, staged.path, error);
  }
  NoteSaveStep("renamed");
  return {FileStatus::kDone, staged.path, {}};
}

void SyncFolderOfSave(const StagedSave& staged) { SyncFolderOf(staged.target); }

void DropSave(StagedSave& staged) {
  if (staged.unsynced >= 0) ::close(std::exchange(staged.unsynced, -1));
  if (!staged.temporary.empty()) ::unlink(staged.temporary.c_str());
  staged.temporary.clear();
}

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  const bool same = std::filesystem::equivalent(a, b, error);
  return same && !error;
}

}  // namespace tavrino
