// Runs tavrino-cli.exe as cmd runs it, in a console, and reads what it wrote off the console's
// screen; and as a script runs it, with its output going to a file.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "fileio/wide_text.h"

namespace {

namespace fs = std::filesystem;

// tavrino-cli.exe is built beside this program.
fs::path CliPath() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return fs::path(path).parent_path() / L"tavrino-cli.exe";
}

class ConsoleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A console of this program's own, which the runs share, showing the OEM code page of a
    // Russian Windows: UTF-8 bytes written to it as they are would come out as "╨╜╨╡╤é".
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    ASSERT_TRUE(SetConsoleOutputCP(866));
    console_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(console_, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetConsoleScreenBufferSize(console_, {kWidth, kHeight}));
  }

  ConsoleTest() {
    std::random_device random;
    do {
      dir_ = fs::temp_directory_path() / ("console_test." + std::to_string(random()));
    } while (!fs::create_directory(dir_));
  }
  ~ConsoleTest() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Runs tavrino-cli.exe with `arguments` in the test's folder and returns its status. Its
  // standard output and error go to the console, or to `output_file` when one is named.
  DWORD Run(const std::wstring& arguments, const fs::path& output_file = {}) {
    DWORD written = 0;
    FillConsoleOutputCharacterW(console_, L' ', kWidth * kHeight, {0, 0}, &written);
    SetConsoleCursorPosition(console_, {0, 0});

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!output_file.empty()) {
      SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
      file = CreateFileW(output_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
      startup.hStdOutput = file;
      startup.hStdError = file;
    }
    std::wstring command_line = L"\"" + CliPath().wstring() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    DWORD status = 255;
    if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, file != INVALID_HANDLE_VALUE,
                       0, nullptr, dir_.c_str(), &startup, &process)) {
      WaitForSingleObject(process.hProcess, INFINITE);
      GetExitCodeProcess(process.hProcess, &status);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    } else {
      ADD_FAILURE() << "tavrino-cli.exe did not start: " << GetLastError();
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return status;
  }

  // The console's screen, row after row: a line that wraps goes on in the next row, a shorter
  // one is filled up with blanks.
  static std::wstring Screen() {
    std::wstring screen(kWidth * kHeight, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console_, screen.data(), kWidth * kHeight, {0, 0}, &read);
    screen.resize(read);
    return screen;
  }

  // The screen's rows as text for a failure message, without the blanks that fill them.
  static std::string Shown(const std::wstring& screen) {
    std::wstring shown;
    for (size_t row = 0; row < screen.size(); row += kWidth) {
      std::wstring line = screen.substr(row, kWidth);
      line.erase(line.find_last_not_of(L' ') + 1);
      shown += line + L"\n";
    }
    shown.erase(shown.find_last_not_of(L'\n') + 1);
    return tavrino::Utf8FromWide(shown);
  }

  std::string ReadFile(const fs::path& path) const {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  static constexpr SHORT kWidth = 120;
  static constexpr SHORT kHeight = 200;
  static inline HANDLE console_ = INVALID_HANDLE_VALUE;
  fs::path dir_;
};

// Russian for "no": a name outside the console's code page and the ANSI one of a Western system.
const std::wstring kNoSuchNetlist = L"\x043d\x0435\x0442.net";

TEST_F(ConsoleTest, MessagesShowAsWrittenWhateverTheConsoleCodePage) {
  EXPECT_EQ(Run(L"\"" + kNoSuchNetlist + L"\""), 1u);
  // Windows' words for the reason, in the user's language.
  const std::wstring expected = L"tavrino-cli: Error open file: " + kNoSuchNetlist + L": " +
                                tavrino::WideFromUtf8(tavrino::SystemReason(ERROR_FILE_NOT_FOUND));
  const std::wstring screen = Screen();
  EXPECT_NE(screen.find(expected), std::wstring::npos) << Shown(screen);
}

TEST_F(ConsoleTest, RedirectedTextStaysUtf8) {
  EXPECT_EQ(Run(L"\"" + kNoSuchNetlist + L"\"", dir_ / "log.txt"), 1u);
  const std::string expected =
      "tavrino-cli: Error open file: " + tavrino::Utf8FromWide(kNoSuchNetlist) + ": " +
      tavrino::SystemReason(ERROR_FILE_NOT_FOUND) + "\n";
  EXPECT_EQ(ReadFile(dir_ / "log.txt"), expected);
}

TEST_F(ConsoleTest, SlashQuestionMarkShowsTheHelpInCmdsWords) {
  EXPECT_EQ(Run(L"/?"), 0u);
  const std::wstring screen = Screen();
  for (const wchar_t* words :
       {L"Usage: tavrino-cli [OPTION]... NETLIST", L"-h, --help, /?",
        L"> type board.net | tavrino-cli.exe - --map board.mpf --alt - > board.alt"}) {
    EXPECT_NE(screen.find(words), std::wstring::npos) << Shown(screen);
  }
  EXPECT_EQ(screen.find(L"/dev/stdout"), std::wstring::npos);
  EXPECT_EQ(screen.find(L"$ "), std::wstring::npos);

  EXPECT_EQ(Run(L"--help", dir_ / "help.txt"), 0u);
  EXPECT_EQ(Run(L"/?", dir_ / "slash.txt"), 0u);
  EXPECT_EQ(ReadFile(dir_ / "slash.txt"), ReadFile(dir_ / "help.txt"));
}

}  // namespace
