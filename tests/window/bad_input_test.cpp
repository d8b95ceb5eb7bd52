// Hostile files and failing disks: whatever a chosen file holds, whatever happens to it after the
// dialog, and however the disk fails, a command ends with "Error open file", "Error write file"
// or a table, and the window takes the next command.
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/netlist/netlist_reader.h"
#include "fileio/file_io.h"
#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;
using tavrino::kRefDes;
using tavrino::kRemark;
using namespace std::string_literals;

const char kBoard[] =
    "PARTS\r\n"
    "DIP14 = U1;74HC00\r\n"
    "      U2;74HC04\r\n"
    "SO8 = U3;see: sheet 2\r\n"
    "\r\n"
    "NETS\r\n"
    "N1 = U1.1 U2.3\r\n";

const char kBoardMap[] =
    " U1=7400  :DIP14 \r\n"
    " U2=7404  :DIP14 \r\n"
    " U3=LM358  :SO8 \r\n";

bool HasNoBareLineFeed(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

// From here on every dialog answers `path`, after `before` has run: what happens to the disk
// while the dialog is up.
void AnswerEveryDialog(const QString& path, std::function<void()> before = {}) {
  ui::FileDialog::SetAnswererForTesting(
      [path, before](const ui::FileDialog&,
                     const ui::FileDialog::Request&) -> std::optional<QString> {
        if (before) before();
        return path;
      });
}

// The bytes of a file no one meant as a netlist: every byte value, in no order, without Ctrl-Z
// (which would end the text at once) unless asked for.
std::string BinaryBytes(size_t size, bool with_ctrl_z) {
  std::string bytes(size, '\0');
  uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
    if (!with_ctrl_z && byte == '\x1A') byte = '\x1B';
  }
  return bytes;
}

// Opens a good netlist, to see that the window goes on after what the test did to it.
void OpenBoardAndCheck(WindowFixture& w) {
  w.WriteFile("next.net", kBoard);
  AnswerEveryDialog(w.Path("next.net"));
  Click(w.window().open_net_button());
  QCOMPARE(w.window().grid()->RowCount(), 4);
  QCOMPARE(w.Cell(kRefDes, 3), std::string(" U3"));
  QCOMPARE(w.window().status_bar()->PanelText(0), QStringLiteral("Components : 3"));
}

// A small filesystem of its own, mounted in a mount namespace that only this thread sees, so
// that nothing of it reaches the machine, even when the test dies. Needs root (CAP_SYS_ADMIN).
class SmallDisk {
 public:
  SmallDisk(const QString& folder, int kilobytes) : folder_(folder) {
    if (!QDir().mkpath(folder)) return;
    if (unshare(CLONE_NEWNS) != 0) return;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    mounted_ = mount("tavrino-test", QFile::encodeName(folder).constData(), "tmpfs", 0,
                     options.constData()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount(QFile::encodeName(folder_).constData());
  }
  bool mounted() const { return mounted_; }

 private:
  QString folder_;
  bool mounted_ = false;
};

// A file size limit for this process, so that the kernel refuses further bytes (EFBIG) the way
// a full disk does. Undone when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
  }

 private:
  rlimit saved_{};
  void (*saved_handler_)(int) = nullptr;
};

}  // namespace

class BadInputTest : public QObject {
  Q_OBJECT

 private slots:
  void binaryFileOpensAsWhatItsLinesSay_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    const std::string binary = BinaryBytes(256 * 1024, false);
    QTest::newRow("no PARTS line") << Bytes(binary) << 0;
    QTest::newRow("PARTS line, then binary") << Bytes("PARTS\n" + binary) << 985;
    QTest::newRow("PARTS line, then binary with Ctrl-Z")
        << Bytes("PARTS\n" + BinaryBytes(256 * 1024, true)) << 1;
  }
  void binaryFileOpensAsWhatItsLinesSay() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kBoard);
    const std::vector<std::string> before = w.AllCells();
    const std::string netlist = bytes.toStdString();
    tavrino::ComponentTable expected;
    QCOMPARE(tavrino::ReadNetlist(netlist, expected), rows);

    w.OpenNetlist("binary.net", netlist);

    const QStringList messages =
        rows == 0 ? QStringList({"binary.net: no PARTS section"}) : QStringList();
    QCOMPARE(w.messages(), messages);
    if (rows == 0) {
      QCOMPARE(w.AllCells(), before);
      QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 3"));
    } else {
      QCOMPARE(f.grid()->RowCount(), rows + 1);
      QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : %1").arg(rows));
      QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :%1").arg(rows));
      for (int row = 1; row <= rows; ++row) {
        for (int col = 0; col < tavrino::kColumnCount; ++col) {
          QCOMPARE(Bytes(w.Cell(col, row)), Bytes(expected.Cell(col, row)));
        }
      }
    }
    f.grid()->viewport()->repaint();

    // Both saves write what they hold with CR LF line ends, and the map loads back.
    AnswerEveryDialog(w.Path("binary.alt"));
    Click(f.save_alt_button());
    AnswerEveryDialog(w.Path("binary.mpf"));
    Click(f.save_map_button());
    Click(f.load_map_button());
    // Lines that the binary bytes made unusable are listed in the revision report, not in a box.
    QCOMPARE(w.messages(), messages);
    QVERIFY(HasNoBareLineFeed(w.ReadFile("binary.alt")));
    QVERIFY(HasNoBareLineFeed(w.ReadFile("binary.mpf")));
  }

  void fiftyMegabyteLine_data() {
    QTest::addColumn<bool>("in_section");
    QTest::newRow("the whole file one line") << false;
    QTest::newRow("one component line of 50 MB") << true;
  }
  void fiftyMegabyteLine() {
    QFETCH(bool, in_section);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kBoard);
    const std::vector<std::string> before = w.AllCells();
    // The 50 MB exist once, in the netlist; the checks below look at them there, in the table
    // and in the file, without copies.
    const std::string head = in_section ? "PARTS\r\nSO8 = U1;" : "PARTS ";
    std::string netlist = head;
    netlist.append(50 * 1024 * 1024, 'r');
    const std::string_view remark = std::string_view(netlist).substr(head.size());

    w.OpenNetlist("long.net", netlist);

    QVERIFY(w.messages().isEmpty());
    if (!in_section) {
      QCOMPARE(w.AllCells(), before);
    } else {
      QCOMPARE(f.grid()->RowCount(), 2);
      QCOMPARE(w.Cell(kFootPrint, 1), std::string("SO8 "));
      QCOMPARE(w.Cell(kRefDes, 1), std::string(" U1"));
      QVERIFY(f.grid()->Cell(kRemark, 1) == remark);
      QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 1"));
      // The grid draws the row with its long cell in view.
      f.grid()->viewport()->repaint();

      w.AnswerNextDialog(w.Path("long.alt"));
      Click(f.save_alt_button());
      QVERIFY(w.messages().isEmpty());
      const std::string alt = w.ReadFile("long.alt");
      const std::string_view alt_head = "PARTS\r\n   =  U1;";
      QCOMPARE(alt.size(), alt_head.size() + remark.size() + 2);
      QVERIFY(alt.starts_with(alt_head) && alt.ends_with("\r\n"));
      QVERIFY(std::string_view(alt).substr(alt_head.size(), remark.size()) == remark);
    }
    OpenBoardAndCheck(w);
  }

  void nulBytesInCellsAreKeptAndWrittenBack() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("nul.net",
                  "PARTS\r\nDIP\0"
                  "14 = U\0"
                  "1;re\0mark\r\n      U\0"
                  "2\r\nNETS\r\nN\0"
                  "1 = U\0"
                  ".1\r\n"s);
    QCOMPARE(f.grid()->RowCount(), 3);
    QCOMPARE(Bytes(w.Cell(kFootPrint, 1)), Bytes("DIP\0"
                                                 "14 "s));
    QCOMPARE(Bytes(w.Cell(kRefDes, 1)), Bytes(" U\0"
                                              "1"s));
    QCOMPARE(Bytes(w.Cell(kRemark, 1)), Bytes("re\0mark"s));
    QCOMPARE(Bytes(w.Cell(kRefDes, 2)), Bytes(" U\0"
                                              "2"s));
    f.grid()->viewport()->repaint();

    // A part with a NUL comes in through a map, matched on cells with NULs.
    w.WriteFile("nul.mpf",
                " U\0"
                "1=P\0"
                "1  :DIP\0"
                "14 \r\n"s);
    w.AnswerNextDialog(w.Path("nul.mpf"));
    Click(f.load_map_button());
    QCOMPARE(Bytes(w.Cell(kPart, 1)), Bytes("P\0"
                                            "1"s));

    w.AnswerNextDialog(w.Path("nul.alt"));
    Click(f.save_alt_button());
    w.AnswerNextDialog(w.Path("saved.mpf"));
    Click(f.save_map_button());
    QVERIFY(w.messages().isEmpty());
    QCOMPARE(Bytes(w.ReadFile("nul.alt")), Bytes("PARTS\r\nP\0"
                                                 "1  =  U\0"
                                                 "1;re\0mark\r\n   =  U\0"
                                                 "2;  \r\n\r\nNETS\r\nN\0"
                                                 "1 = U\0"
                                                 ".1\r\n"s));
    QCOMPARE(Bytes(w.ReadFile("saved.mpf")), Bytes(" U\0"
                                                   "1=P\0"
                                                   "1  :DIP\0"
                                                   "14 \r\n U\0"
                                                   "2=   :DIP\0"
                                                   "14 \r\n"s));
  }

  // A missing netlist and a missing map are covered with the commands themselves; here the
  // cases that only hostile disks give.
  void fileThatCannotBeOpened_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("trouble");
    for (const char* command : {"Open NET", "Load MPF"}) {
      for (const char* trouble : {"a folder", "gone after the dialog"}) {
        QTest::addRow("%s, %s", command, trouble) << command << trouble;
      }
    }
    QTest::newRow("Save ALT, a folder") << "Save ALT"
                                        << "a folder";
    QTest::newRow("Save MPF, a folder") << "Save MPF"
                                        << "a folder";
  }
  void fileThatCannotBeOpened() {
    QFETCH(QString, command);
    QFETCH(QString, trouble);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    QPushButton* button = command == "Open NET"   ? f.open_net_button()
                          : command == "Load MPF" ? f.load_map_button()
                          : command == "Save ALT" ? f.save_alt_button()
                                                  : f.save_map_button();
    const QString chosen = w.Path("chosen");
    if (trouble == "a folder") {
      QVERIFY(QDir().mkdir(chosen));
    } else {
      w.WriteFile("chosen", command == "Open NET" ? kBoard : kBoardMap);
    }
    const std::vector<std::string> before = w.AllCells();
    const QStringList entries = w.Entries();

    if (trouble == "gone after the dialog") {
      AnswerEveryDialog(chosen, [chosen] { QFile::remove(chosen); });
    } else {
      AnswerEveryDialog(chosen);
    }
    Click(button);

    const char* reason = trouble == "a folder" ? "Is a directory" : "No such file or directory";
    QCOMPARE(w.messages(), QStringList({FileError("Error open file", chosen, reason)}));
    QCOMPARE(w.AllCells(), before);
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 3"));
    if (trouble == "a folder") {
      QCOMPARE(w.Entries(), entries);
      QVERIFY(w.Entries(chosen).isEmpty());
    } else {
      QVERIFY(!QFileInfo::exists(chosen));
    }
    OpenBoardAndCheck(w);
  }

  void mapFileThatIsReallyANetlistChangesNoPart() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    w.WriteFile("board.mpf", kBoardMap);
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.load_map_button());
    const std::vector<std::string> before = w.AllCells();
    QCOMPARE(w.Parts(), std::vector<std::string>({"7400", "7404", "LM358"}));

    // Its lines cannot be split, or name references that no component has.
    w.AnswerNextDialog(w.Path("board.net"));
    Click(f.load_map_button());

    QCOMPARE(w.messages(), QStringList{});
    QVERIFY(f.report_window()->isVisible());
    QVERIFY(f.ReportLines().contains(QStringLiteral("Unread: 6")));
    QVERIFY(f.ReportLines().contains(QStringLiteral("Gone: 1")));
    QCOMPARE(w.AllCells(), before);
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :0"));
    QCOMPARE(f.status_bar()->PanelText(2), QStringLiteral("New :0"));
    QCOMPARE(f.map_name_field()->text(), QStringLiteral("board"));
    w.AnswerNextDialog(w.Path("again.mpf"));
    Click(f.save_map_button());
    QCOMPARE(w.ReadFile("again.mpf"), std::string(kBoardMap));
  }

  void sectionsThatNeverEnd_data() {
    QTest::addColumn<QByteArray>("netlist");
    QTest::addColumn<QStringList>("refdes");
    QTest::addColumn<QByteArray>("alt");
    QTest::newRow("no NETS line, no last line feed")
        << QByteArray("PARTS\nDIP14 = U1\nSO8 = U2") << QStringList({" U1", " U2"})
        << QByteArray("PARTS\r\n   =  U1;  \r\n   =  U2;  \r\n");
    QTest::newRow("nothing but PARTS lines")
        << QByteArray("PARTS\nPARTS\r\nPARTS") << QStringList({"PARTS", "PARTS"})
        << QByteArray("PARTS\r\n   = PARTS;  \r\n   = PARTS;  \r\n");
  }
  void sectionsThatNeverEnd() {
    QFETCH(QByteArray, netlist);
    QFETCH(QStringList, refdes);
    QFETCH(QByteArray, alt);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("endless.net", netlist.toStdString());
    QCOMPARE(f.grid()->RowCount(), refdes.size() + 1);
    for (int row = 1; row <= refdes.size(); ++row) {
      QCOMPARE(QString::fromStdString(w.Cell(kRefDes, row)), refdes[row - 1]);
    }
    w.AnswerNextDialog(w.Path("endless.alt"));
    Click(f.save_alt_button());
    QVERIFY(w.messages().isEmpty());
    QCOMPARE(Bytes(w.ReadFile("endless.alt")), alt);
    OpenBoardAndCheck(w);
  }

  // A save onto a disk that fills up, or past the file size limit: "Error write file", the
  // file saved before stays byte for byte, and no temporary file is left beside it.
  void failingDiskKeepsThePreviousFile_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("disk");
    for (const char* command : {"Save ALT", "Save MPF"}) {
      for (const char* disk : {"full", "file size limit"}) {
        QTest::addRow("%s, %s", command, disk) << command << disk;
      }
    }
  }
  void failingDiskKeepsThePreviousFile() {
    QFETCH(QString, command);
    QFETCH(QString, disk);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    const bool alt = command == "Save ALT";
    QPushButton* save = alt ? f.save_alt_button() : f.save_map_button();
    const QString target = w.Path(alt ? "disk/board.alt" : "disk/board.mpf");
    std::unique_ptr<SmallDisk> small_disk;
    if (disk == "full") {
      small_disk = std::make_unique<SmallDisk>(w.Path("disk"), 64);
      if (!small_disk->mounted()) QSKIP("cannot mount a small filesystem here (needs root)");
    } else {
      QVERIFY(QDir().mkpath(w.Path("disk")));
    }

    w.OpenNetlist("board.net", kBoard);
    w.AnswerNextDialog(target);
    Click(save);
    QVERIFY(w.messages().isEmpty());
    const std::string saved = w.ReadFile(alt ? "disk/board.alt" : "disk/board.mpf");
    QVERIFY(saved.starts_with(alt ? "PARTS\r\n" : " U1=   :DIP14 \r\n"));

    // A netlist whose ALT and map are larger than the room left.
    std::string big = "PARTS\r\n";
    for (int i = 1; i <= 20000; ++i) big += "R0805 = R" + std::to_string(i) + ";10k\r\n";
    w.OpenNetlist("big.net", big);
    w.AnswerNextDialog(target);
    w.AnswerNextYesNo(true);  // the file of the board before: replaced only when the user agrees
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (disk == "file size limit") limit = std::make_unique<FileSizeLimit>(64 * 1024);
      Click(save);
    }

    const char* reason = disk == "full" ? "No space left on device" : "File too large";
    QCOMPARE(w.messages(), QStringList({FileError("Error write file", target, reason)}));
    QCOMPARE(Bytes(w.ReadFile(alt ? "disk/board.alt" : "disk/board.mpf")), Bytes(saved));
    QCOMPARE(w.Entries(w.Path("disk")), QStringList({alt ? "board.alt" : "board.mpf"}));

    // The window goes on: the same save elsewhere works.
    w.AnswerNextDialog(w.Path(alt ? "big.alt" : "big.mpf"));
    Click(save);
    QCOMPARE(w.messages().size(), 1);
    QVERIFY(w.ReadFile(alt ? "big.alt" : "big.mpf").size() > 64 * 1024);
  }
};

TAVRINO_TEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
