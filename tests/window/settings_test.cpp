// What the window remembers between runs: its size, place and maximised state, the column widths
// and the dialogs' folders; settings that make no sense, and stores that cannot be read or
// written, which never keep the window from opening; and tavrino --reset-settings.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include "app/settings.h"
#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;

const char kBoard[] = "PARTS\nSO8 = U1\nDIP14 = U2\nNETS\n";

// A user's folders: boards with two netlists and a map file, and a folder of part files.
class UserFolders {
 public:
  UserFolders() {
    QDir root(dir_.path());
    for (const char* folder : {"boards", "parts", "other"})
      root.mkpath(QString::fromLatin1(folder));
    for (const char* name : {"boards/a.net", "boards/b.net", "other/c.net"}) Write(name, kBoard);
    Write("boards/a.mpf", " U1=LM358  :SO8 \r\n");
    Write("parts/SO8W.prt", "");
  }

  // A path under the folders, as the dialogs give it.
  QString Path(const char* name) const {
    return QDir::toNativeSeparators(dir_.filePath(QString::fromLatin1(name)));
  }
  // A folder as the dialogs start in it: ending in its separator.
  QString Folder(const char* name) const { return Path(name) + QDir::separator(); }
  // `text` with $DIR standing for the folders, as a settings file spells paths.
  QByteArray Fill(QByteArray text) const {
    return text.replace("$DIR", QFile::encodeName(QDir::fromNativeSeparators(dir_.path())));
  }
  void Write(const char* name, const char* bytes) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write a test file");
    file.write(bytes);
  }

 private:
  QTemporaryDir dir_;
};

// What the window shows of its settings.
struct Remembered {
  QSize size;                      // an empty size: as large as the screen has room for
  std::optional<QPoint> position;  // of the window area; nothing: anywhere on the screen
  bool first_place = false;        // the frame where the first run puts it, instead
  bool maximized = false;
  QList<int> widths;
  const char* netlist_dir = "";  // folders under UserFolders, "" for none
  const char* part_dir = "";
  QStringList recent;  // the netlists of the recent boards, under UserFolders
};

// Bytes no one wrote as settings: a picture's header, NUL bytes, stray brackets and signs.
const char kGarbage[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe=[]\\\n=\n[\n";

#ifndef _WIN32
// Watches a named pipe that the window must never open: one that it opened would keep it waiting
// for ever, for a writer to come or a reader to take what it writes. Once the window has had far
// longer than it needs to open, this looks now and then for a window waiting on the pipe, lets it
// go on (as a writer that comes and goes, or a reader that takes everything), and remembers that
// it had to. A slow machine only makes it look later: it finds nothing unless the pipe is open.
class PipeWatch {
 public:
  explicit PipeWatch(const QString& path)
      : path_(QFile::encodeName(path)), thread_([this] { Watch(); }) {}
  ~PipeWatch() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    stop_.notify_all();
    thread_.join();
  }

  // Whether a window was found waiting on the pipe.
  bool FoundWaiting() const { return found_waiting_; }

 private:
  static constexpr std::chrono::seconds kGrace{3};
  static constexpr std::chrono::milliseconds kBetweenLooks{100};

  void Watch() {
    std::unique_lock lock(mutex_);
    if (stop_.wait_for(lock, kGrace, [this] { return stopped_; })) return;
    do {
      // Without waiting: this opens only when a reader has the pipe open.
      if (const int writer = open(path_.constData(), O_WRONLY | O_NONBLOCK); writer >= 0) {
        found_waiting_ = true;
        close(writer);  // the reader reads the end of the file
      }
      // A writer that came shows as bytes or as its end; what it writes is taken to that end.
      if (const int reader = open(path_.constData(), O_RDONLY | O_NONBLOCK); reader >= 0) {
        pollfd look{reader, POLLIN, 0};
        for (int waits = 0; waits < 50 && poll(&look, 1, waits == 0 ? 10 : 100) > 0; ++waits) {
          found_waiting_ = true;
          char bytes[4096];
          if (read(reader, bytes, sizeof bytes) == 0) break;
        }
        close(reader);
      }
    } while (!stop_.wait_for(lock, kBetweenLooks, [this] { return stopped_; }));
  }

  const QByteArray path_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopped_ = false;
  std::atomic<bool> found_waiting_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};
#endif

const Remembered kNothing{QSize(459, 468),        std::nullopt, true, false,
                          {41, 111, 71, 51, 181}, "",           "",   {}};

const char kGoodSettings[] =
    "[Window]\n"
    "Width=600\n"
    "Height=500\n"
    "X=100\n"
    "Y=40\n"
    "Maximized=false\n"
    "\n"
    "[Columns]\n"
    "No=30\n"
    "FootPrint=150\n"
    "Part=90\n"
    "RefDes=60\n"
    "Remark=200\n"
    "\n"
    "[Folders]\n"
    "Netlists=$DIR/boards\n"
    "PartFiles=$DIR/parts\n"
    "\n"
    "[RecentBoards]\n"
    "1\\Netlist=$DIR/boards/a.net\n"
    "1\\Map=$DIR/boards/a.mpf\n"
    "2\\Netlist=$DIR/boards/b.net\n"
    "size=2\n";

const Remembered kGood{
    QSize(600, 500),        QPoint(100, 40), false,   false,
    {30, 150, 90, 60, 200}, "boards",        "parts", {"boards/a.net", "boards/b.net"}};

// kGoodSettings with the line `line` replaced by `replacement` (several lines, or none).
QByteArray GoodSettingsWith(const char* line, const char* replacement) {
  QByteArray settings(kGoodSettings);
  const QByteArray whole_line = QByteArray(line) + '\n';
  if (!settings.contains(whole_line)) qFatal("no such line in the settings: %s", line);
  return settings.replace(whole_line, *replacement ? QByteArray(replacement) + '\n' : "");
}

// The checks that hold whatever the settings were: the window is shown, at least at its first
// size, on the screen with its title bar, with nothing to say, and takes a netlist. (Before the
// window is shown, its frame is only guessed: it may stand out by the frame's border.)
void CheckWindowWorks(WindowFixture& w) {
  MainWindowTestAccess& f = w.window();
  QWidget* window = f.widget();
  QVERIFY(window->isVisible());
  QVERIFY(window->width() >= 459 && window->height() >= 468);
  const QRect available = window->screen()->availableGeometry();
  const QRect frame = window->frameGeometry();
  QVERIFY2(available.contains(window->geometry()) && available.contains(frame.topLeft()),
           qPrintable(QStringLiteral("frame %1,%2 %3x%4 in %5x%6")
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(available.width())
                          .arg(available.height())));
  QCOMPARE(w.messages(), QStringList());
  w.OpenNetlist("board.net", kBoard);
  QCOMPARE(f.grid()->RowCount(), 3);
  QCOMPARE(w.Cell(tavrino::kRefDes, 2), std::string(" U2"));
}

QStringList RecentNetlists(MainWindowTestAccess& f) {
  QStringList netlists;
  for (const RecentBoard& board : f.settings().RecentBoards()) netlists.append(board.netlist);
  return netlists;
}

// The window's size and place; a maximised window's are those it goes back to. (Qt's offscreen
// platform does not keep them for a window shown maximised at once; the window's own record of
// them is what it gave the platform.)
struct NormalPlace {
  QSize size;
  QPoint position;
};

NormalPlace NormalPlaceOf(MainWindowTestAccess& f) {
  QWidget* window = f.widget();
  if (!window->isMaximized()) return {window->size(), window->geometry().topLeft()};
  const ui::WindowPlacement& placement = f.settings().Placement();
  return {placement.size.value_or(QSize()), placement.position.value_or(QPoint())};
}

void CheckRemembered(WindowFixture& w, const UserFolders& folders, const Remembered& expected) {
  MainWindowTestAccess& f = w.window();
  QWidget* window = f.widget();
  QCOMPARE(window->isMaximized(), expected.maximized);
  const NormalPlace place = NormalPlaceOf(f);
  if (expected.size.isEmpty()) {
    const QSize room = window->screen()->availableGeometry().size();
    QVERIFY2(place.size.width() > room.width() - 20 && place.size.height() > room.height() - 40,
             qPrintable(QStringLiteral("%1x%2").arg(place.size.width()).arg(place.size.height())));
  } else {
    QCOMPARE(place.size, expected.size);
  }
  if (expected.position) QCOMPARE(place.position, *expected.position);
  if (expected.first_place) QCOMPARE(window->pos(), QPoint(265, 60));
  QList<int> widths;
  for (int col = 0; col < f.grid()->ColCount(); ++col) widths.append(f.grid()->ColWidth(col));
  QCOMPARE(widths, expected.widths);
  const auto folder = [&folders](const char* name) {
    return *name ? folders.Folder(name) : QString();
  };
  QCOMPARE(f.board().WorkDir(), folder(expected.netlist_dir));
  QCOMPARE(f.board().PartDir(), folder(expected.part_dir));
  QStringList recent;
  for (const QString& netlist : expected.recent) {
    recent.append(netlist.startsWith(u'/') ? QDir::toNativeSeparators(netlist)
                                           : folders.Path(qPrintable(netlist)));
  }
  QCOMPARE(RecentNetlists(f), recent);
}

// A drag with the left button along the title row, from `from` to `to` (viewport points).
void DragTitleBorder(MainWindowTestAccess& f, QPoint from, QPoint to) {
  QWindow* window = f.widget()->windowHandle();
  auto at = [&](QPoint p) { return f.grid()->viewport()->mapTo(f.widget(), p); };
  QTest::mouseMove(window, at(from));
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(from));
  QTest::mouseMove(window, at((from + to) / 2));
  QTest::mouseMove(window, at(to));
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(to));
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

Q_DECLARE_METATYPE(Remembered)

class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // --- Kept between runs ---

  // Two days' work: the second run opens as the first closed, maximised or not.
  void windowOpensAsItWasLastClosed_data() {
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
  }
  void windowOpensAsItWasLastClosed() {
    QFETCH(bool, maximized);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    f.widget()->resize(620, 510);
    f.widget()->move(90, 30);
    QApplication::processEvents();
    const QPoint place_before = f.widget()->geometry().topLeft();
    const QRect title = f.grid()->CellRect(kFootPrint, 0);
    const QPoint border(title.right() - 1, title.center().y());
    DragTitleBorder(f, border, border + QPoint(40, 0));
    QCOMPARE(f.grid()->ColWidth(kFootPrint), 151);
    if (maximized) {
      f.widget()->showMaximized();
      QTRY_VERIFY(f.widget()->width() > 620);
    }

    w.Reopen();

    QCOMPARE(f.widget()->isMaximized(), maximized);
    if (maximized) QVERIFY(f.widget()->width() > 620);
    const NormalPlace place = NormalPlaceOf(f);
    QCOMPARE(place.size, QSize(620, 510));
    QCOMPARE(place.position, place_before);
    QCOMPARE(f.grid()->ColWidth(kFootPrint), 151);
    QCOMPARE(f.grid()->ColWidth(kPart), 71);
  }

  // The dialogs start where the last run's files were; a netlist opened in this run moves them,
  // as it always did, and a folder that is gone is no start.
  void dialogsStartInTheLastRunsFolders() {
    UserFolders folders;
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.AnswerNextDialog(folders.Path("boards/a.net"));
    Click(f.open_net_button());
    w.AnswerNextDialog(folders.Path("parts/SO8W.prt"));
    w.DoubleClickCell(kFootPrint, 1);
    QCOMPARE(w.Cell(kPart, 1), std::string("SO8W"));
    w.AnswerNextQuestion(ui::SaveAnswer::kDiscard);

    w.Reopen();
    w.CancelNextDialog();
    Click(f.open_net_button());
    QCOMPARE(w.last_dialog().initial_dir, folders.Folder("boards"));
    // A part-file pick needs a netlist: this run's, from another folder.
    f.widget()->OpenStartFiles(folders.Path("other/c.net"), {});
    w.CancelNextDialog();
    w.DoubleClickCell(kFootPrint, 1);
    QCOMPARE(w.last_dialog().filter_index, 3);
    QCOMPARE(w.last_dialog().initial_dir, folders.Folder("parts"));
    w.CancelNextDialog();
    Click(f.load_map_button());
    QCOMPARE(w.last_dialog().initial_dir, folders.Folder("other"));

    // The folder of the netlists goes; the next run starts where it would on the first day.
    QVERIFY(QDir(folders.Path("other")).removeRecursively());
    w.Reopen();
    w.CancelNextDialog();
    Click(f.open_net_button());
    QCOMPARE(w.last_dialog().initial_dir, QString());
    QCOMPARE(f.board().PartDir(), folders.Folder("parts"));
  }

  // --- Bad settings ---

  // Each value is taken on its own: one that makes no sense leaves its default, and every
  // other value stands.
  void badSettingsAreIgnoredPieceByPiece_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<Remembered>("remembered");

    QTest::newRow("as written") << QByteArray(kGoodSettings) << kGood;
    QTest::newRow("empty") << QByteArray("") << kNothing;
    QTest::newRow("garbage") << QByteArray(kGarbage, sizeof kGarbage - 1) << kNothing;
    QTest::newRow("from an older version, the size alone")
        << QByteArray("[Window]\nWidth=600\nHeight=500\n")
        << Remembered{QSize(600, 500), std::nullopt, false, false, kNothing.widths, "", "", {}};
    QTest::newRow("from a newer version: keys unknown, a size as Qt writes one")
        << GoodSettingsWith("Maximized=false",
                            "Maximized=false\nDpi=144\nSize=@Size(900 900)\n[Grid]\nZoom=2\n")
        << kGood;

    Remembered no_size = kGood;
    no_size.size = QSize(459, 468);
    QTest::newRow("width of 10^9") << GoodSettingsWith("Width=600", "Width=1000000000") << no_size;
    QTest::newRow("width 0") << GoodSettingsWith("Width=600", "Width=0") << no_size;
    QTest::newRow("height -5") << GoodSettingsWith("Height=500", "Height=-5") << no_size;
    QTest::newRow("height in words") << GoodSettingsWith("Height=500", "Height=tall") << no_size;
    QTest::newRow("size as Qt writes a QSize")
        << GoodSettingsWith("Width=600", "Width=@Size(600 500)") << no_size;
    QTest::newRow("smaller than the window's least")
        << GoodSettingsWith("Width=600", "Width=200").replace("Height=500", "Height=100")
        << no_size;
    Remembered screen_size = kGood;
    screen_size.size = QSize();
    screen_size.position.reset();
    QTest::newRow("larger than the screen")
        << GoodSettingsWith("Width=600", "Width=5000").replace("Height=500", "Height=4000")
        << screen_size;

    // At a size that fits the screen at the first place, which a place kept would move.
    const auto smaller_at = [](const char* place) {
      return GoodSettingsWith("X=100", place).replace("Width=600", "Width=500");
    };
    Remembered first_place = kGood;
    first_place.size = QSize(500, 500);
    first_place.position.reset();
    first_place.first_place = true;
    QTest::newRow("place on no screen")
        << smaller_at("X=5000").replace("Y=40", "Y=5000") << first_place;
    QTest::newRow("place beyond any coordinate") << smaller_at("X=-99999") << first_place;
    QTest::newRow("half a place") << smaller_at("") << first_place;
    Remembered inside = kGood;
    inside.position.reset();
    QTest::newRow("place partly off the screen") << GoodSettingsWith("X=100", "X=700") << inside;

    Remembered maximized = kGood;
    maximized.maximized = true;
    QTest::newRow("maximised") << GoodSettingsWith("Maximized=false", "Maximized=true")
                               << maximized;
    QTest::newRow("maximised: perhaps")
        << GoodSettingsWith("Maximized=false", "Maximized=perhaps") << kGood;

    const auto widths = [](QList<int> list) {
      Remembered remembered = kGood;
      remembered.widths = list;
      return remembered;
    };
    QTest::newRow("column of width 0")
        << GoodSettingsWith("FootPrint=150", "FootPrint=0") << widths({30, 111, 90, 60, 200});
    QTest::newRow("column of width -5")
        << GoodSettingsWith("Part=90", "Part=-5") << widths({30, 150, 71, 60, 200});
    QTest::newRow("column of width 10^9")
        << GoodSettingsWith("RefDes=60", "RefDes=1000000000") << widths({30, 150, 90, 51, 200});
    QTest::newRow("column wider than the screen")
        << GoodSettingsWith("Remark=200", "Remark=5000") << widths({30, 150, 90, 60, 181});
    QTest::newRow("column of width 1.5e2")
        << GoodSettingsWith("No=30", "No=1.5e2") << widths({41, 150, 90, 60, 200});
    QTest::newRow("column narrower than a drag makes one")
        << GoodSettingsWith("No=30", "No=11") << widths({41, 150, 90, 60, 200});

    Remembered no_netlist_dir = kGood;
    no_netlist_dir.netlist_dir = "";
    QTest::newRow("folder that no longer exists")
        << GoodSettingsWith("Netlists=$DIR/boards", "Netlists=$DIR/gone") << no_netlist_dir;
    QTest::newRow("folder that is a file")
        << GoodSettingsWith("Netlists=$DIR/boards", "Netlists=$DIR/boards/a.net") << no_netlist_dir;
    QTest::newRow("folder not given in full")
        << GoodSettingsWith("Netlists=$DIR/boards", "Netlists=boards") << no_netlist_dir;
    QTest::newRow("folder with a line break")
        << GoodSettingsWith("Netlists=$DIR/boards", "Netlists=\"$DIR/boards\\n\"")
        << no_netlist_dir;
    QTest::newRow("folder as a list")
        << GoodSettingsWith("Netlists=$DIR/boards", "Netlists=$DIR/boards, $DIR/parts")
        << no_netlist_dir;

    const auto recent = [](QStringList netlists) {
      Remembered remembered = kGood;
      remembered.recent = netlists;
      return remembered;
    };
    QTest::newRow("recent boards: a size of 10^9")
        << GoodSettingsWith("size=2", "size=1000000000") << kGood;
    QTest::newRow("recent boards: no size") << GoodSettingsWith("size=2", "") << kGood;
    QTest::newRow("recent board not given in full")
        << GoodSettingsWith("1\\Netlist=$DIR/boards/a.net", "1\\Netlist=a.net")
        << recent({"boards/b.net"});
    QTest::newRow("recent board twice")
        << GoodSettingsWith("2\\Netlist=$DIR/boards/b.net", "2\\Netlist=$DIR/boards/a.net")
        << recent({"boards/a.net"});
    // Such entries are not read at the start: choosing one says what they are.
#ifndef _WIN32
    QTest::newRow("recent board at a device")
        << GoodSettingsWith("2\\Netlist=$DIR/boards/b.net", "2\\Netlist=/dev/zero")
        << recent({"boards/a.net", "/dev/zero"});
#endif
    QTest::newRow("recent board of 2 GB")
        << GoodSettingsWith("2\\Netlist=$DIR/boards/b.net", "2\\Netlist=$DIR/boards/big.net")
        << recent({"boards/a.net", "boards/big.net"});
    QByteArray ten_boards = kGoodSettings;
    for (int i = 3; i <= 10; ++i) {
      ten_boards += QStringLiteral("%1\\Netlist=$DIR/other/%1.net\n").arg(i).toLatin1();
    }
    QTest::newRow("more boards than are kept")
        << ten_boards
        << recent({"boards/a.net", "boards/b.net", "other/3.net", "other/4.net", "other/5.net",
                   "other/6.net", "other/7.net", "other/8.net"});
  }
  void badSettingsAreIgnoredPieceByPiece() {
    QFETCH(QByteArray, settings);
    QFETCH(Remembered, remembered);
    UserFolders folders;
    QFile big(folders.Path("boards/big.net"));
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64{2} << 30));
    big.close();

    WindowFixture w(folders.Fill(settings));

    CheckRemembered(w, folders, remembered);
    CheckWindowWorks(w);
  }

  // A settings file that is no file, or far larger than any the window writes, is not read at
  // all, nor written: the window works from its defaults, and remembers for this run only.
  void storeThatCannotBeUsedCostsOnlyTheMemory_data() {
    QTest::addColumn<QString>("store");
    QTest::newRow("in a folder that is a file") << "in a folder that is a file";
    QTest::newRow("a folder") << "a folder";
    QTest::newRow("5 MB") << "5 MB";
#ifndef _WIN32
    QTest::newRow("a named pipe") << "a named pipe";
#endif
  }
  void storeThatCannotBeUsedCostsOnlyTheMemory() {
    QFETCH(QString, store);
    QTemporaryDir home;
    QString file = home.filePath("Tavrino.ini");
#ifndef _WIN32
    // A window that opens the named pipe waits on it: the watch turns that into a failure, and
    // outlives the window, which may write its settings as it closes.
    std::optional<PipeWatch> pipe_watch;
#endif
    if (store == "in a folder that is a file") {
      QFile(home.filePath("config")).open(QIODevice::WriteOnly);
      file = home.filePath("config/Tavrino.ini");
    } else if (store == "a folder") {
      QVERIFY(QDir(home.path()).mkdir("Tavrino.ini"));
    } else if (store == "5 MB") {
      QFile big(file);
      QVERIFY(big.open(QIODevice::WriteOnly));
      big.write(QByteArray(5 << 20, 'x').prepend(kGoodSettings));
#ifndef _WIN32
    } else if (store == "a named pipe") {
      QVERIFY(mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
      pipe_watch.emplace(file);
#endif
    }
    const QFileInfo before(file);
    UserFolders folders;
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    const auto waited_on_the_pipe = [&] {
#ifndef _WIN32
      return pipe_watch && pipe_watch->FoundWaiting();
#else
      return false;
#endif
    };

    w.Reopen(file);
    QVERIFY2(!waited_on_the_pipe(), "the window opened the named pipe and waited on it");
    QCOMPARE(f.widget()->size(), QSize(459, 468));
    CheckWindowWorks(w);
    // This run remembers what it saw.
    w.AnswerNextDialog(folders.Path("boards/a.net"));
    Click(f.open_net_button());
    QCOMPARE(RecentNetlists(f).first(), folders.Path("boards/a.net"));
    f.widget()->resize(600, 500);
    w.Reopen(file);
    QVERIFY2(!waited_on_the_pipe(), "the window opened the named pipe and waited on it");

    QCOMPARE(f.widget()->size(), QSize(459, 468));
    QCOMPARE(RecentNetlists(f), QStringList());
    QCOMPARE(w.messages(), QStringList());
    const QFileInfo after(file);
    QCOMPARE(after.exists(), before.exists());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
  }

  // A newer version's settings are left in the file as they were when this one saves its own.
  void settingsThisVersionDoesNotKnowAreKept() {
    UserFolders folders;
    WindowFixture w(GoodSettingsWith("[Columns]", "[Grid]\nZoom=2\n\n[Columns]\n"));
    w.window().widget()->resize(640, 500);
    w.Reopen();
    // Lines end as the system's text files do.
    const QByteArray saved = ReadAll(w.SettingsFile()).replace("\r\n", "\n");
    QVERIFY2(saved.contains("[Grid]\nZoom=2\n"), saved.constData());
    QVERIFY2(saved.contains("Width=640\n"), saved.constData());
  }

  // --- Leaving no trace ---

  // tavrino --reset-settings forgets everything, needs no display and starts no window.
  void resetSettingsForgetsEverything_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("forgotten");
    const QStringList reset{"--reset-settings"};
    QTest::newRow("the file named") << "named" << reset << 0 << "" << true;
    QTest::newRow("nothing to forget") << "none" << reset << 0 << "" << true;
    QTest::newRow("with a netlist") << "named" << QStringList{"--reset-settings", "a.net"} << 1
                                    << "Tavrino: --reset-settings takes no files\n"
                                    << false;
#ifndef _WIN32
    QTest::newRow("the user's settings") << "user's" << reset << 0 << "" << true;
    QTest::newRow("the user's, beside another file")
        << "user's, shared" << reset << 0 << "" << true;
#endif
  }
  void resetSettingsForgetsEverything() {
    QFETCH(QString, where);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(bool, forgotten);
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(QString::fromLatin1(display));
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
    QString file = home.filePath("settings.ini");
    if (where.startsWith("user's")) {
      environment.remove(QString::fromLatin1(Settings::kLocationVariable));
      file = home.filePath("config/Tavrino/Tavrino.conf");
    } else {
      environment.insert(QString::fromLatin1(Settings::kLocationVariable), file);
    }
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    if (where != "none") {
      QFile settings(file);
      QVERIFY(settings.open(QIODevice::WriteOnly));
      settings.write(kGoodSettings);
    }
    if (where == "user's, shared") QFile(folder + "/notes.txt").open(QIODevice::WriteOnly);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TAVRINO_WINDOW_PATH), arguments);
    QVERIFY(program.waitForFinished(30000));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), QString());
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), err);
    QCOMPARE(QFileInfo::exists(file), !forgotten);
    if (where == "user's") QVERIFY(!QFileInfo::exists(folder));
    if (where == "user's, shared") QVERIFY(QFileInfo::exists(folder + "/notes.txt"));
  }
};

TAVRINO_TEST_MAIN(SettingsTest)
#include "settings_test.moc"
