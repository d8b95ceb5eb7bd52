/*
 * Exercises whole-file reading, replacing saves and the same-file check against real files in a
 * temporary folder. A test puts its inputs there through the fixture, calls the function, then
 * looks at contents and folder listing again, so that a damaged old file or a leftover both show.
 * Failures come from missing or forbidden paths, from an injected fault and from a lowered file
 * size limit. Permission cases depend on the user id, which main settles before the first test
 * runs.
 */
#include "fileio/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <ostream>
#include <string>

namespace tavrino {

// Lets a failed expectation name the result.
void PrintTo(SaveResult result, std::ostream* out) {
  // Indexed by the enumerator's numeric value, so the names must stand in the order of those
  // values; a value beyond the last entry would read past the array.
  constexpr const char* kNames[] = {"kSaved", "kOpenFailed", "kWriteFailed"};
  *out << kNames[static_cast<int>(result)];
}

namespace {

// Root may write anywhere, so the read-only cases only mean something for another user.
bool PermissionsApply() { return geteuid() != 0; }

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and can
// compare the complete listing. QTemporaryDir removes the folder when the fixture goes.
class FileIoTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // The ASSERT macros return from this helper only: a test goes on after a failed write, though it
  // is already marked as failed.
  void Write(const QString& name, const std::string& bytes) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
  }

  std::string Read(const QString& name) const {
    QFile file(Path(name));
    // A marker instead of an empty string keeps a missing file apart from an empty one in the
    // comparisons.
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
  }

  // Every name in the folder, hidden ones included: a leftover temporary file shows here.
  QStringList Names(const QString& folder = {}) const {
    // A given folder is used as it stands, so callers pass a full path from Path(). Sorting by
    // name lets the tests write their expected lists in a fixed order.
    return QDir(folder.isEmpty() ? dir_.path() : folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
  }

  QTemporaryDir dir_;
};

// Every byte that a text-file convention could be tempted to touch.
const std::string kAwkwardBytes("line 1\r\nline\0 2\n\x1A after Ctrl-Z \xFF\xE4\r", 32);

TEST_F(FileIoTest, ReadWholeFileKeepsEveryByte) {
  Write("a.net", kAwkwardBytes);
  // Old content in the output shows whether reading replaces it or appends to it. The second read
  // below starts with the bytes of the first, so the empty file must clear them.
  std::string bytes = "stale";
  ASSERT_TRUE(ReadWholeFile(Path("a.net"), bytes));
  EXPECT_EQ(bytes, kAwkwardBytes);

  Write("empty.net", "");
  ASSERT_TRUE(ReadWholeFile(Path("empty.net"), bytes));
  EXPECT_EQ(bytes, "");
}

TEST_F(FileIoTest, ReadWholeFileFailsOnWhatCannotBeRead) {
  Write("locked.net", "PARTS\n");
  // Write permission alone: the owner can no longer open the file for reading, so its bytes have
  // to be written before this.
  QFile::setPermissions(Path("locked.net"), QFile::WriteOwner);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.net"));

  std::vector<QString> unreadable = {Path("missing.net"), Path("folder.net")};
  if (PermissionsApply()) unreadable.push_back(Path("locked.net"));
  for (const QString& path : unreadable) {
    // Set anew for each path, because a failed read too must leave the output empty and not with
    // its former text.
    std::string bytes = "stale";
    EXPECT_FALSE(ReadWholeFile(path, bytes)) << path.toStdString();
    EXPECT_EQ(bytes, "") << path.toStdString();
  }
}

TEST_F(FileIoTest, SaveCreatesAndReplacesWithExactBytes) {
  EXPECT_EQ(SaveFileSafely(Path("new.alt"), kAwkwardBytes), SaveResult::kSaved);
  EXPECT_EQ(Read("new.alt"), kAwkwardBytes);

  // 5000 old bytes against 5 new ones: writing over the start without cutting the file would leave
  // 4995 old bytes behind.
  Write("old.alt", std::string(5000, 'x'));
  EXPECT_EQ(SaveFileSafely(Path("old.alt"), "short"), SaveResult::kSaved);
  EXPECT_EQ(Read("old.alt"), "short");
  EXPECT_EQ(Names(), (QStringList{"new.alt", "old.alt"}));
}

TEST_F(FileIoTest, SaveThroughALinkReplacesTheFileItNames) {
  Write("board.mpf", "old");
  ASSERT_TRUE(QFile::link(Path("board.mpf"), Path("link.mpf")));
  EXPECT_EQ(SaveFileSafely(Path("link.mpf"), "new"), SaveResult::kSaved);
  EXPECT_EQ(Read("board.mpf"), "new");
  // Renaming a new file onto the link's own path would turn the link into a plain file and leave
  // board.mpf old.
  EXPECT_TRUE(QFileInfo(Path("link.mpf")).isSymLink());
}

TEST_F(FileIoTest, TargetsThatCannotBeCreatedLeaveEverythingAsItWas) {
  Write("readonly.alt", "old readonly");
  QFile::setPermissions(Path("readonly.alt"), QFile::ReadOwner);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("locked"));
  Write("locked/inside.alt", "old inside");
  // Reading and entering stay allowed, so the checks below can still list the folder and read its
  // file, but no entry can be created in it. The inner file therefore has to be written first.
  QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.alt"));

  struct Case {
    const char* target;
    const char* old_name;  // the file that must stay as it was, if any
    const char* old_bytes;
    bool needs_permissions;
  };
  // The folder of readonly.alt is writable, so a rename over that file would be permitted by the
  // system; the save has to refuse it all the same. The first case must not create the missing
  // folder either, which the listing at the end shows.
  const Case cases[] = {
      {"missing/board.alt", nullptr, nullptr, false},
      {"folder.alt", nullptr, nullptr, false},
      {"readonly.alt", "readonly.alt", "old readonly", true},
      {"locked/inside.alt", "locked/inside.alt", "old inside", true},
  };
  for (const Case& c : cases) {
    if (c.needs_permissions && !PermissionsApply()) continue;
    SCOPED_TRACE(c.target);
    EXPECT_EQ(SaveFileSafely(Path(c.target), "new bytes"), SaveResult::kOpenFailed);
    if (c.old_name != nullptr) {
      EXPECT_EQ(Read(c.old_name), c.old_bytes);
    }
  }
  EXPECT_EQ(Names(), (QStringList{"folder.alt", "locked", "readonly.alt"}));
  EXPECT_EQ(Names(Path("locked")), QStringList{"inside.alt"});
  // Without write permission the fixture could not delete the inner file when it removes the
  // folder.
  QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(FileIoTest, InjectedWriteFailureKeepsTheOldFileAndLeavesNoTemporary) {
  Write("board.alt", "the old ALT");
  SetSaveFaultForTesting(true);
  EXPECT_EQ(SaveFileSafely(Path("board.alt"), std::string(1000, 'n')), SaveResult::kWriteFailed);
  EXPECT_EQ(Read("board.alt"), "the old ALT");
  EXPECT_EQ(SaveFileSafely(Path("fresh.alt"), "x"), SaveResult::kSaved) << "the fault is one-shot";

  // Armed again, since the save before used no fault; this time the target does not exist yet, and
  // a failed save must not bring it into being.
  SetSaveFaultForTesting(true);
  EXPECT_EQ(SaveFileSafely(Path("never.alt"), "bytes"), SaveResult::kWriteFailed);
  EXPECT_EQ(Names(), (QStringList{"board.alt", "fresh.alt"}));
}

// A real failure: the file size limit makes the kernel refuse the bytes (EFBIG) like a full
// disk would. The bytes are few enough to sit in Qt's write buffer until the flush.
TEST_F(FileIoTest, RealWriteFailureKeepsTheOldFileAndLeavesNoTemporary) {
  Write("board.mpf", "the old map");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process; with the signal ignored, the write returns an
  // error that the save can report.
  auto* saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
  // again without privileges. 4096 bytes cannot fit into 1024.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  const SaveResult result = SaveFileSafely(Path("board.mpf"), std::string(4096, 'm'));

  // Limit and handler go back before any expectation, so that neither the report of a failure nor
  // a later test runs under them.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);
  EXPECT_EQ(result, SaveResult::kWriteFailed);
  EXPECT_EQ(Read("board.mpf"), "the old map");
  EXPECT_EQ(Names(), QStringList{"board.mpf"});
}

TEST_F(FileIoTest, IsSameFileSeesThroughLinksAndSpellings) {
  Write("board.net", "PARTS\n");
  Write("copy.net", "PARTS\n");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  ASSERT_TRUE(QFile::link(Path("board.net"), Path("sub/link.net")));
  // A hard link is a second name with no link to follow, so comparing resolved paths would not
  // find the two equal.
  ASSERT_EQ(link(QFile::encodeName(Path("board.net")).constData(),
                 QFile::encodeName(Path("hard.net")).constData()),
            0);

  EXPECT_TRUE(IsSameFile(Path("board.net"), Path("board.net")));
  EXPECT_TRUE(IsSameFile(Path("board.net"), Path("sub/../board.net")));
  EXPECT_TRUE(IsSameFile(Path("sub/link.net"), Path("board.net")));
  EXPECT_TRUE(IsSameFile(Path("hard.net"), Path("board.net")));
  EXPECT_FALSE(IsSameFile(Path("copy.net"), Path("board.net"))) << "same bytes, other file";
  EXPECT_FALSE(IsSameFile(Path("new.alt"), Path("board.net")));
  EXPECT_FALSE(IsSameFile(Path("new.alt"), Path("new.alt"))) << "neither exists";
}

}  // namespace
}  // namespace tavrino

// The group is changed before the user, because after setuid the process no longer has the right
// to change it. Both happen before the tests run, so their temporary folders belong to the user
// the tests run as.
int main(int argc, char** argv) {
  // Run as root, the tests become "nobody" where they can, so that permissions apply.
  if (geteuid() == 0 && setgid(65534) == 0) {
    if (setuid(65534) != 0) std::fprintf(stderr, "still root: read-only cases are skipped\n");
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
