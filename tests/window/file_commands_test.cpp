// "Save ALT", "Save MPF" and "Load MPF": their dialogs, the files they write and read, and
// what they do when a file cannot be opened or written.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include "fileio/file_io.h"
#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;
using tavrino::kRefDes;

// Written by hand, with LF line ends: the ALT must still come out with CR LF.
const char kBoard[] =
    "PARTS\n"
    "DIP14 = U1;74HC00\n"
    "      U2;74HC04\n"
    "SO8 = U3\n"
    "\n"
    "NETS\n"
    "N1 = U1.1 U2.3\n"
    "N2 = U3.4\n";

// kBoard with the parts DIP14X, none and SO8X.
const char kBoardAlt[] =
    "PARTS\r\n"
    "DIP14X  =  U1;74HC00\r\n"
    "   =  U2;74HC04\r\n"
    "SO8X  =  U3;  \r\n"
    "\r\n"
    "NETS\r\n"
    "N1 = U1.1 U2.3\r\n"
    "N2 = U3.4\r\n";

const QString kEightBlanks = QStringLiteral("        ");

void SetParts(WindowFixture& w, const std::vector<std::string>& parts) {
  w.window().ChangeCells([&](tavrino::ComponentTable& table) {
    for (size_t i = 0; i < parts.size(); ++i)
      table.SetCell(kPart, static_cast<int>(i) + 1, parts[i]);
  });
}

#ifndef _WIN32
// Makes a file unwritable for whoever runs the test: permission bits for a user, the immutable
// attribute for root, whom permission bits do not stop. Undone when it goes.
class UnwritableFile {
 public:
  explicit UnwritableFile(const QString& path) : path_(path) {
    if (geteuid() != 0) {
      made_ = QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
      return;
    }
#ifdef __linux__
    made_ = SetImmutable(true);
#endif
  }
  ~UnwritableFile() {
    if (!made_) return;
#ifdef __linux__
    if (geteuid() == 0) {
      SetImmutable(false);
      return;
    }
#endif
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  bool made() const { return made_; }

 private:
#ifdef __linux__
  bool SetImmutable(bool on) {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }
#endif
  QString path_;
  bool made_ = false;
};
#endif

}  // namespace

class FileCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { tavrino::SetSaveFaultForTesting(false); }

  // --- Save ALT ---

  void saveAltNextToTheNetlist() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.v2.net", kBoard);
    SetParts(w, {"DIP14X", " ", "SO8X"});
    const QSignalSpy table_changes(&f.board(), &Board::CountsChanged);
    w.WriteFile("board.alt", "an older ALT, replaced once the user agrees\r\n");

    w.AnswerNextDialog(w.Path("board.alt"));
    w.AnswerNextYesNo(true);
    Click(f.save_alt_button());
    QCOMPARE(w.questions(), QStringList{"board.alt already exists. Replace it?"});

    QCOMPARE(w.last_dialog().kind, ui::FileDialog::Kind::kSave);
    QCOMPARE(w.last_dialog().filter_index, 1);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("board"));
    QCOMPARE(w.last_dialog().initial_dir, f.board().WorkDir());
    QCOMPARE(w.last_dialog().default_ext, QStringLiteral("alt"));
    QVERIFY(w.messages().isEmpty());
    QCOMPARE(Bytes(w.ReadFile("board.alt")), QByteArray(kBoardAlt));
    QCOMPARE(Bytes(w.ReadFile("board.v2.net")), QByteArray(kBoard));
    QCOMPARE(f.alt_name_field()->text(), QStringLiteral("board"));
    QCOMPARE(w.Entries(), QStringList({"board.alt", "board.v2.net"}));
    // The table stays as it was.
    QCOMPARE(w.Parts(), std::vector<std::string>({"DIP14X", " ", "SO8X"}));
    QCOMPARE(table_changes.count(), 0);
  }

  void saveAltIntoAnotherFolderReadsTheNetlistItOpened() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    SetParts(w, {"DIP14X", " ", "SO8X"});
    // A different netlist of the same name where the ALT goes, which is also the current folder.
    QVERIFY(QDir().mkpath(w.Path("out")));
    w.WriteFile("out/board.net", "PARTS\nXX = Q9\nNETS\nWRONG\n");
    const QString before = QDir::currentPath();
    QDir::setCurrent(w.Path("out"));

    w.AnswerNextDialog(w.Path("out/board.ALT.old"));
    Click(f.save_alt_button());
    QDir::setCurrent(before);

    QVERIFY(w.messages().isEmpty());
    QCOMPARE(Bytes(w.ReadFile("out/board.ALT.old")), QByteArray(kBoardAlt));
    QCOMPARE(f.alt_name_field()->text(), QStringLiteral("board"));
    QCOMPARE(f.board().WorkDir(), w.Path(QString()) + QDir::separator());
  }

  void saveAltRefusesToReplaceItsNetlist() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    QVERIFY(QDir().mkpath(w.Path("sub")));
    QStringList targets = {w.Path("board.net"), w.Path("sub/../board.net")};
    QStringList entries = {"board.net", "sub"};
#ifndef _WIN32
    // A symbolic link to it (on Windows QFile::link makes a shortcut, a file of its own).
    QVERIFY(QFile::link(w.Path("board.net"), w.Path("link.alt")));
    targets.append(w.Path("link.alt"));
    entries.insert(1, QStringLiteral("link.alt"));
#endif
    for (const QString& target : targets) {
      w.AnswerNextDialog(target);
      Click(f.save_alt_button());
    }
    QCOMPARE(w.messages().size(), targets.size());
    for (const QString& message : w.messages()) {
      QVERIFY2(message.contains(QLatin1String("netlist")), qPrintable(message));
      QVERIFY(message != QLatin1String("Error open file"));
    }
    QCOMPARE(Bytes(w.ReadFile("board.net")), QByteArray(kBoard));
#ifndef _WIN32
    QVERIFY(QFileInfo(w.Path("link.alt")).isSymLink());
#endif
    QCOMPARE(w.Entries(), entries);
  }

  // POSIX files: permission bits and the immutable attribute (Windows: file_io_test).
#ifndef _WIN32
  void saveAltReportsAFileItCannotOpen_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("named");  // the file the message names
    QTest::addColumn<QString>("reason");
    // Root is stopped by the immutable attribute, a user by the permission bits.
    const char* read_only = geteuid() == 0 ? "Operation not permitted" : "Permission denied";
    QTest::newRow("folder of the ALT missing") << "nowhere/board.alt"
                                               << ""
                                               << "nowhere/board.alt"
                                               << "No such file or directory";
    QTest::newRow("ALT file read-only") << "board.alt"
                                        << "read-only"
                                        << "board.alt" << read_only;
    QTest::newRow("netlist gone since it was opened") << "board.alt"
                                                      << "netlist gone"
                                                      << "board.net"
                                                      << "No such file or directory";
  }
  void saveAltReportsAFileItCannotOpen() {
    QFETCH(QString, target);
    QFETCH(QString, trouble);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    const std::string old_alt = "PARTS\r\nOLD  =  U1;\r\n";
    std::unique_ptr<UnwritableFile> unwritable;
    if (trouble == "read-only") {
      w.WriteFile(target, old_alt);
      unwritable = std::make_unique<UnwritableFile>(w.Path(target));
      if (!unwritable->made()) QSKIP("cannot make a file unwritable for this user here");
    }
    if (trouble == "netlist gone") QVERIFY(QFile::remove(w.Path("board.net")));
    const QStringList entries = w.Entries();

    w.AnswerNextDialog(w.Path(target));
    w.AnswerNextYesNo(true);
    Click(f.save_alt_button());

    QCOMPARE(w.messages(),
             QStringList({FileError("Error open file", w.Path(named), qPrintable(reason))}));
    QCOMPARE(Bytes(w.ReadFile(target)),
             Bytes(trouble == "read-only" ? old_alt : std::string("<missing>")));
    QCOMPARE(w.Entries(), entries);
    // A name shows only once a save went through.
    QCOMPARE(f.alt_name_field()->text(), kEightBlanks);
  }

#endif

  // The designer regenerated the netlist after Open NET: an ALT of the old rows with the new
  // nets would name components that its PARTS section does not list.
  void saveAltRefusesANetlistChangedOnDisk_data() {
    QTest::addColumn<QByteArray>("on_disk");
    QTest::addColumn<bool>("written");
    QTest::newRow("regenerated with another component")
        << QByteArray(kBoard).replace("N2 = U3.4", "N2 = U3.4 U4.1") << false;
    QTest::newRow("one pin changed, the length kept")
        << QByteArray(kBoard).replace("N2 = U3.4", "N2 = U3.5") << false;
    QTest::newRow("line ends changed to CR LF")
        << QByteArray(kBoard).replace("\n", "\r\n") << false;
    QTest::newRow("emptied") << QByteArray() << false;
    QTest::newRow("the same bytes written again") << QByteArray(kBoard) << true;
  }
  void saveAltRefusesANetlistChangedOnDisk() {
    QFETCH(QByteArray, on_disk);
    QFETCH(bool, written);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    SetParts(w, {"DIP14X", " ", "SO8X"});
    const std::string old_alt = "an ALT saved before\r\n";
    w.WriteFile("board.alt", old_alt);
    w.WriteFile("board.net", on_disk.toStdString());

    // Asked once, by the save that goes ahead: a changed netlist is refused before the question.
    w.AnswerNextYesNo(true);
    w.AnswerNextDialog(w.Path("board.alt"));
    Click(f.save_alt_button());

    if (written) {
      QVERIFY(w.messages().isEmpty());
      QCOMPARE(Bytes(w.ReadFile("board.alt")), QByteArray(kBoardAlt));
      QCOMPARE(f.alt_name_field()->text(), QStringLiteral("board"));
      return;
    }
    QCOMPARE(w.messages(), QStringList({"The netlist has changed since it was opened. Open it "
                                        "again, then save the ALT file."}));
    QCOMPARE(Bytes(w.ReadFile("board.alt")), Bytes(old_alt));
    QCOMPARE(w.Entries(), QStringList({"board.alt", "board.net"}));
    QCOMPARE(f.alt_name_field()->text(), kEightBlanks);

    // Opened again, the netlist is the one the ALT copies (an empty one says it has no PARTS).
    w.AnswerNextDialog(w.Path("board.net"));
    Click(f.open_net_button());
    w.AnswerNextDialog(w.Path("board.alt"));
    Click(f.save_alt_button());
    QCOMPARE(w.messages().size(), on_disk.isEmpty() ? 2 : 1);
    QVERIFY(w.ReadFile("board.alt") != old_alt);
    QCOMPARE(f.alt_name_field()->text(), QStringLiteral("board"));
  }

#ifndef _WIN32
  // A save onto a FIFO or a device writes into it and leaves it what it was: a script that
  // reads the pipe gets the bytes, and /dev/null stays a device.
  void saveOntoAFifoOrADeviceWritesIntoIt_data() {
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("fifo");
    for (bool alt : {true, false}) {
      for (bool fifo : {true, false}) {
        QTest::addRow("%s onto a %s", alt ? "Save ALT" : "Save MPF", fifo ? "FIFO" : "device")
            << alt << fifo;
      }
    }
  }
  void saveOntoAFifoOrADeviceWritesIntoIt() {
    QFETCH(bool, alt);
    QFETCH(bool, fifo);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    SetParts(w, {"DIP14X", " ", "SO8X"});
    const QString target = w.Path("sink.out");
    const QByteArray target_name = QFile::encodeName(target);
    int reader = -1;
    if (fifo) {
      QCOMPARE(::mkfifo(target_name.constData(), 0600), 0);
      // Open before the save, so that the save's open for writing does not wait for a reader.
      reader = ::open(target_name.constData(), O_RDONLY | O_NONBLOCK);
      QVERIFY(reader >= 0);
    } else if (::mknod(target_name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
      QSKIP("making a device node needs root");
    }

    w.AnswerNextDialog(target);
    Click(alt ? f.save_alt_button() : f.save_map_button());

    QVERIFY(w.messages().isEmpty());
    struct stat after {};
    QCOMPARE(::lstat(target_name.constData(), &after), 0);
    if (fifo) {
      QVERIFY(S_ISFIFO(after.st_mode));
      char buffer[4096];
      const ssize_t got = ::read(reader, buffer, sizeof buffer);
      ::close(reader);
      const QByteArray expected =
          alt ? QByteArray(kBoardAlt)
              : QByteArray(" U1=DIP14X  :DIP14 \r\n U2=   :DIP14 \r\n U3=SO8X  :SO8 \r\n");
      QCOMPARE(QByteArray(buffer, got > 0 ? int(got) : 0), expected);
    } else {
      QVERIFY(S_ISCHR(after.st_mode));
      QCOMPARE(after.st_rdev, makedev(1, 3));
    }
    QCOMPARE(w.Entries(), QStringList({"board.net", "sink.out"}));
    QCOMPARE((alt ? f.alt_name_field() : f.map_name_field())->text(), QStringLiteral("sink"));
  }
#endif

  void saveAltWriteFailureKeepsTheOldAlt() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    SetParts(w, {"DIP14X", " ", "SO8X"});
    const std::string old_alt = "PARTS\r\nOLD  =  U1;\r\n\r\nNETS\r\n";
    w.WriteFile("board.alt", old_alt);
    const QStringList entries = w.Entries();

    tavrino::SetSaveFaultForTesting(true);
    w.AnswerNextDialog(w.Path("board.alt"));
    w.AnswerNextYesNo(true);
    Click(f.save_alt_button());

    QCOMPARE(w.messages(), QStringList({FileError("Error write file", w.Path("board.alt"),
                                                  "No space left on device")}));
    QCOMPARE(Bytes(w.ReadFile("board.alt")), Bytes(old_alt));
    QCOMPARE(w.Entries(), entries);
    QCOMPARE(f.alt_name_field()->text(), kEightBlanks);

    // Once the disk has room again the same save goes through.
    w.AnswerNextDialog(w.Path("board.alt"));
    w.AnswerNextYesNo(true);
    Click(f.save_alt_button());
    QCOMPARE(w.messages().size(), 1);
    QCOMPARE(Bytes(w.ReadFile("board.alt")), QByteArray(kBoardAlt));
    QCOMPARE(f.alt_name_field()->text(), QStringLiteral("board"));
  }

  // --- Save MPF and Load MPF ---

  void mapRoundTripGivesEveryPartBack() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    const std::string netlist =
        "PARTS\n"
        "DIP14 = U1;a\n"
        "SO8 = U2\n"
        "SO8 = U3\n"
        "R0805 = R1\n"
        "R0805 = R2\n"
        "NETS\n";
    w.OpenNetlist("board.net", netlist);
    const QString work_dir = f.board().WorkDir();
    const std::vector<std::string> parts = {"7400", "A:B", " ", "NEW", ":X=1"};
    SetParts(w, parts);
    QVERIFY(QDir().mkpath(w.Path("maps")));

    w.AnswerNextDialog(w.Path("maps/board.mpf"));
    Click(f.save_map_button());
    QCOMPARE(w.last_dialog().kind, ui::FileDialog::Kind::kSave);
    QCOMPARE(w.last_dialog().filter_index, 2);
    QCOMPARE(w.last_dialog().file_name, QStringLiteral("board"));
    QCOMPARE(w.last_dialog().initial_dir, work_dir);
    QCOMPARE(w.last_dialog().default_ext, QStringLiteral("mpf"));
    const std::string map = w.ReadFile("maps/board.mpf");
    QCOMPARE(Bytes(map), QByteArray(" U1=7400  :DIP14 \r\n"
                                    " U2=A:B  :SO8 \r\n"
                                    " U3=   :SO8 \r\n"
                                    " R1=NEW  :R0805 \r\n"
                                    " R2=:X=1  :R0805 \r\n"));
    QCOMPARE(f.map_name_field()->text(), QStringLiteral("board"));
    QCOMPARE(f.board().WorkDir(), work_dir);

    // Into a fresh table of the same netlist, twice over: the parts come back as they were.
    for (int round = 0; round < 2; ++round) {
      w.OpenNetlist("board.net", netlist);
      w.AnswerNextDialog(w.Path("maps/board.mpf"));
      Click(f.load_map_button());
      QCOMPARE(w.Parts(), parts);
      w.AnswerNextDialog(w.Path("maps/board.mpf"));
      Click(f.save_map_button());
      QCOMPARE(Bytes(w.ReadFile("maps/board.mpf")), Bytes(map));
    }
    QVERIFY(w.messages().isEmpty());
  }

  void loadMpfMergesAndRecounts() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    QCOMPARE(f.find_new_button()->text(), QStringLiteral("Find New"));
    QVERIFY(QDir().mkpath(w.Path("older rev")));
    // U1 keeps its part, U2's footprint changed, U3 is not in the map.
    w.WriteFile("older rev/board.v1.mpf", " U1=7400  :DIP14 \r\n U2=7404  :SO14 \r\n");

    w.AnswerNextDialog(w.Path("older rev/board.v1.mpf"));
    Click(f.load_map_button());

    QCOMPARE(w.last_dialog().kind, ui::FileDialog::Kind::kOpen);
    QCOMPARE(w.last_dialog().filter_index, 2);
    QCOMPARE(w.last_dialog().file_name, QString());  // no board.mpf beside the netlist
    QCOMPARE(w.last_dialog().initial_dir, w.Path(QString()) + QDir::separator());
    QVERIFY(w.messages().isEmpty());
    QCOMPARE(w.Parts(), std::vector<std::string>({"7400", "NEW", " "}));
    QCOMPARE(f.board().WorkDir(), w.Path("older rev") + QDir::separator());
    QCOMPARE(f.map_name_field()->text(), QStringLiteral("board"));
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :1"));
    QCOMPARE(f.status_bar()->PanelText(2), QStringLiteral("New :1"));
    QVERIFY(f.find_no_part_button()->isVisible());
    QCOMPARE(f.find_no_part_button()->text(), QStringLiteral("Find NoParts"));
    QVERIFY(f.find_new_button()->isVisible());
    QCOMPARE(f.find_new_button()->text(), QStringLiteral("Find New"));
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 3"));

    // A map that settles every row hides both buttons; a name without "." shows no base name.
    w.WriteFile("older rev/final", " U1=7400  :DIP14 \n U2=7404  :DIP14 \n U3=LM358  :SO8 ");
    w.AnswerNextDialog(w.Path("older rev/final"));
    Click(f.load_map_button());
    QCOMPARE(w.last_dialog().initial_dir, w.Path("older rev") + QDir::separator());
    QCOMPARE(w.Parts(), std::vector<std::string>({"7400", "7404", "LM358"}));
    QCOMPARE(f.map_name_field()->text(), QString());
    QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :0"));
    QCOMPARE(f.status_bar()->PanelText(2), QStringLiteral("New :0"));
    QVERIFY(f.find_no_part_button()->isHidden());
    QCOMPARE(f.find_no_part_button()->text(), QStringLiteral("Find NoPart"));
    QVERIFY(f.find_new_button()->isHidden());
  }

  // Maps from Windows editors: one saved as UTF-8 with a byte-order mark merges every line, the
  // first one too; one saved as UTF-16 is refused as a whole and changes no part.
  void loadMpfOfAMapFromAWindowsEditor_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("merged");
    const QString map =
        QStringLiteral(" U1=7400  :DIP14 \r\n U2=7404  :DIP14 \r\n U3=LM358  :SO8 \r\n");
    QTest::newRow("UTF-8 with byte-order mark") << "\xEF\xBB\xBF" + map.toLatin1() << true;
    QTest::newRow("UTF-16 little-endian")
        << SavedAsUtf16(map, QStringConverter::Utf16LE, true) << false;
    QTest::newRow("UTF-16 big-endian")
        << SavedAsUtf16(map, QStringConverter::Utf16BE, true) << false;
    QTest::newRow("UTF-16 big-endian without byte-order mark")
        << SavedAsUtf16(map, QStringConverter::Utf16BE, false) << false;
  }
  void loadMpfOfAMapFromAWindowsEditor() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, merged);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    w.WriteFile("windows.mpf", bytes.toStdString());

    w.AnswerNextDialog(w.Path("windows.mpf"));
    Click(f.load_map_button());

    if (merged) {
      QVERIFY(w.messages().isEmpty());
      QCOMPARE(w.Parts(), std::vector<std::string>({"7400", "7404", "LM358"}));
      QCOMPARE(f.map_name_field()->text(), QStringLiteral("windows"));
      QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :0"));
    } else {
      QCOMPARE(w.messages(), QStringList({Utf16Refusal(w.Path("windows.mpf"))}));
      QCOMPARE(w.Parts(), std::vector<std::string>({" ", " ", " "}));
      QCOMPARE(f.map_name_field()->text(), kEightBlanks);
      QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :3"));
      QCOMPARE(f.part_history()->count(), 0);
    }
    // Save MPF writes every part the table holds, without a byte-order mark.
    w.AnswerNextDialog(w.Path("saved.mpf"));
    Click(f.save_map_button());
    QCOMPARE(Bytes(w.ReadFile("saved.mpf")),
             merged ? QByteArray(" U1=7400  :DIP14 \r\n U2=7404  :DIP14 \r\n U3=LM358  :SO8 \r\n")
                    : QByteArray(" U1=   :DIP14 \r\n U2=   :DIP14 \r\n U3=   :SO8 \r\n"));
  }

  void mapFilesThatCannotBeOpenedOrWritten() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    SetParts(w, {"7400", "7404", "LM358"});
    const QSignalSpy table_changes(&f.board(), &Board::CountsChanged);
    const std::string old_map = " U1=OLD  :DIP14 \r\n";
    w.WriteFile("board.mpf", old_map);

    // Load MPF of a file that is not there: table, counts and name field stay, the folder moves.
    w.AnswerNextDialog(w.Path("gone/missing.mpf"));
    Click(f.load_map_button());
    QCOMPARE(w.messages(), QStringList({FileError("Error open file", w.Path("gone/missing.mpf"),
                                                  "No such file or directory")}));
    QCOMPARE(w.Parts(), std::vector<std::string>({"7400", "7404", "LM358"}));
    QCOMPARE(table_changes.count(), 0);
    QCOMPARE(f.map_name_field()->text(), kEightBlanks);
    QCOMPARE(f.board().WorkDir(), w.Path("gone") + QDir::separator());

    // Save MPF into a folder that is not there.
    w.AnswerNextDialog(w.Path("gone/board.mpf"));
    Click(f.save_map_button());
    QCOMPARE(w.messages().size(), 2);
    QCOMPARE(w.messages().last(),
             FileError("Error open file", w.Path("gone/board.mpf"), "No such file or directory"));
    QVERIFY(!QFileInfo::exists(w.Path("gone")));
    QCOMPARE(f.map_name_field()->text(), kEightBlanks);

    // Save MPF that fails half way: the old map stays as it was, no temporary file is left.
    const QStringList entries = w.Entries();
    tavrino::SetSaveFaultForTesting(true);
    w.AnswerNextDialog(w.Path("board.mpf"));
    w.AnswerNextYesNo(true);
    Click(f.save_map_button());
    QCOMPARE(w.messages().size(), 3);
    QCOMPARE(w.messages().last(),
             FileError("Error write file", w.Path("board.mpf"), "No space left on device"));
    QCOMPARE(Bytes(w.ReadFile("board.mpf")), Bytes(old_map));
    QCOMPARE(w.Entries(), entries);
    QCOMPARE(f.map_name_field()->text(), kEightBlanks);
  }

  // A command that fails names the file and the reason under its first line, and leaves the
  // name field with the name of the last file its command did handle.
  void aFailedCommandKeepsItsNameField_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Open NET") << "Open NET"
                              << "Error open file"
                              << "No such file or directory";
    QTest::newRow("Load MPF") << "Load MPF"
                              << "Error open file"
                              << "No such file or directory";
    QTest::newRow("Save MPF") << "Save MPF"
                              << "Error open file"
                              << "No such file or directory";
    QTest::newRow("Save ALT") << "Save ALT"
                              << "Error open file"
                              << "No such file or directory";
    QTest::newRow("Save MPF, disk full") << "Save MPF"
                                         << "Error write file"
                                         << "No space left on device";
  }
  void aFailedCommandKeepsItsNameField() {
    QFETCH(QString, command);
    QFETCH(QString, headline);
    QFETCH(QString, reason);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("first.net", kBoard);
    w.WriteFile("first.mpf", " U1=7400  :DIP14 \r\n");
    QPushButton* button = command == "Open NET"   ? f.open_net_button()
                          : command == "Load MPF" ? f.load_map_button()
                          : command == "Save MPF" ? f.save_map_button()
                                                  : f.save_alt_button();
    QLabel* field = command == "Open NET"   ? f.net_name_field()
                    : command == "Save ALT" ? f.alt_name_field()
                                            : f.map_name_field();
    const QString extension = command == "Open NET"   ? ".net"
                              : command == "Save ALT" ? ".alt"
                                                      : ".mpf";
    w.AnswerNextDialog(w.Path("first" + extension));
    w.AnswerNextYesNo(true);  // first.mpf is there already
    Click(button);
    QVERIFY(w.messages().isEmpty());
    QCOMPARE(field->text(), QStringLiteral("first"));

    const bool disk_full = headline == "Error write file";
    const QString failing = w.Path(disk_full ? "second.mpf" : "gone/second" + extension);
    tavrino::SetSaveFaultForTesting(disk_full);
    w.AnswerNextDialog(failing);
    Click(button);

    QCOMPARE(w.messages(),
             QStringList({FileError(qPrintable(headline), failing, qPrintable(reason))}));
    QCOMPARE(field->text(), QStringLiteral("first"));
  }

  // --- All three dialogs ---

  void cancelledDialogsChangeNothing() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    const QString work_dir = f.board().WorkDir();
    const QStringList entries = w.Entries();
    const std::vector<std::string> parts = w.Parts();
    // Save MPF first, so that Save ALT has to put its own extension back.
    // A save proposes the netlist's base name; Load MPF the name of a map file that is there,
    // and there is none yet.
    const struct {
      QPushButton* button;
      ui::FileDialog::Kind kind;
      int filter_index;
      const char* default_ext;
      const char* file_name;
    } commands[] = {
        {f.save_map_button(), ui::FileDialog::Kind::kSave, 2, "mpf", "board"},
        {f.save_alt_button(), ui::FileDialog::Kind::kSave, 1, "alt", "board"},
        {f.load_map_button(), ui::FileDialog::Kind::kOpen, 2, "mpf", ""},
        {f.save_map_button(), ui::FileDialog::Kind::kSave, 2, "mpf", "board"},
        {f.save_alt_button(), ui::FileDialog::Kind::kSave, 1, "alt", "board"},
    };
    int shown = w.dialogs_shown();
    for (const auto& c : commands) {
      w.CancelNextDialog();
      Click(c.button);
      QCOMPARE(w.dialogs_shown(), ++shown);
      QCOMPARE(w.last_dialog().kind, c.kind);
      QCOMPARE(w.last_dialog().filter_index, c.filter_index);
      QCOMPARE(w.last_dialog().default_ext, QString::fromLatin1(c.default_ext));
      QCOMPARE(w.last_dialog().file_name, QString::fromLatin1(c.file_name));
      QCOMPARE(w.last_dialog().initial_dir, work_dir);
    }
    QVERIFY(w.messages().isEmpty());
    QCOMPARE(w.Entries(), entries);
    QCOMPARE(w.Parts(), parts);
    QCOMPARE(f.board().WorkDir(), work_dir);
    QCOMPARE(f.alt_name_field()->text(), kEightBlanks);
    QCOMPARE(f.map_name_field()->text(), kEightBlanks);
  }
};

TAVRINO_TEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
