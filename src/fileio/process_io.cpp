#include "fileio/process_io.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "fileio/wide_text.h"
#endif

namespace tavrino {

namespace {

std::FILE* CStream(TextStream stream) { return stream == TextStream::kOutput ? stdout : stderr; }

}  // namespace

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

}  // namespace

void WriteText(TextStream stream, std::string_view utf8) {
  std::fflush(CStream(stream));
  HANDLE handle =
      GetStdHandle(stream == TextStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) handle = ParentConsole();
  if (handle == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console shows wide characters whatever its code page.
    const std::wstring wide = WideFromUtf8(utf8);
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    // A file or a pipe gets the bytes.
    WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

void UseBinaryStandardStreams() {}

void WriteText(TextStream stream, std::string_view utf8) {
  std::FILE* file = CStream(stream);
  std::fwrite(utf8.data(), 1, utf8.size(), file);
  std::fflush(file);
}

#endif

}  // namespace tavrino
