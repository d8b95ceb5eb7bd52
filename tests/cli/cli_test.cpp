// Runs the built tavrino-cli on small files in a temporary folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "support/revisions.h"

// Lets a failed expectation show names as text. QString lives in the global namespace, where
// GoogleTest looks for it.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Path of the program under test. main() sets it before the tests start, and both Run and the test
// of the help's examples depend on it.
QString cli_path;

// Three components; U2 is a continuation line of U1's footprint.
const char kNetlist[] =
    "( OrCAD netlist )\n"
    "PARTS\n"
    "DIP14 = U1;74HC00\n"
    "      U2;74HC04\n"
    "SO8 = U3\n"
    "NETS\n"
    "N1 U1.1 U2.1\n";

// U1 takes its part, U2's footprint changed (NEW), U3 is not named; line 3 cannot be split
// and line 4 names no component.
const char kMap[] =
    " U1=7400  :DIP14 \r\n"
    " U2=7404  :SO14 \r\n"
    "just a remark\r\n"
    " U9=7432  :DIP14 \r\n";

// Names all three components with the footprints of kNetlist, so nothing is left to do after a
// merge. Its lines end in LF alone, which lets a test tell it from a map the program wrote with CR
// LF.
const char kFullMap[] =
    " U1=7400  :DIP14 \n"
    " U2=7404  :DIP14 \n"
    " U3=LM358  :SO8 \n";

// What board.net merged with board.mpf gives: the ALT, the map, the summary on the standard
// output and the merge report on the standard error.
const char kMergedAlt[] =
    "( OrCAD netlist )\r\n"
    "PARTS\r\n"
    "7400  =  U1;74HC00\r\n"
    "NEW  =  U2;74HC04\r\n"
    "   =  U3;  \r\n"
    "\r\n"
    "NETS\r\n"
    "N1 U1.1 U2.1\r\n";

// The footprints come from the netlist, not from the map: U2 is saved with DIP14 although kMap
// says SO14. A component without a part gets one blank in its place, then the two blanks that
// follow a part.
const char kMergedMap[] =
    " U1=7400  :DIP14 \r\n"
    " U2=NEW  :DIP14 \r\n"
    " U3=   :SO8 \r\n";

// Rows count the components from 1 in netlist order. U3 has no remark, so its line ends in a blank
// after the footprint, with no parentheses.
const char kMergedSummary[] =
    "Components : 3\n"
    "No parts :1\n"
    "New :1\n"
    "NEW: row 2 U2 DIP14 (74HC04)\n"
    "no part: row 3 U3 SO8 \n";

const char kMapReport[] =
    "board.mpf:3: skipped, not a map line\n"
    "board.mpf:4: U9 gone from the netlist\n";

// Expected after the message of a usage error, the runs that end with status 2.
const char kTryHelp[] = "Try 'tavrino-cli --help' for more information.\n";

// What one run left behind. The status stays -1 when the program did not finish normally, a value
// no test expects.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// How a run is set up beyond its arguments.
struct RunSetup {
  std::string input;    // the standard input
  QString output_file;  // a file that takes the standard output instead of the result
  QIODevice::OpenMode output_mode = QIODevice::Truncate;
  qint64 file_size_limit = -1;  // RLIMIT_FSIZE of the run, when not -1
  bool as_other_user = false;   // run as "nobody" when the test runs as root
};

// The text up to its first newline, without it. With no newline find() gives npos, and the whole
// text comes back; an empty text stays empty.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Gives a test its own temporary folder with three standard files, runs the built program there as
// a separate process and reads back what it wrote. Tests compare whole file contents and the
// folder's list of names, so a stray temporary file fails them too.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // So that a run as "nobody" can read the files made here.
    QFile::setPermissions(dir_.path(),
                          QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    // These three files are in the folder for the whole test, so a list expected from Names() has
    // to include them.
    Write("board.net", kNetlist);
    Write("board.mpf", kMap);
    Write("full.mpf", kFullMap);
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Replaces the whole file and translates no line ends, so the CR LF and LF in the test data
  // arrive as spelled. Taking a std::string with its size keeps the zero bytes of UTF-16 text. A
  // failed assertion here ends this helper only, not the calling test.
  void Write(const QString& name, const std::string& bytes) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  // A file that cannot be opened reads as "<missing>" rather than as empty, so the two cases
  // differ in a failed comparison.
  std::string Read(const QString& name) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
  }

  // Hidden and System entries are listed as well: leftovers whose names begin with a dot, and
  // FIFOs and devices, must show up. Sorting by name puts upper case before lower case, so
  // README.md comes ahead of board.alt.
  QStringList Names() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                   QDir::Name);
  }

  // Runs the program in the temporary folder, so that plain names are files there.
  Result Run(const QStringList& args, const RunSetup& setup = {}) {
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    // Output sent to a file goes past the pipe, so `out` of the result is then empty and the test
    // reads the file instead.
    if (!setup.output_file.isEmpty())
      process.setStandardOutputFile(setup.output_file, setup.output_mode);
    // Runs in the child between fork and exec, so the limit and the change of user never touch the
    // test process. The group is changed before the user, because a process that has given up root
    // may no longer change its group.
    process.setChildProcessModifier([setup] {
      if (setup.file_size_limit >= 0) {
        // By default this signal would kill the program at the limit. Ignored, which lasts through
        // exec, it lets the write fail with "File too large", the error the program has to report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        // Reads the present limits first, so that only the soft one is lowered and the hard one
        // goes back as it was.
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(setup.file_size_limit);
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      // Root may read and write anything, so permissions apply only to another user.
      if (setup.as_other_user && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        // Leaves the child at once, without the exit handlers it inherited from the test process.
        // No test expects status 126, so a failed change of user cannot pass for a result.
        _exit(126);
      }
    });
    process.start(cli_path, args);
    process.write(setup.input.data(), static_cast<qint64>(setup.input.size()));
    // Closes the input once the text is written. Without it a run that reads "-" would wait for
    // more until the timeout.
    process.closeWriteChannel();
    Result result;
    // Thirty seconds, and a crash counts as not finishing. ADD_FAILURE is used because the ASSERT
    // macros can only return from a void function.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
      ADD_FAILURE() << "tavrino-cli did not finish normally";
      return result;
    }
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
  }

  // Deleted with the fixture, along with all that the test and its runs put there.
  QTemporaryDir dir_;
};

// U1 gets 7400, U2 is NEW because the map has SO14 where the netlist has DIP14, and U3 is in no
// map line. U2 does not count among "No parts", so both counts are 1. The status is 0 although
// work is left, since --check was not given.
TEST_F(CliTest, PrintsTheCountsThenEveryRowThatNeedsAttention) {
  const Result r = Run({"--map", "board.mpf", "board.net"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Components : 3\n"
            "No parts :1\n"
            "New :1\n"
            "NEW: row 2 U2 DIP14 (74HC04)\n"
            "no part: row 3 U3 SO8 \n");
}

TEST_F(CliTest, ReportsUnusableMapLinesByFileAndLine) {
  // The empty first line counts and is reported as skipped, and the last line is read although no
  // newline ends it. Numbering starts again at 1 in each map; full.mpf, in the middle, has nothing
  // to report.
  Write("other.mpf", "\n U1=7400  :DIP14 \n ZZ=7400  :SO8 ");
  const Result r = Run({"board.net", "-m", "board.mpf", "-m", "full.mpf", "-m", "other.mpf"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "board.mpf:3: skipped, not a map line\n"
            "board.mpf:4: U9 gone from the netlist\n"
            "other.mpf:1: skipped, not a map line\n"
            "other.mpf:3: ZZ gone from the netlist\n");
}

// A row still to do names its value, so that the rule it lacks can be written from the line. A
// component a map names that the netlist no longer has is said as the revision report says it,
// and is no error: --check passes once every component has its part, with --report too.
TEST_F(CliTest, ListsEachRowWithItsValueAndTheComponentsGone) {
  Write("values.net",
        "PARTS\n"
        "SO8 = U1; LM358 \n"  // blanks around the remark
        "R0805 = R1;10k\n"
        "      R2\n"        // no remark
        "TO92= Q1;BC547\n"  // no blank before "="
        "NETS\n");
  // R1 is R1206 here but R0805 in the netlist, which makes it NEW. U1, R2 and Q1 have no line,
  // hence "No parts :3", and C45 exists only in the map.
  Write("revision.mpf",
        " R1=RC0805-10K  :R1206 \r\n"
        " C45=CC0805-100N  :C0805 \r\n"
        "just a remark\r\n");
  // Gives all four components a part with the right footprint. C45 is the only thing left to
  // mention, so the --check runs over this map expect status 0.
  Write("named.mpf",
        " U1=LM358N  :SO8 \r\n"
        " R1=RC0805-10K  :R0805 \r\n"
        " R2=RC0805  :R0805 \r\n"
        " Q1=BC547B  :TO92\r\n"
        " C45=CC0805-100N  :C0805 \r\n");
  // The last case joins -q and -c in one word: the line about C45 disappears from standard error
  // too, and only the status is left to tell the outcome.
  const struct {
    QStringList args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"values.net", "-m", "revision.mpf"},
       0,
       "Components : 4\nNo parts :3\nNew :1\n"
       "no part: row 1 U1 SO8 (LM358)\n"
       "NEW: row 2 R1 R0805 (10k)\n"
       "no part: row 3 R2 R0805 \n"
       "no part: row 4 Q1 TO92 (BC547)\n",
       "revision.mpf:2: C45 gone from the netlist\n"
       "revision.mpf:3: skipped, not a map line\n"},
      {{"values.net", "-c", "-m", "named.mpf"},
       0,
       "Components : 4\nNo parts :0\nNew :0\n",
       "named.mpf:5: C45 gone from the netlist\n"},
      {{"values.net", "-c", "-m", "named.mpf", "--report", "named.txt"},
       0,
       "Components : 4\nNo parts :0\nNew :0\n",
       "named.mpf:5: C45 gone from the netlist\n"},
      {{"values.net", "-qc", "-m", "named.mpf"}, 0, "", ""},
  };
  for (const auto& c : cases) {
    // Adds the arguments of the case to any failure message below, since all cases share the same
    // lines.
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  const std::string report = Read("named.txt");
  EXPECT_NE(report.find("\r\nGone: 1\r\n  C45: C0805, CC0805-100N (line 5)\r\n"), std::string::npos)
      << report;
}

TEST_F(CliTest, WritesTheAltAndTheMapAsTheWindowDoes) {
  const Result r = Run({"-m", "board.mpf", "-o", "board.alt", "-s", "out.mpf", "board.net"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("board.alt"), kMergedAlt);
  EXPECT_EQ(Read("out.mpf"), kMergedMap);
  // The netlist is input only and must come out of the run byte for byte as it went in.
  EXPECT_EQ(Read("board.net"), kNetlist);
}

// Both maps name U1 with a matching footprint, so the one merged last decides. The second case
// gives the same files in reverse and mixes the long and short spellings of the option, which must
// share one order.
TEST_F(CliTest, MergesRepeatedMapsInTheOrderGiven) {
  Write("a.mpf", " U1=FROM_A  :DIP14 \n");
  Write("b.mpf", " U1=FROM_B  :DIP14 \n");
  const struct {
    QStringList args;
    const char* part_of_u1;
  } cases[] = {
      {{"-m", "a.mpf", "--map", "b.mpf"}, "FROM_B"},
      {{"--map=b.mpf", "-m", "a.mpf"}, "FROM_A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = Run(c.args + QStringList{"-s", "out.mpf", "board.net"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Neither map names U2 or U3, so these stay without a part in both cases.
    EXPECT_EQ(Read("out.mpf"), std::string(" U1=") + c.part_of_u1 +
                                   "  :DIP14 \r\n"
                                   " U2=   :DIP14 \r\n"
                                   " U3=   :SO8 \r\n");
  }
}

// The same file is input and output, so it has to be read completely before it is replaced. The
// old lines end in LF and the expected ones in CR LF, which proves that the file was really
// rewritten.
TEST_F(CliTest, SavesTheMapOverTheMapItMerged) {
  const Result r = Run({"-m", "full.mpf", "-s", "full.mpf", "board.net"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("full.mpf"),
            " U1=7400  :DIP14 \r\n"
            " U2=7404  :DIP14 \r\n"
            " U3=LM358  :SO8 \r\n");
}

TEST_F(CliTest, QuietPrintsNothingButKeepsTheStatus) {
  // U2 is NEW and U3 has no part, so --check gives 3. Quiet hides the summary and the map report
  // but not that status, and the ALT is still written.
  const Result r = Run({"-q", "--check", "-m", "board.mpf", "-o", "board.alt", "board.net"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_NE(Read("board.alt"), "<missing>");

  // An error that ends the run is printed even when the run is quiet; otherwise status 1 would
  // come without a reason.
  const Result failed = Run({"--quiet", "gone.net"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "tavrino-cli: Error open file: gone.net: No such file or directory\n");
}

TEST_F(CliTest, TakesOptionsAndTheNetlistInAnyOrder) {
  // A netlist whose name looks like an option. It can be given only after "--", as one of the
  // orders below does; elsewhere -x.net is expected to be refused.
  ASSERT_TRUE(QFile::copy(Path("board.net"), Path("-x.net")));
  // Nine spellings of one request. Among them are values joined to a short option (-oboard.alt),
  // values after an equals sign, and flags joined with an option that takes a value: -cmboard.mpf
  // means -c -m board.mpf.
  const QStringList orders[] = {
      {"-c", "-m", "board.mpf", "-o", "board.alt", "-s", "out.mpf", "board.net"},
      {"board.net", "-c", "-m", "board.mpf", "-o", "board.alt", "-s", "out.mpf"},
      {"--map", "board.mpf", "board.net", "--alt", "board.alt", "--save-map", "out.mpf", "--check"},
      {"--alt=board.alt", "board.net", "--check", "--save-map=out.mpf", "--map=board.mpf"},
      {"-oboard.alt", "-sout.mpf", "-cmboard.mpf", "board.net"},
      {"-s", "out.mpf", "board.net", "-m", "board.mpf", "-co", "board.alt"},
      {"--save-map", "out.mpf", "--map", "board.mpf", "--check", "--alt", "board.alt", "board.net"},
      {"--check", "--alt", "board.alt", "-s", "out.mpf", "-m", "board.mpf", "--", "-x.net"},
      {"-c", "-o", "board.alt", "-s", "out.mpf", "-m", "board.mpf", "--", "board.net"},
  };
  for (const QStringList& args : orders) {
    SCOPED_TRACE(args.join(' ').toStdString());
    // Both outputs of the previous order are removed, so that an order which writes nothing cannot
    // pass on old files.
    QFile::remove(Path("board.alt"));
    QFile::remove(Path("out.mpf"));
    const Result r = Run(args);
    // Status 3 shows that --check was understood in each spelling, as the same merge without it
    // ends with 0.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, kMergedSummary);
    EXPECT_EQ(r.err, kMapReport);
    EXPECT_EQ(Read("board.alt"), kMergedAlt);
    EXPECT_EQ(Read("out.mpf"), kMergedMap);
  }
}

// Status 0 is success, 1 a file that could not be used, 2 a wrong command line and 3 work left
// under --check. The table holds runs for all four, and the folder's list at the end shows which
// of them wrote something.
TEST_F(CliTest, ExitStatusAndFirstLineOfTheErrorTellWhatHappened) {
  QDir(dir_.path()).mkdir("folder.net");
  QDir(dir_.path()).mkdir("locked");
  // Others may list and enter this folder but nobody has the right to create a file in it. Root
  // could anyway, which is why that case runs as another user.
  QFile::setPermissions(Path("locked"),
                        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  Write("locked.net", kNetlist);
  // No permissions at all, so even the owner is refused when the test does not run as root.
  QFile::setPermissions(Path("locked.net"), {});
  // No PARTS section is an error, while the empty section in the next file is a valid netlist with
  // nothing to do: the first gives status 1 and the second 0, both with --check.
  Write("no-parts.net", "NETS\nN1 U1.1\n");
  Write("empty-parts.net", "( OrCAD netlist )\r\nPARTS\r\n\r\nNETS\r\n");
  // The word PARTS within a sentence must not be taken for the section's heading.
  Write("README.md", "# Tavrino\n\nReads the PARTS section of a netlist.\n");
  // Every component gets a part, but U2's footprint changed: NEW is all that is left to do.
  Write("new-only.mpf", " U1=7400  :DIP14 \n U2=7404  :SO14 \n U3=LM358  :SO8 \n");
  const std::string two_inputs =
      "tavrino-cli: standard input (\"-\") can be read only once: by NETLIST or one --map";
  // The last field may be left out and is then false. An empty first line stands for nothing at
  // all on standard error.
  const struct {
    QStringList args;
    int status;
    std::string first_err_line;
    bool as_other_user = false;
  } cases[] = {
      {{"board.net"}, 0, ""},
      {{"empty-parts.net", "--check", "-o", "empty-parts.alt"}, 0, ""},
      {{"-c", "-m", "full.mpf", "board.net"}, 0, ""},
      {{"board.net", "-o", "board.alt"}, 0, ""},
      {{"gone.net"}, 1, "tavrino-cli: Error open file: gone.net: No such file or directory"},
      {{"folder.net"}, 1, "tavrino-cli: Error open file: folder.net: Is a directory"},
      {{"locked.net"}, 1, "tavrino-cli: Error open file: locked.net: Permission denied", true},
      {{"-m", "gone.mpf", "board.net"},
       1,
       "tavrino-cli: Error open file: gone.mpf: No such file or directory"},
      {{"-o", "missing/board.alt", "board.net"},
       1,
       "tavrino-cli: Error open file: missing/board.alt: No such file or directory"},
      {{"-s", "missing/board.mpf", "board.net"},
       1,
       "tavrino-cli: Error open file: missing/board.mpf: No such file or directory"},
      {{"-o", "locked/board.alt", "board.net"},
       1,
       "tavrino-cli: Error open file: locked/board.alt: Permission denied",
       true},
      {{"no-parts.net", "--check", "-o", "no-parts.alt"},
       1,
       "tavrino-cli: no-parts.net: no PARTS section"},
      {{"-q", "--check", "--alt", "readme.alt", "-s", "readme.mpf", "README.md"},
       1,
       "tavrino-cli: README.md: no PARTS section"},
      {{}, 2, "tavrino-cli: NETLIST is required"},
      {{"--colour", "board.net"},
       2,
       "tavrino-cli: The following argument was not expected: --colour"},
      {{"board.net", "other.net"},
       2,
       "tavrino-cli: The following argument was not expected: other.net"},
      {{"-x.net"}, 2, "tavrino-cli: The following argument was not expected: -x.net"},
      {{"-qx", "board.net"}, 2, "tavrino-cli: The following argument was not expected: -qx"},
      {{"board.net", "--map"}, 2, "tavrino-cli: option --map needs a FILE"},
      {{"board.net", "-m"}, 2, "tavrino-cli: option -m needs a FILE"},
      {{"--alt=", "board.net"}, 2, "tavrino-cli: option --alt needs a FILE"},
      {{"-o", "a.alt", "--alt", "b.alt", "board.net"},
       2,
       "tavrino-cli: option --alt given more than once"},
      {{"--check=yes", "board.net"}, 2, "tavrino-cli: option --check takes no value"},
      {{"-", "-m", "board.mpf", "--map", "-"}, 2, two_inputs},
      {{"-m", "-", "-m", "-", "board.net"}, 2, two_inputs},
      {{"-o", "-", "-s", "-", "board.net"},
       2,
       "tavrino-cli: standard output (\"-\") can take only one of --alt and --save-map"},
      {{"--check", "board.net"}, 3, ""},
      {{"-c", "-m", "board.mpf", "board.net"}, 3, "board.mpf:3: skipped, not a map line"},
      {{"-c", "-m", "new-only.mpf", "board.net"}, 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    RunSetup setup;
    setup.as_other_user = c.as_other_user;
    const Result r = Run(c.args, setup);
    EXPECT_EQ(r.status, c.status);
    // Only the first line is compared here, because a map report may have further lines.
    EXPECT_EQ(FirstLine(r.err), c.first_err_line);
    // For a wrong command line the whole of standard error is checked, so a second message or a
    // missing hint fails.
    if (c.status == 2) {
      EXPECT_EQ(r.err, c.first_err_line + "\n" + kTryHelp) << "one line, then the way to help";
      EXPECT_EQ(r.out, "");
    }
    if (c.status == 1) {
      EXPECT_EQ(r.out, "") << "no summary after a failure";
    }
  }
  // Of the files named as outputs only board.alt and empty-parts.alt exist, from runs that
  // succeeded. No readme.alt or no-parts.alt means that a refused netlist left no output behind.
  EXPECT_EQ(Names(), (QStringList{"README.md", "board.alt", "board.mpf", "board.net",
                                  "empty-parts.alt", "empty-parts.net", "folder.net", "full.mpf",
                                  "locked", "locked.net", "new-only.mpf", "no-parts.net"}));
}

TEST_F(CliTest, AnEmptyNetlistHasNoComponents) {
  // The PARTS heading is there with nothing below it, which counts as zero components and not as a
  // missing section.
  Write("no-parts.net", "PARTS\nNETS\n");
  EXPECT_EQ(Run({"no-parts.net"}).out, "Components : 0\nNo parts :0\nNew :0\n");
}

// `text` as some Windows tools save it: UTF-16, with or without its byte-order mark.
std::string SavedAsUtf16(const char* text, QStringConverter::Encoding encoding,
                         bool with_byte_order_mark) {
  // The flag alone decides about the mark; the byte order comes from `encoding` in both cases.
  QStringEncoder encoder(encoding, with_byte_order_mark ? QStringConverter::Flag::WriteBom
                                                        : QStringConverter::Flag::Default);
  // Plain letters have a zero byte each in UTF-16. The conversion goes by length, so these bytes
  // stay in the string.
  return QByteArray(encoder(QString::fromLatin1(text))).toStdString();
}

// Files from Windows editors. UTF-8 with a byte-order mark reads as if it had none, the first
// line too; the ALT begins with the netlist's bytes, the mark included. UTF-16 ends the run with
// status 1, a line that names the file, and nothing written.
TEST_F(CliTest, FilesFromWindowsEditors) {
  // The three bytes of the byte-order mark in UTF-8.
  const std::string mark = "\xEF\xBB\xBF";
  // Begins with PARTS on its very first line, unlike kNetlist, so the mark stands directly before
  // the heading. If the mark were read as text, the section would not be found.
  const std::string netlist =
      "PARTS\r\n"
      "DIP14 = U1;74HC00\r\n"
      "      U2;74HC04\r\n"
      "SO8 = U3\r\n"
      "NETS\r\n"
      "N1 U1.1 U2.1\r\n";
  Write("notepad.net", mark + netlist);
  // Here the mark stands before U1's line. "No parts :0" and an empty standard error show that
  // this line was understood too.
  Write("notepad.mpf", mark + kFullMap);
  const Result r =
      Run({"notepad.net", "-m", "notepad.mpf", "-o", "notepad.alt", "-s", "notepad-out.mpf"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "Components : 3\nNo parts :0\nNew :0\n");
  EXPECT_EQ(Read("notepad.alt"), mark +
                                     "PARTS\r\n"
                                     "7400  =  U1;74HC00\r\n"
                                     "7404  =  U2;74HC04\r\n"
                                     "LM358  =  U3;  \r\n"
                                     "\r\n"
                                     "NETS\r\n"
                                     "N1 U1.1 U2.1\r\n");
  // The saved map has no mark, although both inputs had one.
  EXPECT_EQ(Read("notepad-out.mpf"),
            " U1=7400  :DIP14 \r\n U2=7404  :DIP14 \r\n U3=LM358  :SO8 \r\n");

  Write("le.net", SavedAsUtf16(kNetlist, QStringConverter::Utf16LE, true));
  Write("be.net", SavedAsUtf16(kNetlist, QStringConverter::Utf16BE, true));
  // Without a mark the encoding can be told only from the bytes themselves; one bare file is
  // little-endian and the other big-endian.
  Write("bare.net", SavedAsUtf16(kNetlist, QStringConverter::Utf16LE, false));
  Write("le.mpf", SavedAsUtf16(kFullMap, QStringConverter::Utf16LE, true));
  Write("bare.mpf", SavedAsUtf16(kFullMap, QStringConverter::Utf16BE, false));
  // Taken after the inputs are written and before the refused runs, for the comparison at the end.
  const QStringList files = Names();
  const struct {
    QStringList args;
    std::string input;
    // The name that the message must give: the file that is UTF-16, also when it is the second of
    // two maps, or "-" for standard input.
    const char* refused;
  } cases[] = {
      {{"le.net", "-o", "out.alt", "-s", "out.mpf"}, "", "le.net"},
      {{"be.net", "-o", "out.alt"}, "", "be.net"},
      {{"-q", "--check", "bare.net", "-s", "out.mpf"}, "", "bare.net"},
      {{"-", "-o", "-"}, SavedAsUtf16(kNetlist, QStringConverter::Utf16LE, true), "-"},
      {{"board.net", "-m", "le.mpf", "-o", "out.alt", "-s", "out.mpf"}, "", "le.mpf"},
      {{"board.net", "-m", "full.mpf", "-m", "bare.mpf", "-s", "-"}, "", "bare.mpf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    RunSetup setup;
    setup.input = c.input;
    const Result r = Run(c.args, setup);
    EXPECT_EQ(r.status, 1);
    // The same line is expected with -q, and with an output on "-", where standard output has to
    // stay empty.
    EXPECT_EQ(r.err, "tavrino-cli: " + std::string(c.refused) +
                         ": UTF-16 text: save it as UTF-8 or ANSI\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Names(), files) << "nothing written";
}

TEST_F(CliTest, DashIsStandardInputAndOutput) {
  const std::string summary_of_full_map = "Components : 3\nNo parts :0\nNew :0\n";
  // When the ALT or the map goes to standard output, the summary moves to standard error and
  // follows the map report, so the output holds nothing but the file. Naming /dev/stdout has to
  // behave like "-".
  const struct {
    QStringList args;
    std::string input;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"-", "-m", "board.mpf"}, kNetlist, 0, kMergedSummary, kMapReport},
      {{"-", "-m", "board.mpf", "--alt", "-"},
       kNetlist,
       0,
       kMergedAlt,
       std::string(kMapReport) + kMergedSummary},
      {{"board.net", "-m", "board.mpf", "-o", "-"},
       "",
       0,
       kMergedAlt,
       std::string(kMapReport) + kMergedSummary},
      {{"board.net", "-m", "board.mpf", "--save-map", "-"},
       "",
       0,
       kMergedMap,
       std::string(kMapReport) + kMergedSummary},
      {{"board.net", "--map", "-", "--save-map=-"},
       kMap,
       0,
       kMergedMap,
       "-:3: skipped, not a map line\n"
       "-:4: U9 gone from the netlist\n" +
           std::string(kMergedSummary)},
      {{"-qc", "-mboard.mpf", "-o-", "-"}, kNetlist, 3, kMergedAlt, ""},
      {{"-c", "-m", "full.mpf", "-s", "-", "-", "-o", "board.alt"},
       kNetlist,
       0,
       " U1=7400  :DIP14 \r\n U2=7404  :DIP14 \r\n U3=LM358  :SO8 \r\n",
       summary_of_full_map},
      {{"-m", "board.mpf", "-o", "/dev/stdout", "board.net"},
       "",
       0,
       kMergedAlt,
       std::string(kMapReport) + kMergedSummary},
      {{"-", "-o", "-"}, "# Tavrino\n", 1, "", "tavrino-cli: -: no PARTS section\n"},
      {{"-"}, "", 1, "", "tavrino-cli: -: no PARTS section\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    RunSetup setup;
    setup.input = c.input;
    const Result r = Run(c.args, setup);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  // board.alt comes from the one case that names it. A run that took the dash for a file name
  // would have added an entry "-".
  EXPECT_EQ(Names(), (QStringList{"board.alt", "board.mpf", "board.net", "full.mpf"}))
      << "no file named \"-\"";

  // Standard output sent to a file by a shell's ">>": appended to, not replaced.
  Write("build.log", "earlier\n");
  // Opens the log for appending, as the shell would, before the program starts.
  RunSetup append;
  append.output_file = Path("build.log");
  append.output_mode = QIODevice::Append;
  for (const char* output : {"-", "/dev/stdout"}) {
    const Result r = Run({"-q", "-m", "board.mpf", "-o", output, "board.net"}, append);
    EXPECT_EQ(r.status, 0) << r.err;
  }
  // Both runs add one ALT after the earlier text. If /dev/stdout were opened and emptied like an
  // ordinary file, "earlier" and the first ALT would be lost.
  EXPECT_EQ(Read("build.log"), "earlier\n" + std::string(kMergedAlt) + kMergedAlt);
}

TEST_F(CliTest, WritesIntoAFifoInsteadOfReplacingIt) {
  const QByteArray fifo = QFile::encodeName(Path("board.alt"));
  // The output's name is already taken by a FIFO, so a program that writes a new file and renames
  // it over the old one would destroy the pipe.
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  std::string received;
  // Opening a FIFO for reading blocks until someone opens it for writing, so the reader needs its
  // own thread while the program runs. It reads until the last writer closes.
  std::thread reader([&] {
    std::ifstream pipe(fifo.constData(), std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(pipe), {});
  });
  const Result r = Run({"-q", "-m", "board.mpf", "-o", "board.alt", "board.net"});
  // A run that never opened the FIFO would leave the reader waiting for a writer.
  if (const int release = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK); release >= 0) {
    ::close(release);
  }
  // `received` belongs to the thread until here; the comparison below may read it only after the
  // join.
  reader.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(received, kMergedAlt);
  // The name must still lead to a FIFO after the run, not to an ordinary file put in its place.
  struct stat status {};
  ASSERT_EQ(::stat(fifo.constData(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(Names(), (QStringList{"board.alt", "board.mpf", "board.net", "full.mpf"}));
}

TEST_F(CliTest, WritesIntoDevicesInsteadOfReplacingThem) {
  // Nodes of the null device (1, 3) and of the full one (1, 7) in the test's own folder: the
  // machine's are never touched.
  const QByteArray null_device = QFile::encodeName(Path("null"));
  const QByteArray full_device = QFile::encodeName(Path("full"));
  if (::mknod(null_device.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod(full_device.constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    // Only a privileged user can make device nodes; for others the test is skipped, not failed.
    GTEST_SKIP() << "making a device node needs root";
  }
  Write("old.alt", "the old ALT");
  // `output_file`, when not empty, is the run's own standard output. A write to the full device
  // fails with "No space left on device", which stands in for a full disk; for standard output the
  // message names "-".
  const struct {
    QStringList args;
    QString output_file;
    int status;
    std::string err;
  } cases[] = {
      {{"-q", "-m", "board.mpf", "-o", "null", "-s", "null", "board.net"}, "", 0, ""},
      {{"-o", "full", "board.net"},
       "",
       1,
       "tavrino-cli: Error write file: full: No space left on device\n"},
      {{"board.net", "-s", "full"},
       "",
       1,
       "tavrino-cli: Error write file: full: No space left on device\n"},
      // The device is written first: the file stays as it was when the device fails.
      {{"board.net", "-o", "old.alt", "-s", "full"},
       "",
       1,
       "tavrino-cli: Error write file: full: No space left on device\n"},
      {{"board.net"},
       Path("full"),
       1,
       "tavrino-cli: Error write file: -: No space left on device\n"},
      {{"board.net", "-o", "-"},
       Path("full"),
       1,
       "tavrino-cli: Error write file: -: No space left on device\n"},
      {{"--help"}, Path("full"), 1, "tavrino-cli: Error write file: -: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    RunSetup setup;
    setup.output_file = c.output_file;
    const Result r = Run(c.args, setup);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  // Both nodes must still be character devices, not files written in their place.
  for (const QByteArray& device : {null_device, full_device}) {
    struct stat status {};
    ASSERT_EQ(::stat(device.constData(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << device.constData();
  }
  EXPECT_EQ(Read("old.alt"), "the old ALT");
  EXPECT_EQ(Names(),
            (QStringList{"board.mpf", "board.net", "full", "full.mpf", "null", "old.alt"}));
}

// The netlist is recognised as a file, not by its name: the cases reach it through a symbolic
// link, through "./" and with the link as the input and the real name as the output. The saved map
// is refused just like the ALT.
TEST_F(CliTest, RefusesToWriteOverTheNetlist) {
  ASSERT_TRUE(QFile::link(Path("board.net"), Path("link.net")));
  for (const QStringList& args :
       {QStringList{"-o", "board.net", "board.net"}, QStringList{"-o", "link.net", "board.net"},
        QStringList{"-o", "./board.net", "link.net"},
        QStringList{"-s", "board.net", "board.net"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const Result r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("refusing to write over the netlist"), std::string::npos) << r.err;
    // Read again after each refusal, since a run that emptied the file before it noticed would
    // print the same message.
    EXPECT_EQ(Read("board.net"), kNetlist);
  }
}

TEST_F(CliTest, AFailedWriteKeepsTheOldFile) {
  // With 200 components the netlist has 3898 bytes. An ALT line takes at least 17 bytes here, so
  // the ALT needs 3400 or more and must run into the limit of 1024.
  std::string big_netlist = "PARTS\n";
  for (int i = 1; i <= 200; ++i) big_netlist += "DIP14 = U" + std::to_string(i) + ";remark\n";
  Write("big.net", big_netlist);
  Write("big.alt", "the old ALT");

  RunSetup setup;
  // The limit holds for files, not for the pipes that carry the messages, so the error can still
  // be printed.
  setup.file_size_limit = 1024;
  const Result r = Run({"-o", "big.alt", "big.net"}, setup);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tavrino-cli: Error write file: big.alt: File too large\n");
  // The old ALT is still whole and the list below has no extra name: the part already written went
  // to a place of its own and was removed again.
  EXPECT_EQ(Read("big.alt"), "the old ALT");
  EXPECT_EQ(Names(), (QStringList{"big.alt", "big.net", "board.mpf", "board.net", "full.mpf"}));
}

// An ALT and a map are replaced together or not at all, whichever of them cannot be written.
TEST_F(CliTest, OneRunReplacesAllItsOutputsOrNone) {
  Write("old.alt", "the old ALT");
  Write("old.mpf", "the old map");
  Write("readonly.mpf", "the read-only map");
  // Nobody may write to this file. The folder itself is opened to others below, so replacing the
  // file by a rename would work; the program is expected to respect the file's own permission all
  // the same.
  QFile::setPermissions(Path("readonly.mpf"), QFile::ReadOwner | QFile::ReadOther);
  // So that a run as "nobody" may make its temporary files here.
  QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::WriteOther);
  // Writable for the other user, so the refusal in the last case can come only from the read-only
  // map.
  QFile::setPermissions(Path("old.alt"), QFile::permissions(Path("old.alt")) | QFile::WriteOther);
  // Each case joins one output that could be written with one that cannot, and the bad one is once
  // the ALT and otherwise the map.
  const struct {
    QStringList args;
    std::string err;
    bool as_other_user;
  } cases[] = {
      {{"-o", "old.alt", "-s", "missing/new.mpf", "board.net"},
       "tavrino-cli: Error open file: missing/new.mpf: No such file or directory\n",
       false},
      {{"-s", "old.mpf", "-o", "missing/new.alt", "board.net"},
       "tavrino-cli: Error open file: missing/new.alt: No such file or directory\n",
       false},
      {{"-o", "old.alt", "-s", "readonly.mpf", "board.net"},
       "tavrino-cli: Error open file: readonly.mpf: Permission denied\n",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    RunSetup setup;
    setup.as_other_user = c.as_other_user;
    const Result r = Run(c.args, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    // All three old files are compared in every case, so the output that could have been written
    // must not have been replaced either.
    EXPECT_EQ(Read("old.alt"), "the old ALT");
    EXPECT_EQ(Read("old.mpf"), "the old map");
    EXPECT_EQ(Read("readonly.mpf"), "the read-only map");
    EXPECT_EQ(Names(), (QStringList{"board.mpf", "board.net", "full.mpf", "old.alt", "old.mpf",
                                    "readonly.mpf"}));
  }
}

TEST_F(CliTest, HelpAndVersion) {
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tavrino-cli 2.8\n");

  const Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option : {"--map", "--alt", "--save-map", "--check", "--quiet", "NETLIST"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // The short option must print exactly what the long one does.
  EXPECT_EQ(Run({"-h"}).out, help.out);
  // --colour is unknown and would give status 2 on its own; after --help it is no longer looked
  // at.
  EXPECT_EQ(Run({"board.net", "--help", "--colour"}).out, help.out) << "help ends the reading";
  // The examples, then the exit statuses end the help.
  const size_t examples = help.out.find("\nExamples:\n");
  // Plain text in a console: the heading has no markup.
  const size_t exit_status = help.out.find("\nExit status:\n");
  EXPECT_EQ(help.out.find("*Exit status*"), std::string::npos);
  ASSERT_NE(exit_status, std::string::npos);
  // A missing "Examples" heading gives npos, the largest value, and fails here as well.
  EXPECT_LT(examples, exit_status);
  // No blank line may follow the heading, so no other section comes after the exit statuses.
  EXPECT_EQ(help.out.substr(exit_status).find("\n\n"), std::string::npos);
  // The leading newline and two blanks tie the digit to the start of a line, so a number within a
  // sentence does not count.
  for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 "}) {
    EXPECT_NE(help.out.find(status, exit_status), std::string::npos) << status;
  }
}

// The examples of the help, run by the shell as a reader would paste them, must work.
TEST_F(CliTest, ExamplesOfTheHelpWork) {
  const std::string help = Run({"--help"}).out;
  const size_t examples = help.find("\nExamples:\n");
  ASSERT_NE(examples, std::string::npos);
  QStringList commands;
  // Example commands are the lines that start with "$ " once trimmed; mid(2) drops that prompt and
  // leaves what the shell gets.
  for (const QString& line : QString::fromStdString(help.substr(examples)).split('\n')) {
    if (line.trimmed().startsWith("$ ")) commands += line.trimmed().mid(2);
  }
  // A fixed number, so that a change in the help's layout cannot leave the loop below with nothing
  // to run.
  ASSERT_EQ(commands.size(), 3) << help;

  for (const QString& command : commands) {
    SCOPED_TRACE(command.toStdString());
    // Restored before each command, since an example may save over the map; the old ALT is removed
    // so that the command has to write its own.
    Write("board.mpf", kMap);
    QFile::remove(Path("board.alt"));
    QProcess shell;
    shell.setWorkingDirectory(dir_.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The folder of the built program comes first in PATH, so the bare name in an example finds it
    // and not an installed copy.
    environment.insert("PATH", QFileInfo(cli_path).absolutePath() + ":" +
                                   environment.value("PATH", "/usr/bin:/bin"));
    shell.setProcessEnvironment(environment);
    shell.start("/bin/sh", {"-c", command});
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(30000));
    const std::string err = shell.readAllStandardError().toStdString();
    // 3 is accepted because an example may use --check, and this merge leaves U2 and U3 to do.
    EXPECT_TRUE(shell.exitCode() == 0 || shell.exitCode() == 3) << err;
    // Messages that end a run begin with the program's name, while the map report begins with the
    // map's, so only real errors are caught.
    EXPECT_EQ(err.find("tavrino-cli: "), std::string::npos) << err;
    EXPECT_EQ(Read("board.alt"), kMergedAlt);
  }
}

// What --report writes for board.net and board.mpf: U2's footprint changed, U3 is new, U9 is
// gone and line 3 is no map line. The window writes the same bytes.
const char kReport[] =
    "Revision report: board.mpf merged into board.net\r\n"
    "1 part back, 1 footprint changed, 1 new, 1 gone, 1 line unread\r\n"
    "\r\n"
    "Footprint changed: 1\r\n"
    "  U2: SO14 -> DIP14, was 7404\r\n"
    "\r\n"
    "New: 1\r\n"
    "  U3: SO8\r\n"
    "\r\n"
    "Gone: 1\r\n"
    "  U9: DIP14, 7432 (line 4)\r\n"
    "\r\n"
    "Unread: 1\r\n"
    "  line 3: no \"=\" after the reference: \"just a remark\"\r\n";

// The report goes to a file or to standard output and changes nothing else of the run.
TEST_F(CliTest, ReportsTheRevisionOfEachMap) {
  const Result r =
      Run({"board.net", "-m", "board.mpf", "--report", "board.txt", "-o", "board.alt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("board.txt"), kReport);
  EXPECT_EQ(Read("board.alt"), kMergedAlt);
  EXPECT_EQ(r.out, kMergedSummary);
  EXPECT_EQ(r.err, kMapReport);

  // The report takes standard output here, so the summary moves to standard error, as it does for
  // an ALT or a map.
  const Result to_output = Run({"--report=-", "board.net", "--map", "board.mpf"});
  EXPECT_EQ(to_output.status, 0);
  EXPECT_EQ(to_output.out, kReport);
  EXPECT_EQ(to_output.err, std::string(kMapReport) + kMergedSummary);

  // One report per map, in the order merged, each naming its map; a map from standard input
  // is named so.
  RunSetup map_on_input;
  map_on_input.input = kMap;
  const Result two =
      Run({"board.net", "-m", "-", "-m", "full.mpf", "--report", "-", "-q"}, map_on_input);
  EXPECT_EQ(two.status, 0);
  std::string first = kReport;
  // Nine is the length of "board.mpf". The name stands only in the report's first line, so the
  // rest stays as in kReport.
  first.replace(first.find("board.mpf"), 9, "standard input");
  // A blank line separates the two reports. The second counts 3 parts back, U1 among them although
  // the first map had already named it: each report describes its own map. Quiet does not hide a
  // report that was asked for.
  EXPECT_EQ(two.out,
            first +
                "\r\n"
                "Revision report: full.mpf merged into board.net\r\n"
                "3 parts back, 0 footprints changed, 0 new, 0 gone, 0 lines unread\r\n"
                "\r\nFootprint changed: 0\r\n\r\nNew: 0\r\n\r\nGone: 0\r\n\r\nUnread: 0\r\n");
}

TEST_F(CliTest, RulesNameTheComponentsWithoutAPart) {
  // The first rule fits U2 by footprint and remark and the "*" fits U3, which has no remark. U1
  // has the remark 74HC00 and is left without a part.
  Write("parts.rules",
        "# U2 by its value, any SO8 alike\r\n"
        "DIP14\t74HC04\tSN74HC04N\r\n"
        "SO8\t*\tLM358\r\n"
        "not a rule\r\n");
  // An empty middle field stands for a component without a remark, so the first rule fits U3 and
  // the second U1.
  Write("other.rules", "SO8\t\tLM324\nDIP14\t74HC00\tSN74HC00N\n");
  // In the last case both files have a rule for U3. The count of 2 is U3 from the first file and
  // U1 from the second: a component that has its part already is not named again.
  const struct {
    QStringList args;
    std::string input;
    std::string out;
    std::string err;
  } cases[] = {
      {{"board.net", "--rules", "parts.rules"},
       "",
       "Components : 3\nNo parts :1\nNew :0\nNamed by rules :2\nno part: row 1 U1 DIP14 (74HC00)\n",
       "parts.rules:4: not a rule: fewer than three fields (FOOTPRINT<TAB>REMARK<TAB>PART)\n"},
      // Applied after the map: U2 is NEW now, and a rule for its new footprint and value names
      // it, which the summary says.
      {{"--rules=parts.rules", "board.net", "-m", "board.mpf", "-q"}, "", "", ""},
      {{"--rules=parts.rules", "board.net", "-m", "board.mpf", "-o", "-"},
       "",
       "( OrCAD netlist )\r\nPARTS\r\n7400  =  U1;74HC00\r\nSN74HC04N  =  U2;74HC04\r\n"
       "LM358  =  U3;  \r\n\r\nNETS\r\nN1 U1.1 U2.1\r\n",
       std::string(kMapReport) +
           "parts.rules:4: not a rule: fewer than three fields (FOOTPRINT<TAB>REMARK<TAB>PART)\n"
           "Components : 3\nNo parts :0\nNew :0\nNamed by rules :2, 1 of them NEW\n"},
      // The first file names U3; the second names only U1, which is left.
      {{"board.net", "--rules", "-", "--rules", "other.rules"},
       "SO8\t*\tLM358\n",
       "Components : 3\nNo parts :1\nNew :0\nNamed by rules :2\nno part: row 2 U2 DIP14 (74HC04)\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    RunSetup setup;
    setup.input = c.input;
    const Result r = Run(c.args, setup);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }

  // --check counts what the rules left, as it counts what the maps left.
  EXPECT_EQ(Run({"-c", "board.net", "--rules", "parts.rules", "--rules", "other.rules"}).status, 0);
  // Without the second file nothing names U1, so --check finds one component to do. In the run
  // before it other.rules supplies that part, and the status is 0.
  EXPECT_EQ(Run({"-c", "board.net", "--rules", "parts.rules"}).status, 3);
}

// Two rules that give one footprint and remark different parts stop the run before anything
// is written, naming both lines; so does a rules file that is UTF-16 text.
TEST_F(CliTest, RulesThatContradictEachOtherEndTheRun) {
  Write("conflict.rules", "SO8\t\tLM358\nDIP14\t*\t7400\nSO8\t\tLM324\nDIP14\t*\t7400\n");
  Write("le.rules", SavedAsUtf16("SO8\t\tLM358\n", QStringConverter::Utf16LE, true));
  // The list before the runs; the ALT, the map and the rules file they ask for must not be added
  // to it.
  const QStringList files = Names();
  const struct {
    QStringList args;
    std::string err;
  } cases[] = {
      {{"board.net", "--rules", "conflict.rules", "-o", "board.alt", "--save-rules", "x.rules"},
       "tavrino-cli: conflict.rules: lines 1 and 3 give SO8 with no remark different parts: "
       "LM358, LM324\n"},
      {{"board.net", "--rules", "le.rules", "-s", "out.mpf"},
       "tavrino-cli: le.rules: UTF-16 text: save it as UTF-8 or ANSI\n"},
      {{"board.net", "--rules", "gone.rules", "-o", "board.alt"},
       "tavrino-cli: Error open file: gone.rules: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Names(), files) << "nothing written";
}

TEST_F(CliTest, SavesTheRulesTheComponentsProve) {
  // The comment line that a newly made rules file begins with.
  const std::string comment =
      "# Part rules: FOOTPRINT<TAB>REMARK<TAB>PART, one a line; a REMARK of * matches any "
      "remark\r\n";
  // After the merge each component has a part, and the three differ in footprint and remark, so
  // they prove three rules. U3 has no remark, which leaves the middle field of its rule empty.
  const Result fresh = Run({"board.net", "-m", "full.mpf", "--save-rules", "board.rules"});
  EXPECT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(Read("board.rules"), comment +
                                     "DIP14\t74HC00\t7400\r\n"
                                     "DIP14\t74HC04\t7404\r\n"
                                     "SO8\t\tLM358\r\n");
  EXPECT_EQ(fresh.out,
            "Components : 3\nNo parts :0\nNew :0\nRules saved :3 (3 new, 0 changed, 0 left out)\n");

  // Saved over a rules file: its lines stay, a part the components prove different is
  // replaced, and the new rules follow.
  Write("ours.rules", "# ours\nSO8\t\tLM324\nDIP14\t*\tANY\nbroken\n");
  // The result keeps the order of the old file and turns its LF into CR LF. "SO8" changes from
  // LM324 to LM358, the "*" rule and the broken line stay, and the rules for U1 and U2 are added
  // at the end.
  const Result merged = Run({"board.net", "-m", "full.mpf", "--save-rules=ours.rules"});
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(Read("ours.rules"),
            "# ours\r\nSO8\t\tLM358\r\nDIP14\t*\tANY\r\nbroken\r\n"
            "DIP14\t74HC00\t7400\r\nDIP14\t74HC04\t7404\r\n");
  EXPECT_EQ(merged.err, "") << "the file's own problems are kept, not reported";
  // Four rules are one changed, one kept and two new; the comment and the broken line do not
  // count.
  EXPECT_EQ(FirstLine(merged.out.substr(merged.out.find("Rules saved"))),
            "Rules saved :4 (2 new, 1 changed, 0 left out)");

  // Components of one footprint and value that disagree prove no rule and are listed.
  Write("two.net", "PARTS\nR0805 = R1;10k\n      R2;10k\n      R3\n");
  // R1 and R2 share footprint and remark but have different parts, so no rule can be drawn from
  // them. R3 has no remark and still proves a rule of its own.
  Write("two.mpf", " R1=RC-A  :R0805 \n R2=RC-B  :R0805 \n R3=RC-C  :R0805 \n");
  const Result left_out = Run({"two.net", "-m", "two.mpf", "--save-rules", "-"});
  EXPECT_EQ(left_out.status, 0);
  EXPECT_EQ(left_out.out, comment + "R0805\t\tRC-C\r\n");
  // The rules went to standard output, so the summary and the list of what was left out are
  // expected here.
  EXPECT_EQ(left_out.err,
            "Components : 3\nNo parts :0\nNew :0\nRules saved :1 (1 new, 0 changed, 1 left out)\n"
            "left out: R0805 with remark 10k: the rows disagree: RC-A (R1), RC-B (R2)\n");
}

TEST_F(CliTest, ReportAndRulesOutputsAreGuardedLikeTheOthers) {
  Write("old.alt", "the old ALT");
  Write("old.rules", "the old rules");
  Write("old.txt", "the old report");
  // A folder where a file is wanted must be reported as such and not replaced.
  QDir(dir_.path()).mkdir("folder.rules");
  // Status 1 covers outputs that cannot be opened or that would overwrite the netlist or each
  // other; status 2 covers what the command line alone shows to be wrong, such as two outputs on
  // "-" or a report with no map.
  const struct {
    QStringList args;
    int status;
    std::string first_err_line;
  } cases[] = {
      {{"-o", "old.alt", "-m", "full.mpf", "--report", "missing/r.txt", "board.net"},
       1,
       "tavrino-cli: Error open file: missing/r.txt: No such file or directory"},
      {{"-o", "old.alt", "--report", "old.txt", "-m", "full.mpf", "--save-rules", "missing/r.rules",
        "board.net"},
       1,
       "tavrino-cli: Error open file: missing/r.rules: No such file or directory"},
      {{"--save-rules", "folder.rules", "-o", "old.alt", "board.net"},
       1,
       "tavrino-cli: Error open file: folder.rules: Is a directory"},
      {{"--save-rules", "board.net", "board.net"},
       1,
       "tavrino-cli: refusing to write over the netlist: board.net"},
      {{"-m", "full.mpf", "--report", "./board.net", "board.net"},
       1,
       "tavrino-cli: refusing to write over the netlist: ./board.net"},
      // Two outputs into one file: one of them would be lost, whether the file is there yet or
      // not, by its name or another.
      {{"-o", "old.alt", "-s", "old.alt", "board.net"},
       1,
       "tavrino-cli: refusing to write --alt and --save-map into one file: old.alt"},
      {{"-o", "new.alt", "-m", "full.mpf", "--report", "new.alt", "board.net"},
       1,
       "tavrino-cli: refusing to write --alt and --report into one file: new.alt"},
      {{"--save-rules", "./old.rules", "-s", "old.rules", "board.net"},
       1,
       "tavrino-cli: refusing to write --save-map and --save-rules into one file: ./old.rules"},
      {{"--report", "r.txt", "board.net"},
       2,
       "tavrino-cli: option --report needs a --map to report on"},
      {{"-m", "full.mpf", "--report", "a.txt", "--report", "b.txt", "board.net"},
       2,
       "tavrino-cli: option --report given more than once"},
      {{"--save-rules=", "board.net"}, 2, "tavrino-cli: option --save-rules needs a FILE"},
      {{"-m", "full.mpf", "--report", "-", "--save-rules", "-", "board.net"},
       2,
       "tavrino-cli: standard output (\"-\") can take only one of --report and --save-rules"},
      {{"-s", "-", "-m", "full.mpf", "--report", "/dev/stdout", "board.net"},
       2,
       "tavrino-cli: standard output (\"-\") can take only one of --save-map and --report"},
      {{"-", "--rules", "-"},
       2,
       "tavrino-cli: standard input (\"-\") can be read only once: by NETLIST, one --map or one "
       "--rules"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(FirstLine(r.err), c.first_err_line);
    EXPECT_EQ(r.out, "");
    // Compared after each case, because several of them name a good old file next to the bad
    // output, and that file must survive the refusal.
    EXPECT_EQ(Read("old.alt"), "the old ALT");
    EXPECT_EQ(Read("old.rules"), "the old rules");
    EXPECT_EQ(Read("old.txt"), "the old report");
    EXPECT_EQ(Read("board.net"), kNetlist);
  }
  // The list has no new.alt, a.txt or r.txt: a refused run creates nothing, not even the output
  // that was in order.
  EXPECT_EQ(Names(), (QStringList{"board.mpf", "board.net", "folder.rules", "full.mpf", "old.alt",
                                  "old.rules", "old.txt"}));
}

#ifndef _WIN32
// A device takes every output written to it: two of them into /dev/null are no loss.
TEST_F(CliTest, OutputsIntoOneDeviceAreAllowed) {
  // The same pair of options with one ordinary file is refused with status 1; only the kind of the
  // target makes the difference.
  const Result r = Run({"-o", "/dev/null", "-s", "/dev/null", "board.net"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}
#endif

TEST_F(CliTest, HelpTellsOfTheReportAndTheRules) {
  const std::string help = Run({"--help"}).out;
  // Includes what a user has to copy exactly, such as the order of the fields in a rule, and not
  // only the option names.
  for (const char* text : {"--report=FILE", "--rules=FILE", "--save-rules=FILE",
                           "FOOTPRINT<TAB>REMARK<TAB>PART", "Named by rules", "--earlier=FILE",
                           "--carry-renumbered", "--check-values", "Value changed: "}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  std::string line;
  for (std::istringstream lines(help); std::getline(lines, line);) {
    // getline has removed the newline, so the limit is 80 for the text itself. It counts bytes.
    EXPECT_LE(line.size(), 80u) << line;
  }
}

using testing_revisions::kRevision1;
using testing_revisions::kRevision1Map;
using testing_revisions::kRevision2;

// With --earlier the summary counts and lists what the comparison found, and --report holds it;
// --carry-renumbered carries the part, --check-values counts the changed value as still to do.
TEST_F(CliTest, ComparesTheRevisionWithTheEarlierNetlist) {
  Write("rev1.net", kRevision1);
  Write("rev1.mpf", kRevision1Map);
  Write("rev2.net", kRevision2);
  // The arguments common to the comparing runs; what each run adds is appended to this list.
  const QStringList merge = {"rev2.net", "-m", "rev1.mpf", "--earlier", "rev1.net"};
  // Expected again at the end, where the comparison fails but the map report must still appear.
  const std::string gone = "rev1.mpf:2: R12 gone from the netlist\n";

  // R15 has no part, because the map still calls it R12. That alone explains status 3: the changed
  // value of U3 is listed but not counted here.
  const Result found = Run(merge + QStringList{"--check", "--report", "r.txt"});
  EXPECT_EQ(found.status, 3);
  EXPECT_EQ(found.out,
            "Components : 3\n"
            "No parts :1\n"
            "New :0\n"
            "Value changed :1\n"
            "Renumbered :1\n"
            "no part: row 2 R15 R0805 (10k)\n"
            "Value changed: U3 LM358 -> LM393, part LM358_SO8 kept\n"
            "Renumbered: R12 -> R15 (part RES_0805 not carried)\n");
  EXPECT_EQ(found.err, gone);
  // The comparison follows the ordinary report as extra sections, with the same wording as the
  // summary. R15 counts as new and R12 as gone there, although the comparison pairs them.
  EXPECT_EQ(Read("r.txt"),
            "Revision report: rev1.mpf merged into rev2.net\r\n"
            "2 parts back, 0 footprints changed, 1 new, 1 gone, 0 lines unread\r\n"
            "\r\nFootprint changed: 0\r\n"
            "\r\nNew: 1\r\n  R15: R0805 (10k)\r\n"
            "\r\nGone: 1\r\n  R12: R0805, RES_0805 (line 2)\r\n"
            "\r\nUnread: 0\r\n"
            "\r\nCompared with the earlier netlist rev1.net\r\n"
            "\r\nValue changed: 1\r\n  U3 LM358 -> LM393, part LM358_SO8 kept\r\n"
            "\r\nRenumbered: 1\r\n  R12 -> R15 (part RES_0805 not carried)\r\n");

  // With the part of R12 carried to R15 no component is without one, so --check gives 0 even
  // though U3's value has changed.
  const Result carried = Run(merge + QStringList{"--carry-renumbered", "--check", "-o", "b.alt"});
  EXPECT_EQ(carried.status, 0) << carried.err;
  EXPECT_NE(carried.out.find("No parts :0\n"), std::string::npos);
  EXPECT_NE(carried.out.find("Renumbered: R12 -> R15 (part RES_0805 carried)\n"),
            std::string::npos);
  EXPECT_NE(Read("b.alt").find("RES_0805  =  R15;10k\r\n"), std::string::npos);
  // The same merge ends with 3 once changed values count, which is U3 alone.
  EXPECT_EQ(Run(merge + QStringList{"--carry-renumbered", "--check-values", "-q"}).status, 3);

  // An earlier netlist that cannot be compared is said to be so, and the run goes on as
  // without it.
  const Result plain = Run({"rev2.net", "-m", "rev1.mpf", "-o", "plain.alt"});
  // One earlier netlist does not exist, and the other is a map, a file that can be read but is no
  // netlist.
  for (const QString& earlier : {QStringLiteral("missing.net"), QStringLiteral("rev1.mpf")}) {
    const Result bad = Run({"rev2.net", "-m", "rev1.mpf", "--earlier", earlier, "-o", "bad.alt"});
    EXPECT_EQ(bad.status, 0);
    EXPECT_EQ(bad.out, plain.out);
    EXPECT_EQ(Read("bad.alt"), Read("plain.alt"));
    // rfind with position 0 looks only at the very start, so this checks that the warning comes
    // first on standard error.
    EXPECT_EQ(FirstLine(bad.err).rfind("tavrino-cli: earlier netlist not compared: ", 0), 0u)
        << bad.err;
    EXPECT_NE(bad.err.find(gone), std::string::npos);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Created first, so that the application object exists while the tests use QProcess.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // The path is a macro from the build. It must be stored before RUN_ALL_TESTS, as the tests start
  // the program through it.
  cli_path = QString::fromUtf8(TAVRINO_CLI_PATH);
  return RUN_ALL_TESTS();
}
