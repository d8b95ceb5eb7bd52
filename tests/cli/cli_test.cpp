// Runs the built tavrino-cli on small files in a temporary folder.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <string>

namespace {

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

const char kFullMap[] =
    " U1=7400  :DIP14 \n"
    " U2=7404  :DIP14 \n"
    " U3=LM358  :SO8 \n";

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("board.net", kNetlist);
    Write("board.mpf", kMap);
    Write("full.mpf", kFullMap);
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  void Write(const QString& name, const std::string& bytes) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  std::string Read(const QString& name) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
  }

  QStringList Names() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  // Runs the program in the temporary folder, so that plain names are files there.
  Result Run(const QStringList& args, qint64 file_size_limit = -1) {
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    if (file_size_limit >= 0) {
      process.setChildProcessModifier([file_size_limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(file_size_limit);
        setrlimit(RLIMIT_FSIZE, &limit);
      });
    }
    process.start(cli_path, args);
    Result result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
      ADD_FAILURE() << "tavrino-cli did not finish normally";
      return result;
    }
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
  }

  QTemporaryDir dir_;
};

TEST_F(CliTest, PrintsTheCountsThenEveryRowThatNeedsAttention) {
  const Result r = Run({"--map", "board.mpf", "board.net"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Components : 3\n"
            "No parts :1\n"
            "New :1\n"
            "NEW: row 2 U2 DIP14 \n"
            "no part: row 3 U3 SO8 \n");
}

TEST_F(CliTest, ReportsUnusableMapLinesByFileAndLine) {
  Write("other.mpf", "\n U1=7400  :DIP14 \n ZZ=7400  :SO8 ");
  const Result r = Run({"board.net", "-m", "board.mpf", "-m", "full.mpf", "-m", "other.mpf"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "board.mpf:3: skipped, not a map line\n"
            "board.mpf:4: no component with reference \" U9\"\n"
            "other.mpf:1: skipped, not a map line\n"
            "other.mpf:3: no component with reference \" ZZ\"\n");
}

TEST_F(CliTest, WritesTheAltAndTheMapAsTheWindowDoes) {
  const Result r = Run({"-m", "board.mpf", "-o", "board.alt", "-s", "out.mpf", "board.net"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("board.alt"),
            "( OrCAD netlist )\r\n"
            "PARTS\r\n"
            "7400  =  U1;74HC00\r\n"
            "NEW  =  U2;74HC04\r\n"
            "   =  U3;  \r\n"
            "\r\n"
            "NETS\r\n"
            "N1 U1.1 U2.1\r\n");
  EXPECT_EQ(Read("out.mpf"),
            " U1=7400  :DIP14 \r\n"
            " U2=NEW  :DIP14 \r\n"
            " U3=   :SO8 \r\n");
  EXPECT_EQ(Read("board.net"), kNetlist);
}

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
    EXPECT_EQ(Read("out.mpf"), std::string(" U1=") + c.part_of_u1 +
                                   "  :DIP14 \r\n"
                                   " U2=   :DIP14 \r\n"
                                   " U3=   :SO8 \r\n");
  }
}

TEST_F(CliTest, SavesTheMapOverTheMapItMerged) {
  const Result r = Run({"-m", "full.mpf", "-s", "full.mpf", "board.net"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("full.mpf"),
            " U1=7400  :DIP14 \r\n"
            " U2=7404  :DIP14 \r\n"
            " U3=LM358  :SO8 \r\n");
}

TEST_F(CliTest, QuietPrintsNothingButKeepsTheStatus) {
  const Result r = Run({"-q", "--check", "-m", "board.mpf", "-o", "board.alt", "board.net"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_NE(Read("board.alt"), "<missing>");

  const Result failed = Run({"--quiet", "gone.net"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "tavrino-cli: Error open file: gone.net\n");
}

TEST_F(CliTest, ExitStatusTellsWhatHappened) {
  QDir(dir_.path()).mkdir("folder.net");
  Write("no-parts.net", "NETS\nN1 U1.1\n");
  const struct {
    QStringList args;
    int status;
    const char* err_start;  // the whole first line of the standard error
  } cases[] = {
      {{"board.net"}, 0, ""},
      {{"no-parts.net", "--check"}, 0, ""},
      {{"-c", "-m", "full.mpf", "board.net"}, 0, ""},
      {{"board.net", "-o", "board.alt"}, 0, ""},
      {{"gone.net"}, 1, "tavrino-cli: Error open file: gone.net\n"},
      {{"folder.net"}, 1, "tavrino-cli: Error open file: folder.net\n"},
      {{"-m", "gone.mpf", "board.net"}, 1, "tavrino-cli: Error open file: gone.mpf\n"},
      {{"-o", "missing/board.alt", "board.net"},
       1,
       "tavrino-cli: Error open file: missing/board.alt\n"},
      {{"-s", "missing/board.mpf", "board.net"},
       1,
       "tavrino-cli: Error open file: missing/board.mpf\n"},
      {{}, 2, "tavrino-cli: NETLIST is required\n"},
      {{"--colour", "board.net"}, 2, "tavrino-cli: The following argument"},
      {{"board.net", "other.net"}, 2, "tavrino-cli: The following argument"},
      {{"board.net", "--map"}, 2, "tavrino-cli: "},
      {{"--check", "board.net"}, 3, ""},
      {{"-c", "-m", "board.mpf", "board.net"}, 3, "board.mpf:3: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.substr(0, std::string(c.err_start).size()), c.err_start);
    if (c.status == 2) {
      EXPECT_NE(r.err.find("Usage:"), std::string::npos) << r.err;
    }
    if (c.status == 1) {
      EXPECT_EQ(r.out, "") << "no summary after a failure";
    }
  }
  EXPECT_EQ(Names(), (QStringList{"board.alt", "board.mpf", "board.net", "folder.net", "full.mpf",
                                  "no-parts.net"}));
}

TEST_F(CliTest, AnEmptyNetlistHasNoComponents) {
  Write("no-parts.net", "NETS\n");
  EXPECT_EQ(Run({"no-parts.net"}).out, "Components : 0\nNo parts :0\nNew :0\n");
}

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
    EXPECT_EQ(Read("board.net"), kNetlist);
  }
}

TEST_F(CliTest, AFailedWriteKeepsTheOldFile) {
  std::string big_netlist = "PARTS\n";
  for (int i = 1; i <= 200; ++i) big_netlist += "DIP14 = U" + std::to_string(i) + ";remark\n";
  Write("big.net", big_netlist);
  Write("big.alt", "the old ALT");

  const Result r = Run({"-o", "big.alt", "big.net"}, /*file_size_limit=*/1024);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tavrino-cli: Error write file: big.alt\n");
  EXPECT_EQ(Read("big.alt"), "the old ALT");
  EXPECT_EQ(Names(), (QStringList{"big.alt", "big.net", "board.mpf", "board.net", "full.mpf"}));
}

TEST_F(CliTest, HelpAndVersion) {
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tavrino-cli 2.8\n");

  const Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--map", "--alt", "--save-map", "--check", "--quiet", "NETLIST"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  cli_path = QString::fromUtf8(TAVRINO_CLI_PATH);
  return RUN_ALL_TESTS();
}
