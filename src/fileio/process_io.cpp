#include "fileio/process_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "fileio/wide_text.h"
#endif

namespace tavrino {

#ifdef _WIN32

// The C runtime's argv is in the ANSI code page: a name it cannot spell there arrives as '?'.
// argv stays the fallback for when Windows cannot split its own command line.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {argv + 1, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

void UseBinaryStandardStreams() {
  for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

namespace {

// The console of the parent process, opened once; INVALID_HANDLE_VALUE when there is none.
HANDLE ParentConsole() {
  static const HANDLE console = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) {
      return INVALID_HANDLE_VALUE;  // ERROR_ACCESS_DENIED: attached already
    }
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
  }();
  return console;
}

// Writes to a console in pieces: older consoles refuse a single write of more than 64 KB.
DWORD WriteToConsole(HANDLE console, std::string_view utf8) {
  const std::wstring wide = WideFromUtf8(utf8);
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    size_t piece = std::min<size_t>(rest.size(), 8192);
    // A surrogate pair stays whole.
    if (piece < rest.size() && IS_HIGH_SURROGATE(rest[piece - 1])) --piece;
    DWORD written = 0;
    if (!WriteConsoleW(console, rest.data(), static_cast<DWORD>(piece), &written, nullptr)) {
      return GetLastError();
    }
    if (written == 0) return ERROR_WRITE_FAULT;
    rest.remove_prefix(written);
  }
  return 0;
}

DWORD WriteBytes(HANDLE file, std::string_view utf8) {
  while (!utf8.empty()) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(utf8.size(), 1u << 30));
    if (!WriteFile(file, utf8.data(), piece, &written, nullptr)) return GetLastError();
    utf8.remove_prefix(written);
  }
  return 0;
}

}  // namespace

FileResult WriteText(TextStream stream, std::string_view utf8) {
  // Text still in stdio's buffer comes first.
  DWORD error =
      std::fflush(stream == TextStream::kOutput ? stdout : stderr) == 0 ? 0 : ERROR_WRITE_FAULT;
  HANDLE handle =
      GetStdHandle(stream == TextStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) handle = ParentConsole();
  if (error == 0 && handle != INVALID_HANDLE_VALUE) {
    DWORD mode = 0;
    error = GetConsoleMode(handle, &mode) ? WriteToConsole(handle, utf8) : WriteBytes(handle, utf8);
  }
  if (error != 0) {
    return {FileStatus::kWriteFailed, std::string(kStandardStream), SystemReason(error)};
  }
  return {FileStatus::kDone, std::string(kStandardStream), {}};
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

void UseBinaryStandardStreams() {}

FileResult WriteText(TextStream stream, std::string_view utf8) {
  if (stream == TextStream::kOutput) return WriteStandardOutput(utf8);
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  if (std::fflush(stderr) != 0 || std::ferror(stderr)) {
    const int error = errno;
    std::clearerr(stderr);
    return {FileStatus::kWriteFailed, std::string(kStandardStream),
            std::generic_category().message(error)};
  }
  return {FileStatus::kDone, std::string(kStandardStream), {}};
}

#endif

}  // namespace tavrino
