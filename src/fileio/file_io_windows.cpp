#include "fileio/file_io.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "fileio/file_io_internal.h"
#include "fileio/wide_text.h"

namespace tavrino {
namespace {

FileResult Failure(FileStatus status, std::string_view path, DWORD error) {
  return {status, std::string(path), SystemReason(error)};
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }

  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

  // Returns 0 or the error of closing.
  DWORD Close() {
    if (!ok()) return 0;
    const bool closed = CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    return closed ? 0 : GetLastError();
  }

 private:
  HANDLE handle_;
};

// Others may read, write, rename or delete the file meanwhile, as on POSIX.
Handle Open(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags) {
  return Handle(CreateFileW(path.c_str(), access,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            disposition, flags, nullptr));
}

// Opens without access rights, enough to ask what the path names; folders open too.
Handle OpenToInspect(const std::wstring& path) {
  return Open(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

// Writes every byte, in pieces a DWORD can count. Returns 0 or the error.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr)) return GetLastError();
    bytes.remove_prefix(written);
  }
  return 0;
}

// Reads to the end, appending to `bytes`. On failure `bytes` is emptied. Returns 0 or the error.
DWORD ReadAll(HANDLE file, std::string& bytes) {
  LARGE_INTEGER size{};
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    bytes.reserve(static_cast<size_t>(size.QuadPart));
  }
  char buffer[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      const DWORD error = GetLastError();
      // A pipe whose writer has gone is at its end, not broken.
      if (error == ERROR_BROKEN_PIPE) return 0;
      bytes.clear();
      return error;
    }
    if (got == 0) return 0;
    bytes.append(buffer, got);
  }
}

// The file a save replaces: a symbolic link is followed, so that it goes on naming the new file.
std::wstring SaveTarget(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return path;
  }
  const Handle target = OpenToInspect(path);
  if (!target.ok()) return path;
  std::wstring final_path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(target.get(), final_path.data(),
                                           static_cast<DWORD>(final_path.size()), 0);
  if (length >= final_path.size()) {
    final_path.resize(length);
    length = GetFinalPathNameByHandleW(target.get(), final_path.data(), length, 0);
  }
  if (length == 0 || length >= final_path.size()) return path;
  final_path.resize(length);
  return final_path;
}

enum class Existing { kNothing, kFile, kReadOnlyFile, kFolder, kDevice };

Existing WhatIsAt(const std::wstring& target) {
  const Handle existing = OpenToInspect(target);
  if (!existing.ok()) return Existing::kNothing;
  // NUL, CON, COM1 and pipes are not disk files.
  if (GetFileType(existing.get()) != FILE_TYPE_DISK) return Existing::kDevice;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(existing.get(), &info)) return Existing::kFile;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Existing::kFolder;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return Existing::kReadOnlyFile;
  return Existing::kFile;
}

// True when another program has the file open without letting others delete it, as an editor
// or a layout tool holding its file does: then the file cannot be replaced.
bool IsHeldOpen(const std::wstring& target) {
  const Handle file = Open(target, DELETE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  return !file.ok() && GetLastError() == ERROR_SHARING_VIOLATION;
}

// A device cannot be replaced by a file, so it gets the bytes itself.
FileResult WriteInto(const std::string& path, const std::wstring& target, std::string_view bytes) {
  Handle device = Open(target, GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  if (!device.ok()) return Failure(FileStatus::kOpenFailed, path, GetLastError());
  DWORD error = WriteAll(device.get(), bytes);
  if (const DWORD closing = device.Close(); error == 0) error = closing;
  if (error != 0) return Failure(FileStatus::kWriteFailed, path, error);
  return {FileStatus::kDone, path, {}};
}

// Beside the target, so that the rename stays on one volume. CREATE_NEW never opens a file that
// is already there, such as one left by a save that was killed.
Handle CreateTemporary(const std::wstring& target, std::wstring& temporary) {
  static unsigned made = 0;
  for (;;) {
    temporary =
        target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made);
    Handle file = Open(temporary, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (file.ok() || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
}

}  // namespace

FileResult ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const Handle file = Open(WideFromUtf8(path), GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  if (!file.ok()) return Failure(FileStatus::kOpenFailed, path, GetLastError());
  if (const DWORD error = ReadAll(file.get(), bytes); error != 0) {
    return Failure(FileStatus::kOpenFailed, path, error);
  }
  return {FileStatus::kDone, path, {}};
}

FileResult ReadFileToReplace(const std::string& path, std::string& bytes) {
  bytes.clear();
  const std::wstring target = SaveTarget(WideFromUtf8(path));
  if (WhatIsAt(target) == Existing::kDevice) return {FileStatus::kDone, path, {}};
  const Handle file = Open(target, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  if (!file.ok()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return {FileStatus::kDone, path, {}};
    }
    return Failure(FileStatus::kOpenFailed, path, error);
  }
  if (const DWORD error = ReadAll(file.get(), bytes); error != 0) {
    return Failure(FileStatus::kOpenFailed, path, error);
  }
  return {FileStatus::kDone, path, {}};
}

// Read into memory as ReadWholeFile reads it: only the POSIX build maps files.
void InputFile::Close() {
  read_.clear();
  bytes_ = {};
}

FileResult InputFile::Open(const std::string& path) {
  Close();
  const FileResult result = ReadWholeFile(path, read_);
  bytes_ = read_;
  return result;
}

FileResult ReadStandardInput(std::string& bytes) {
  bytes.clear();
  if (const DWORD error = ReadAll(GetStdHandle(STD_INPUT_HANDLE), bytes); error != 0) {
    return Failure(FileStatus::kOpenFailed, kStandardStream, error);
  }
  return {FileStatus::kDone, std::string(kStandardStream), {}};
}

FileResult WriteStandardOutput(std::string_view bytes) {
  // The bytes go to the handle directly; text still in stdio's buffer must come first.
  DWORD error = std::fflush(stdout) == 0 ? 0 : ERROR_WRITE_FAULT;
  if (error == 0) error = WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
  if (error != 0) return Failure(FileStatus::kWriteFailed, kStandardStream, error);
  return {FileStatus::kDone, std::string(kStandardStream), {}};
}

FileResult StageSave(const std::string& path, const WritePieces& write, StagedSave& staged) {
  staged.path = path;
  staged.target = SaveTarget(WideFromUtf8(path));
  staged.temporary.clear();
  switch (WhatIsAt(staged.target)) {
    case Existing::kDevice:
      return {FileStatus::kDone, path, {}};
    // Windows itself says "access denied" to a program that opens a folder as a file.
    case Existing::kFolder:
      return Failure(FileStatus::kOpenFailed, path, ERROR_ACCESS_DENIED);
    // Replacing a read-only file by rename would go through; its owner made it read-only.
    case Existing::kReadOnlyFile:
      return Failure(FileStatus::kOpenFailed, path, ERROR_ACCESS_DENIED);
    case Existing::kFile:
      if (IsHeldOpen(staged.target)) {
        return Failure(FileStatus::kOpenFailed, path, ERROR_SHARING_VIOLATION);
      }
      break;
    case Existing::kNothing:
      break;
  }

  std::wstring temporary;
  Handle file = CreateTemporary(staged.target, temporary);
  if (!file.ok()) return Failure(FileStatus::kOpenFailed, path, GetLastError());

  DWORD error = 0;
  write([&file, &error](std::string_view piece) {
    if (error != 0) return;
    const SaveWrite taken = BytesToWrite(piece.size());
    error = WriteAll(file.get(), piece.substr(0, taken.size));
    if (taken.disk_full) error = ERROR_DISK_FULL;
  });
  if (error == 0) {
    NoteSaveStep("written");
    if (FlushFileBuffers(file.get())) {
      NoteSaveStep("flushed");
    } else {
      error = GetLastError();
    }
  }
  if (const DWORD closing = file.Close(); error == 0) error = closing;
  if (error != 0) {
    DeleteFileW(temporary.c_str());
    return Failure(FileStatus::kWriteFailed, path, error);
  }
  staged.temporary = std::move(temporary);
  return {FileStatus::kDone, path, {}};
}

// Staging flushed the bytes already: FlushFileBuffers, unlike fsync, cannot be started and waited
// for apart.
FileResult SyncSave(StagedSave& staged) { return {FileStatus::kDone, staged.path, {}}; }

FileResult FinishSave(StagedSave& staged, std::string_view bytes) {
  if (staged.temporary.empty()) return WriteInto(staged.path, staged.target, bytes);
  // MoveFileExW rather than ReplaceFileW: ReplaceFileW can fail half way
  // (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) with the old file gone. The price: the new file takes
  // the folder's permissions, not the old file's. Write-through: it returns only once the move
  // is on disk, as the rename and the folder's sync do on POSIX.
  constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (!MoveFileExW(staged.temporary.c_str(), staged.target.c_str(), kMove)) {
    DWORD error = GetLastError();
    // Windows refuses the replace of a file another program holds open as "access denied".
    if (error == ERROR_ACCESS_DENIED && IsHeldOpen(staged.target)) error = ERROR_SHARING_VIOLATION;
    DropSave(staged);
    return Failure(FileStatus::kWriteFailed, staged.path, error);
  }
  NoteSaveStep((kMove & MOVEFILE_WRITE_THROUGH) != 0 ? "moved with write-through" : "moved");
  return {FileStatus::kDone, staged.path, {}};
}

// The move was written through.
void SyncFolderOfSave(const StagedSave&) {}

void DropSave(StagedSave& staged) {
  if (!staged.temporary.empty()) DeleteFileW(staged.temporary.c_str());
}

bool IsSameFile(const std::string& a, const std::string& b) {
  const Handle file_a = OpenToInspect(WideFromUtf8(a));
  const Handle file_b = OpenToInspect(WideFromUtf8(b));
  BY_HANDLE_FILE_INFORMATION info_a{};
  BY_HANDLE_FILE_INFORMATION info_b{};
  if (!file_a.ok() || !file_b.ok() || !GetFileInformationByHandle(file_a.get(), &info_a) ||
      !GetFileInformationByHandle(file_b.get(), &info_b)) {
    return false;
  }
  return info_a.dwVolumeSerialNumber == info_b.dwVolumeSerialNumber &&
         info_a.nFileIndexHigh == info_b.nFileIndexHigh &&
         info_a.nFileIndexLow == info_b.nFileIndexLow;
}

}  // namespace tavrino
