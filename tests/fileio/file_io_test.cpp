#include "fileio/file_io.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <thread>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace tavrino {

// Lets a failed expectation name the result.
void PrintTo(FileStatus status, std::ostream* out) {
  constexpr const char* kNames[] = {"kDone", "kOpenFailed", "kWriteFailed"};
  *out << kNames[static_cast<int>(status)];
}

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The reasons the system gives, in its own words.
#ifdef _WIN32
const std::string kNoSuchFile = std::system_category().message(ERROR_FILE_NOT_FOUND);
const std::string kNoSuchFolder = std::system_category().message(ERROR_PATH_NOT_FOUND);
// Windows says so when a folder is opened as a file.
const std::string kIsAFolder = std::system_category().message(ERROR_ACCESS_DENIED);
const std::string kDenied = std::system_category().message(ERROR_ACCESS_DENIED);
const std::string kDiskFull = std::system_category().message(ERROR_DISK_FULL);

// The read-only attribute holds for every user.
bool PermissionsApply() { return true; }
#else
const std::string kNoSuchFile = "No such file or directory";
const std::string kNoSuchFolder = "No such file or directory";
const std::string kIsAFolder = "Is a directory";
const std::string kDenied = "Permission denied";
const std::string kDiskFull = "No space left on device";

// Root may write anywhere, so the read-only cases only mean something for another user.
bool PermissionsApply() { return geteuid() != 0; }

// A node of the null device (1, 3) in a folder of the test's own, made while still root; empty
// when the test runs without root.
std::string null_device;
#endif

// A UTF-8 path as the standard library's path, whatever the system's narrow encoding.
fs::path Native(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

class FileIoTest : public ::testing::Test {
 protected:
  FileIoTest() {
    std::random_device random;
    do {
      dir_ = fs::temp_directory_path() / ("file_io_test." + std::to_string(random()));
    } while (!fs::create_directory(dir_));
  }
  ~FileIoTest() override {
    std::error_code ignored;
    fs::permissions(dir_ / "locked", fs::perms::owner_all, ignored);
    fs::permissions(dir_ / "readonly.alt", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  // The UTF-8 path of `name` in the test's folder.
  std::string Path(const std::string& name) const { return Utf8(dir_ / Native(name)); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream file(Native(Path(name)), std::ios::binary);
    ASSERT_TRUE(file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
  }

  std::string Read(const std::string& name) const {
    std::ifstream file(Native(Path(name)), std::ios::binary);
    if (!file) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // Every name in the folder, hidden ones included, sorted: a leftover temporary file shows here.
  Names NamesIn(const std::string& folder = {}) const {
    Names names;
    const fs::path where = folder.empty() ? dir_ : Native(Path(folder));
    for (const fs::directory_entry& entry : fs::directory_iterator(where)) {
      names.push_back(Utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// Every byte that a text-file convention could be tempted to touch.
const std::string kAwkwardBytes("line 1\r\nline\0 2\n\x1A after Ctrl-Z \xFF\xE4\r", 32);

TEST_F(FileIoTest, ReadWholeFileKeepsEveryByte) {
  Write("a.net", kAwkwardBytes);
  std::string bytes = "stale";
  ASSERT_TRUE(ReadWholeFile(Path("a.net"), bytes).ok());
  EXPECT_EQ(bytes, kAwkwardBytes);

  Write("empty.net", "");
  ASSERT_TRUE(ReadWholeFile(Path("empty.net"), bytes).ok());
  EXPECT_EQ(bytes, "");
}

// InputFile maps a regular file (on POSIX) and reads an empty one; one object takes one input
// after the other.
TEST_F(FileIoTest, InputFileKeepsEveryByte) {
  Write("a.net", kAwkwardBytes);
  Write("empty.net", "");
  InputFile input;
  for (const std::string name : {"a.net", "empty.net", "a.net"}) {
    const FileResult read = input.Open(Path(name));
    EXPECT_TRUE(read.ok()) << name << ": " << read.reason;
    EXPECT_EQ(input.Bytes(), name == "empty.net" ? "" : kAwkwardBytes) << name;
  }
}

// Both readers fail alike on what cannot be read, and hold no bytes afterwards, not even those
// of an input read before.
TEST_F(FileIoTest, ReadersFailOnWhatCannotBeRead) {
  Write("a.net", "PARTS\n");
  ASSERT_TRUE(fs::create_directory(Path("folder.net")));

  struct Case {
    std::string name;
    std::string reason;
    bool applies;
  };
  std::vector<Case> cases = {
      {"missing.net", kNoSuchFile, true},
      {"missing/board.net", kNoSuchFolder, true},
      {"folder.net", kIsAFolder, true},
  };
#ifndef _WIN32
  // Windows has no read permission to take away from the owner.
  Write("locked.net", "PARTS\n");
  fs::permissions(Path("locked.net"), fs::perms::owner_write);
  cases.push_back({"locked.net", kDenied, PermissionsApply()});
#endif
  for (const Case& c : cases) {
    if (!c.applies) continue;
    std::string bytes = "stale";
    const FileResult whole = ReadWholeFile(Path(c.name), bytes);
    EXPECT_EQ(whole.status, FileStatus::kOpenFailed) << c.name;
    EXPECT_EQ(FailureDetail(whole), Path(c.name) + ": " + c.reason);
    EXPECT_EQ(bytes, "") << c.name;

    InputFile input;
    ASSERT_TRUE(input.Open(Path("a.net")).ok());
    const FileResult mapped = input.Open(Path(c.name));
    EXPECT_EQ(mapped.status, FileStatus::kOpenFailed) << c.name;
    EXPECT_EQ(FailureDetail(mapped), Path(c.name) + ": " + c.reason);
    EXPECT_EQ(input.Bytes(), "") << c.name;
  }
}

// A save that merges with the file it replaces reads it first: a missing file, or one that is
// not a file, is nothing to merge with; what cannot be read is a failure.
TEST_F(FileIoTest, ReadFileToReplaceReadsOnlyAFileThatIsThere) {
  Write("rules.txt", kAwkwardBytes);
  ASSERT_TRUE(fs::create_directory(Path("folder.rules")));
  struct Case {
    std::string path;
    FileStatus status;
    std::string bytes;
    std::string reason;
  };
  std::vector<Case> cases = {
      {Path("rules.txt"), FileStatus::kDone, kAwkwardBytes, ""},
      {Path("missing.rules"), FileStatus::kDone, "", ""},
      {Path("missing/board.rules"), FileStatus::kDone, "", ""},
      {Path("folder.rules"), FileStatus::kOpenFailed, "", kIsAFolder},
  };
#ifdef _WIN32
  cases.push_back({"NUL", FileStatus::kDone, "", ""});
#else
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  cases.push_back({Path("pipe"), FileStatus::kDone, "", ""});
  fs::create_symlink(Path("rules.txt"), Path("link.rules"));
  cases.push_back({Path("link.rules"), FileStatus::kDone, kAwkwardBytes, ""});
  if (!null_device.empty()) cases.push_back({null_device, FileStatus::kDone, "", ""});
  if (PermissionsApply()) {
    Write("locked.rules", "R0805\t*\tR\n");
    fs::permissions(Path("locked.rules"), fs::perms::owner_write);
    cases.push_back({Path("locked.rules"), FileStatus::kOpenFailed, "", kDenied});
  }
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string bytes = "stale";
    const FileResult result = ReadFileToReplace(c.path, bytes);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(result.path, c.path);
    EXPECT_EQ(bytes, c.bytes);
  }
}

#ifndef _WIN32
// On Windows, scripts/run-windows-tests.sh passes files through tavrino-cli.exe's standard
// streams instead.

// Puts the file at `path`, opened with `flags`, in the place of descriptor `fd` (standard input or
// output) for the life of the object.
class Redirection {
 public:
  Redirection(int fd, const std::string& path, int flags) : fd_(fd), saved_(::dup(fd)) {
    const int file = ::open(path.c_str(), flags, 0600);
    if (saved_ < 0 || file < 0 || ::dup2(file, fd_) < 0) std::abort();
    ::close(file);
  }
  ~Redirection() {
    ::dup2(saved_, fd_);
    ::close(saved_);
  }

 private:
  int fd_;
  int saved_;
};

TEST_F(FileIoTest, StandardStreamsCarryEveryByte) {
  Write("in.net", kAwkwardBytes);
  std::string bytes = "stale";
  FileResult read;
  FileResult written;
  {
    Redirection input(STDIN_FILENO, Path("in.net"), O_RDONLY);
    read = ReadStandardInput(bytes);
  }
  {
    Redirection output(STDOUT_FILENO, Path("out.alt"), O_WRONLY | O_CREAT | O_TRUNC);
    written = WriteStandardOutput(kAwkwardBytes);
  }
  EXPECT_TRUE(read.ok()) << read.reason;
  EXPECT_EQ(read.path, "-");
  EXPECT_EQ(bytes, kAwkwardBytes);
  EXPECT_TRUE(written.ok()) << written.reason;
  EXPECT_EQ(written.path, "-");
  EXPECT_EQ(Read("out.alt"), kAwkwardBytes);
}

// What cannot be mapped is read: a pipe, and standard input.
TEST_F(FileIoTest, InputFileReadsPipesAndStandardInput) {
  Write("a.net", kAwkwardBytes);
  ASSERT_EQ(::mkfifo(Path("pipe.net").c_str(), 0600), 0);
  std::thread writer([this] { Write("pipe.net", kAwkwardBytes); });
  InputFile input;
  const FileResult from_pipe = input.Open(Path("pipe.net"));
  writer.join();
  EXPECT_TRUE(from_pipe.ok()) << from_pipe.reason;
  EXPECT_EQ(input.Bytes(), kAwkwardBytes);

  FileResult from_standard_input;
  {
    Redirection standard_input(STDIN_FILENO, Path("a.net"), O_RDONLY);
    from_standard_input = input.OpenStandardInput();
  }
  EXPECT_TRUE(from_standard_input.ok()) << from_standard_input.reason;
  EXPECT_EQ(from_standard_input.path, "-");
  EXPECT_EQ(input.Bytes(), kAwkwardBytes);
}

TEST_F(FileIoTest, StandardStreamsThatFailSayWhy) {
  Write("in.net", "PARTS\n");
  std::string bytes = "stale";
  FileResult read;
  FileResult written;
  // Each stream open for the other direction only.
  {
    Redirection input(STDIN_FILENO, Path("in.net"), O_WRONLY);
    read = ReadStandardInput(bytes);
  }
  {
    Redirection output(STDOUT_FILENO, Path("in.net"), O_RDONLY);
    written = WriteStandardOutput("PARTS\n");
  }
  EXPECT_EQ(read.status, FileStatus::kOpenFailed);
  EXPECT_EQ(FailureDetail(read), "-: Bad file descriptor");
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(written.status, FileStatus::kWriteFailed);
  EXPECT_EQ(FailureDetail(written), "-: Bad file descriptor");
}
#endif

TEST_F(FileIoTest, SaveCreatesAndReplacesWithExactBytes) {
  EXPECT_EQ(SaveFileSafely(Path("new.alt"), kAwkwardBytes).status, FileStatus::kDone);
  EXPECT_EQ(Read("new.alt"), kAwkwardBytes);

  Write("old.alt", std::string(5000, 'x'));
  EXPECT_EQ(SaveFileSafely(Path("old.alt"), "short").status, FileStatus::kDone);
  EXPECT_EQ(Read("old.alt"), "short");
  EXPECT_EQ(NamesIn(), (Names{"new.alt", "old.alt"}));
}

TEST_F(FileIoTest, NamesAreUtf8) {
  const std::string name =
      "b\xC3\xB6"
      "ard \xC3\xBC.alt";  // "böard ü.alt"
  ASSERT_TRUE(SaveFileSafely(Path(name), "bytes").ok());
  EXPECT_EQ(NamesIn(), Names{name});
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(Path(name), bytes).ok());
  EXPECT_EQ(bytes, "bytes");
  EXPECT_TRUE(IsSameFile(Path(name), Path(name)));
}

#ifndef _WIN32
// Making a symbolic link on Windows takes a privilege that tests do not have.
TEST_F(FileIoTest, SaveThroughALinkReplacesTheFileItNames) {
  Write("board.mpf", "old");
  fs::create_symlink(Path("board.mpf"), Path("link.mpf"));
  EXPECT_EQ(SaveFileSafely(Path("link.mpf"), "new").status, FileStatus::kDone);
  EXPECT_EQ(Read("board.mpf"), "new");
  EXPECT_TRUE(fs::is_symlink(Path("link.mpf")));
}
#endif

TEST_F(FileIoTest, TargetsThatCannotBeCreatedLeaveEverythingAsItWas) {
  Write("readonly.alt", "old readonly");
  fs::permissions(Path("readonly.alt"), fs::perms::owner_read);
  ASSERT_TRUE(fs::create_directory(Path("locked")));
  Write("locked/inside.alt", "old inside");
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_TRUE(fs::create_directory(Path("folder.alt")));

  struct Case {
    const char* target;
    std::string reason;
    const char* old_name;  // the file that must stay as it was, if any
    const char* old_bytes;
    bool applies;
  };
#ifdef _WIN32
  // A read-only folder still takes new files on Windows.
  const bool folder_permissions_apply = false;
#else
  const bool folder_permissions_apply = PermissionsApply();
#endif
  const Case cases[] = {
      {"missing/board.alt", kNoSuchFolder, nullptr, nullptr, true},
      {"folder.alt", kIsAFolder, nullptr, nullptr, true},
      {"readonly.alt", kDenied, "readonly.alt", "old readonly", PermissionsApply()},
      {"locked/inside.alt", kDenied, "locked/inside.alt", "old inside", folder_permissions_apply},
  };
  for (const Case& c : cases) {
    if (!c.applies) continue;
    SCOPED_TRACE(c.target);
    const FileResult result = SaveFileSafely(Path(c.target), "new bytes");
    EXPECT_EQ(result.status, FileStatus::kOpenFailed);
    EXPECT_EQ(result.path, Path(c.target));
    EXPECT_EQ(result.reason, c.reason);
    if (c.old_name != nullptr) {
      EXPECT_EQ(Read(c.old_name), c.old_bytes);
    }
  }
  EXPECT_EQ(NamesIn(), (Names{"folder.alt", "locked", "readonly.alt"}));
  EXPECT_EQ(NamesIn("locked"), Names{"inside.alt"});
}

TEST_F(FileIoTest, InjectedWriteFailureKeepsTheOldFileAndLeavesNoTemporary) {
  Write("board.alt", "the old ALT");
  SetSaveFaultForTesting(true);
  const FileResult result = SaveFileSafely(Path("board.alt"), std::string(1000, 'n'));
  EXPECT_EQ(result.status, FileStatus::kWriteFailed);
  EXPECT_EQ(result.reason, kDiskFull);
  EXPECT_EQ(Read("board.alt"), "the old ALT");
  EXPECT_EQ(SaveFileSafely(Path("fresh.alt"), "x").status, FileStatus::kDone)
      << "the fault is one-shot";

  SetSaveFaultForTesting(true);
  EXPECT_EQ(SaveFileSafely(Path("never.alt"), "bytes").status, FileStatus::kWriteFailed);
  EXPECT_EQ(NamesIn(), (Names{"board.alt", "fresh.alt"}));
}

// The steps of the saves made while it lives, as RecordSaveStepsForTesting names them.
class SaveSteps {
 public:
  SaveSteps() { RecordSaveStepsForTesting(&steps_); }
  ~SaveSteps() { RecordSaveStepsForTesting(nullptr); }
  SaveSteps(const SaveSteps&) = delete;
  SaveSteps& operator=(const SaveSteps&) = delete;

  const Names& steps() const { return steps_; }

 private:
  Names steps_;
};

// A crash at any moment must leave the old file or the new one, whole: the bytes are on disk
// before the rename makes them the file, and the rename is on disk before the save reports
// success. Afterwards the bytes are the same either way, so only the order shows it.
TEST_F(FileIoTest, SaveSyncsTheBytesBeforeTheRenameAndTheRenameBeforeReturning) {
  // Staging a file takes the first steps, finishing its save the others.
#ifdef _WIN32
  const Names stage = {"written", "flushed"};
  const Names finish = {"moved with write-through"};
#else
  const Names stage = {"written", "synced"};
  const Names finish = {"renamed", "folder synced"};
#endif
  const auto joined = [](std::initializer_list<Names> parts) {
    Names steps;
    for (const Names& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
  };
  Write("old.alt", "the old ALT");
  for (const std::string name : {"old.alt", "new.alt"}) {
    SCOPED_TRACE(name);
    const SaveSteps steps;
    ASSERT_TRUE(SaveFileSafely(Path(name), "bytes").ok());
    EXPECT_EQ(steps.steps(), joined({stage, finish}));
  }

  // Every file of a run is on disk before the first one is replaced. On POSIX the files are
  // flushed together and their folder synced once, after the last rename in it.
  const SaveSteps steps;
  FileSaves saves;
  ASSERT_TRUE(saves.Stage(Path("board.alt"), "ALT").ok());
  ASSERT_TRUE(saves.Stage(Path("board.mpf"), "map").ok());
  ASSERT_TRUE(saves.Commit().ok());
#ifdef _WIN32
  EXPECT_EQ(steps.steps(), joined({stage, stage, finish, finish}));
#else
  EXPECT_EQ(steps.steps(), (Names{"written", "written", "synced", "synced", "renamed", "renamed",
                                  "folder synced"}));

  // Each folder is synced.
  ASSERT_TRUE(fs::create_directory(Path("reports")));
  FileSaves apart;
  ASSERT_TRUE(apart.Stage(Path("board.alt"), "ALT").ok());
  ASSERT_TRUE(apart.Stage(Path("reports/board.txt"), "report").ok());
  ASSERT_TRUE(apart.Stage(Path("board.mpf"), "map").ok());
  const size_t before = steps.steps().size();
  ASSERT_TRUE(apart.Commit().ok());
  EXPECT_EQ(Names(steps.steps().begin() + before + 3, steps.steps().end()),
            (Names{"renamed", "renamed", "renamed", "folder synced", "folder synced"}));
#endif
}

// A file staged in pieces holds them one after the other; a failure part way through leaves the
// old file as it was.
TEST_F(FileIoTest, AFileStagedInPiecesHoldsThemInTurn) {
  Write("board.alt", "the old ALT");
  const auto pieces = [](const PutPiece& put) {
    for (const std::string_view piece :
         {std::string_view("PARTS\r\n"), std::string_view(), std::string_view(kAwkwardBytes),
          std::string_view("NETS\r\n")}) {
      put(piece);
    }
  };
  {
    FileSaves saves;
    SetSaveFaultForTesting(true);
    EXPECT_EQ(saves.Stage(Path("board.alt"), pieces).status, FileStatus::kWriteFailed);
  }
  EXPECT_EQ(Read("board.alt"), "the old ALT");
  FileSaves saves;
  ASSERT_TRUE(saves.Stage(Path("board.alt"), pieces).ok());
  ASSERT_TRUE(saves.Commit().ok());
  EXPECT_EQ(Read("board.alt"), "PARTS\r\n" + std::string(kAwkwardBytes) + "NETS\r\n");
  EXPECT_EQ(NamesIn(), (Names{"board.alt"}));
}

TEST_F(FileIoTest, SavesStagedTogetherReplaceEveryFileOrNone) {
  Write("board.alt", "the old ALT");
  Write("board.mpf", "the old map");
  {
    FileSaves saves;
    ASSERT_TRUE(saves.Stage(Path("board.alt"), "new ALT").ok());
    ASSERT_TRUE(saves.Stage(Path("board.mpf"), kAwkwardBytes).ok());
    EXPECT_EQ(Read("board.alt"), "the old ALT") << "nothing is replaced before Commit";
    const FileResult result = saves.Commit();
    EXPECT_TRUE(result.ok()) << result.reason;
  }
  EXPECT_EQ(Read("board.alt"), "new ALT");
  EXPECT_EQ(Read("board.mpf"), kAwkwardBytes);

  // A second save that cannot be staged leaves the first file as it was.
  const struct {
    const char* second;
    bool fault;
    FileStatus status;
  } cases[] = {
      {"missing/board.mpf", false, FileStatus::kOpenFailed},
      {"board.mpf", true, FileStatus::kWriteFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    {
      FileSaves saves;
      ASSERT_TRUE(saves.Stage(Path("board.alt"), "newer ALT").ok());
      SetSaveFaultForTesting(c.fault);
      EXPECT_EQ(saves.Stage(Path(c.second), "newer map").status, c.status);
    }
    EXPECT_EQ(Read("board.alt"), "new ALT");
    EXPECT_EQ(Read("board.mpf"), kAwkwardBytes);
    EXPECT_EQ(NamesIn(), (Names{"board.alt", "board.mpf"}));
  }
}

#ifndef _WIN32
// Sets the process's umask for as long as it lives.
class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t saved_;
};

// Permission bits as ls and chmod write them.
std::string Octal(mode_t mode) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04o", static_cast<unsigned>(mode));
  return digits;
}

// A save puts a new file in the old one's place. The new file must get the old one's permission
// bits (a file kept from others stays so), and a file saved for the first time what the umask
// leaves of 0666. Each umask would give other bits than the old file's, so that the result cannot
// come from it.
TEST_F(FileIoTest, SavesKeepThePermissionBitsOfTheFileTheyReplace) {
  const struct {
    mode_t umask;
    std::optional<mode_t> before;  // none: the file is new
    mode_t after;
  } cases[] = {
      {022, 0640, 0640},          // the group may read, others not
      {022, 0604, 0604},          // others may read, the group not
      {022, 0750, 0750},          // a script stays runnable
      {077, 0664, 0664},          // more than the umask lets through
      {022, std::nullopt, 0644},  // new files
      {027, std::nullopt, 0640},
  };
  for (const auto& c : cases) {
    for (const bool staged : {false, true}) {
      SCOPED_TRACE("umask " + Octal(c.umask) + ", before " +
                   (c.before ? Octal(*c.before) : "none") +
                   (staged ? ", FileSaves" : ", SaveFileSafely"));
      const std::string path = Path("board.alt");
      fs::remove(Native(path));
      if (c.before) {
        Write("board.alt", "old");
        ASSERT_EQ(::chmod(path.c_str(), *c.before), 0);
      }
      FileResult result;
      {
        const Umask umask(c.umask);
        if (staged) {
          FileSaves saves;
          ASSERT_TRUE(saves.Stage(path, "new").ok());
          result = saves.Commit();
        } else {
          result = SaveFileSafely(path, "new");
        }
      }
      ASSERT_TRUE(result.ok()) << result.reason;
      EXPECT_EQ(Read("board.alt"), "new");
      struct stat status {};
      ASSERT_EQ(::stat(path.c_str(), &status), 0);
      EXPECT_EQ(Octal(status.st_mode & 07777), Octal(c.after));
      EXPECT_EQ(NamesIn(), Names{"board.alt"});
    }
  }
}
#endif

#ifdef _WIN32
// An editor or a layout tool holding its file open, letting others read it but not delete it.
struct HeldOpen {
  explicit HeldOpen(const std::string& path)
      : handle(CreateFileW(Native(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldOpen() { CloseHandle(handle); }
  HANDLE handle;
};

TEST_F(FileIoTest, AFileHeldOpenByAnotherProgramIsNotReplacedAndSaysSo) {
  const std::string in_use = std::system_category().message(ERROR_SHARING_VIOLATION);
  Write("board.alt", "the old ALT");
  Write("board.mpf", "the old map");
  {
    const HeldOpen held(Path("board.mpf"));
    ASSERT_NE(held.handle, INVALID_HANDLE_VALUE);
    const FileResult result = SaveFileSafely(Path("board.mpf"), "new map");
    EXPECT_EQ(result.status, FileStatus::kOpenFailed);
    EXPECT_EQ(result.reason, in_use);

    FileSaves saves;
    ASSERT_TRUE(saves.Stage(Path("board.alt"), "new ALT").ok());
    EXPECT_EQ(saves.Stage(Path("board.mpf"), "new map").reason, in_use);
  }
  // Taken by another program between the check and the replace.
  {
    FileSaves saves;
    ASSERT_TRUE(saves.Stage(Path("board.mpf"), "new map").ok());
    const HeldOpen held(Path("board.mpf"));
    const FileResult result = saves.Commit();
    EXPECT_EQ(result.status, FileStatus::kWriteFailed);
    EXPECT_EQ(result.reason, in_use);
  }
  EXPECT_EQ(Read("board.alt"), "the old ALT");
  EXPECT_EQ(Read("board.mpf"), "the old map");
  EXPECT_EQ(NamesIn(), (Names{"board.alt", "board.mpf"}));
}
#endif

#ifndef _WIN32
// A real failure: the file size limit makes the kernel refuse the bytes (EFBIG) like a full
// disk would.
TEST_F(FileIoTest, RealWriteFailureKeepsTheOldFileAndLeavesNoTemporary) {
  Write("board.mpf", "the old map");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  const FileResult result = SaveFileSafely(Path("board.mpf"), std::string(4096, 'm'));

  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);
  EXPECT_EQ(result.status, FileStatus::kWriteFailed);
  EXPECT_EQ(result.reason, "File too large");
  EXPECT_EQ(Read("board.mpf"), "the old map");
  EXPECT_EQ(NamesIn(), Names{"board.mpf"});
}

TEST_F(FileIoTest, SaveOntoAFifoWritesIntoItAndKeepsIt) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    std::ifstream pipe(Path("pipe"), std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(pipe), {});
  });
  const FileResult result = SaveFileSafely(Path("pipe"), kAwkwardBytes);
  reader.join();
  EXPECT_TRUE(result.ok()) << result.reason;
  EXPECT_EQ(received, kAwkwardBytes);
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
  EXPECT_EQ(NamesIn(), Names{"pipe"});
}

TEST_F(FileIoTest, SaveOntoADeviceWritesIntoItAndKeepsIt) {
  if (null_device.empty()) GTEST_SKIP() << "making a device node needs root";
  const FileResult result = SaveFileSafely(null_device, "into the void");
  EXPECT_TRUE(result.ok()) << result.reason;
  EXPECT_TRUE(fs::is_character_file(null_device));
  EXPECT_EQ(NamesIn(fs::path(null_device).parent_path().string()), Names{"null"});
}

#else
TEST_F(FileIoTest, SaveOntoTheNulDeviceWritesIntoIt) {
  const FileResult result = SaveFileSafely("NUL", "into the void");
  EXPECT_TRUE(result.ok()) << result.reason;
  EXPECT_EQ(NamesIn(), Names{});
}
#endif

TEST_F(FileIoTest, IsSameFileSeesThroughLinksAndSpellings) {
  Write("board.net", "PARTS\n");
  Write("copy.net", "PARTS\n");
  ASSERT_TRUE(fs::create_directory(Path("sub")));
  fs::create_hard_link(Path("board.net"), Path("hard.net"));

  EXPECT_TRUE(IsSameFile(Path("board.net"), Path("board.net")));
  EXPECT_TRUE(IsSameFile(Path("board.net"), Path("sub/../board.net")));
#ifndef _WIN32
  fs::create_symlink(Path("board.net"), Path("sub/link.net"));
  EXPECT_TRUE(IsSameFile(Path("sub/link.net"), Path("board.net")));
#endif
  EXPECT_TRUE(IsSameFile(Path("hard.net"), Path("board.net")));
  EXPECT_FALSE(IsSameFile(Path("copy.net"), Path("board.net"))) << "same bytes, other file";
  EXPECT_FALSE(IsSameFile(Path("new.alt"), Path("board.net")));
  EXPECT_FALSE(IsSameFile(Path("new.alt"), Path("new.alt"))) << "neither exists";
}

}  // namespace
}  // namespace tavrino

int main(int argc, char** argv) {
#ifdef _WIN32
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
#else
  char device_folder[] = "/tmp/file_io_test_device.XXXXXX";
  if (geteuid() == 0 && ::mkdtemp(device_folder) != nullptr) {
    const std::string node = std::string(device_folder) + "/null";
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
        ::chmod(node.c_str(), 0666) == 0) {
      tavrino::null_device = node;
    }
    // So that the folder can still be removed once the tests run as "nobody".
    if (::chown(device_folder, 65534, 65534) != 0) std::perror("chown");
  }
  // Run as root, the tests become "nobody" where they can, so that permissions apply.
  if (geteuid() == 0 && setgid(65534) == 0) {
    if (setuid(65534) != 0) std::fprintf(stderr, "still root: read-only cases are skipped\n");
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  if (!tavrino::null_device.empty()) std::filesystem::remove_all(device_folder);
  return status;
#endif
}
