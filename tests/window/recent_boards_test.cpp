// The boards worked on last: the list that the file commands keep, the menu beside the netlist's
// name and its key, what a choice in it opens, entries that can no longer be opened, and the
// system's recently used documents.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/settings.h"
#include "ui/system_recent_documents.h"
#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;

const char kBoard[] = "PARTS\nSO8 = U1\nDIP14 = U2\nNETS\n";
const char kMap[] = " U1=LM358  :SO8 \r\n U2=7400  :DIP14 \r\n";
const char kOtherBoard[] = "PARTS\nR0805 = R1\nNETS\n";

QStringList RecentNetlists(MainWindowTestAccess& f) {
  QStringList netlists;
  for (const RecentBoard& board : f.settings().RecentBoards()) netlists.append(board.netlist);
  return netlists;
}

QStringList RecentMaps(MainWindowTestAccess& f) {
  QStringList maps;
  for (const RecentBoard& board : f.settings().RecentBoards()) maps.append(board.map);
  return maps;
}

// The menu, opened as the user opens it: a click on the arrow beside the netlist's name, or
// Ctrl+R wherever the focus is.
enum class Opener { kClick, kKey };

void OpenMenu(WindowFixture& w, Opener opener) {
  MainWindowTestAccess& f = w.window();
  if (opener == Opener::kClick) {
    QTest::mouseClick(f.recent_button(), Qt::LeftButton);
  } else {
    // Qt's offscreen platform does not give the window back its activation when an earlier
    // popup closes, as a desktop does.
    f.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.widget()));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+R")));
  }
  QTRY_COMPARE(QApplication::activePopupWidget(), f.recent_menu());
}

QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts.append(action->text());
  return texts;
}

// Chooses entry `number` (from 1) of the open menu by its key, and lets the board open.
void ChooseByNumber(QMenu* menu, int number) {
  QTest::keyClick(menu, static_cast<Qt::Key>(Qt::Key_0 + number));
  QTRY_VERIFY(!menu->isVisible());
  QCoreApplication::processEvents();
}

// Settings with the boards `netlists` (paths with forward slashes), each with its map when one
// follows it after a '|'.
QByteArray SettingsWithBoards(const QStringList& boards) {
  QByteArray settings = "[RecentBoards]\n";
  for (int i = 0; i < boards.size(); ++i) {
    const QStringList parts = boards[i].split(u'|');
    settings += QStringLiteral("%1\\Netlist=%2\n").arg(i + 1).arg(parts[0]).toUtf8();
    if (parts.size() > 1)
      settings += QStringLiteral("%1\\Map=%2\n").arg(i + 1).arg(parts[1]).toUtf8();
  }
  return settings;
}

QString Slashed(const QString& path) { return QDir::fromNativeSeparators(path); }

// What a bookmark file says of one document.
struct Bookmark {
  QString href;
  QString added;
  QString modified;
  QString visited;
  QString mime_type;
  QStringList applications;  // "NAME EXEC"

  bool operator==(const Bookmark&) const = default;
};

// The bookmarks of `xbel`, in order; nothing when it is no well-formed bookmark file.
std::optional<QList<Bookmark>> ReadBookmarks(const QByteArray& xbel) {
  const QString bookmark_ns =
      QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
  const QString mime_ns = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
  QXmlStreamReader reader(xbel);
  QList<Bookmark> bookmarks;
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement()) continue;
    const QXmlStreamAttributes attributes = reader.attributes();
    if (reader.name() == QLatin1String("bookmark") && reader.namespaceUri().isEmpty()) {
      bookmarks.append({attributes.value("href").toString(),
                        attributes.value("added").toString(),
                        attributes.value("modified").toString(),
                        attributes.value("visited").toString(),
                        {},
                        {}});
    } else if (reader.namespaceUri() == mime_ns && reader.name() == QLatin1String("mime-type")) {
      bookmarks.last().mime_type = attributes.value("type").toString();
    } else if (reader.namespaceUri() == bookmark_ns &&
               reader.name() == QLatin1String("application")) {
      bookmarks.last().applications.append(attributes.value("name").toString() + u' ' +
                                           attributes.value("exec").toString());
    }
  }
  if (reader.hasError()) return std::nullopt;
  return bookmarks;
}

// A bookmark file as GLib writes it, with a document of another program's.
const char kOthersBookmarks[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n"
    "  <bookmark href=\"file:///home/ann/notes.txt\" added=\"2024-03-01T09:00:00.000001Z\" "
    "modified=\"2024-03-01T09:00:00.000001Z\" visited=\"2024-03-01T09:00:00.000001Z\">\n"
    "    <info>\n"
    "      <metadata owner=\"http://freedesktop.org\">\n"
    "        <mime:mime-type type=\"text/plain\"/>\n"
    "        <bookmark:applications>\n"
    "          <bookmark:application name=\"gedit\" exec=\"&apos;gedit %u&apos;\" "
    "modified=\"2024-03-01T09:00:00.000001Z\" count=\"3\"/>\n"
    "        </bookmark:applications>\n"
    "      </metadata>\n"
    "    </info>\n"
    "  </bookmark>\n"
    "</xbel>";

const Bookmark kNotes{"file:///home/ann/notes.txt",
                      "2024-03-01T09:00:00.000001Z",
                      "2024-03-01T09:00:00.000001Z",
                      "2024-03-01T09:00:00.000001Z",
                      "text/plain",
                      {"gedit 'gedit %u'"}};

const ui::BookmarkApplication kApplication{"Tavrino", "'tavrino %u'"};
const QDateTime kNow(QDate(2025, 6, 2), QTime(14, 30, 5, 250), Qt::UTC);
const QString kNowText = QStringLiteral("2025-06-02T14:30:05.250Z");

}  // namespace

Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Bookmark)

class RecentBoardsTest : public QObject {
  Q_OBJECT

 private slots:
  // --- The list ---

  // Each netlist opened, from anywhere, goes to the top with the map last loaded or saved with
  // it; a file that opens no board does not; the next run finds the same list.
  void boardsOpenedAreListedLatestFirstWithTheirMaps() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.WriteFile("a.mpf", kMap);
    w.OpenNetlist("a.net", kBoard);
    w.AnswerNextDialog(w.Path("a.mpf"));
    Click(f.load_map_button());
    w.OpenNetlist("b.net", kOtherBoard);
    w.AnswerNextDialog(w.Path("b.mpf"));
    Click(f.save_map_button());
    w.WriteFile("c.net", kBoard);
    f.widget()->OpenStartFiles(w.Path("c.net"), {});
    // Neither a file without components nor one that is not there opens a board.
    w.OpenNetlist("notes.net", "no parts here\n");
    w.AnswerNextDialog(w.Path("gone.net"));
    Click(f.open_net_button());
    w.AnswerNextDialog(w.Path("a.net"));
    Click(f.open_net_button());

    const QStringList netlists{w.Path("a.net"), w.Path("c.net"), w.Path("b.net")};
    QCOMPARE(RecentNetlists(f), netlists);
    QCOMPARE(RecentMaps(f), QStringList({w.Path("a.mpf"), QString(), w.Path("b.mpf")}));
    QTRY_COMPARE(w.recent_documents(),
                 QStringList({w.Path("a.net"), w.Path("b.net"), w.Path("c.net"), w.Path("a.net")}));

    w.Reopen();
    QCOMPARE(RecentNetlists(f), netlists);
    QCOMPARE(RecentMaps(f), QStringList({w.Path("a.mpf"), QString(), w.Path("b.mpf")}));
    OpenMenu(w, Opener::kClick);
    const QString folder = w.Path("a.net").chopped(5);
    QCOMPARE(MenuTexts(f.recent_menu()),
             QStringList({"&1  a    " + folder, "&2  c    " + folder, "&3  b    " + folder}));
    QCOMPARE(f.recent_menu()->actions().first()->toolTip(),
             w.Path("a.net") + '\n' + w.Path("a.mpf"));
    f.recent_menu()->close();
  }

  // Load MPF on a netlist new to the list proposes the map last used with a netlist of its
  // folder, the earlier revision's, ahead of the one with its base name; a netlist with a map of
  // its own gets that; one of another folder gets neither.
  void loadMpfProposesTheMapOfTheEarlierRevision() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.WriteFile("board.mpf", kMap);
    w.WriteFile("board_rev2.mpf", kMap);
    w.OpenNetlist("board.net", kBoard);
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.load_map_button());
    w.OpenNetlist("other.net", kOtherBoard);
    w.OpenNetlist("board_rev2.net", kBoard);
    const auto proposed = [&] {
      w.CancelNextDialog();
      Click(f.load_map_button());
      return QDir::toNativeSeparators(w.last_dialog().initial_dir + w.last_dialog().file_name);
    };
    QCOMPARE(proposed(), w.Path("board.mpf"));

    w.Reopen();
    w.AnswerNextDialog(w.Path("board_rev2.net"));
    Click(f.open_net_button());
    QCOMPARE(proposed(), w.Path("board.mpf"));
    w.AnswerNextDialog(w.Path("board_rev2.mpf"));
    Click(f.load_map_button());
    w.OpenNetlist("other.net", kOtherBoard);
    w.AnswerNextDialog(w.Path("board_rev2.net"));
    Click(f.open_net_button());
    QCOMPARE(proposed(), w.Path("board_rev2.mpf"));

    QVERIFY(QDir(w.Path({})).mkdir(QStringLiteral("elsewhere")));
    w.OpenNetlist("elsewhere/board_rev3.net", kBoard);
    w.CancelNextDialog();
    Click(f.load_map_button());
    QCOMPARE(w.last_dialog().file_name, QString());
  }

  void listKeepsTheLatestEightBoards() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    QStringList latest;
    for (int i = 1; i <= 10; ++i) {
      const QString name = QStringLiteral("board%1.net").arg(i);
      w.OpenNetlist(name, kBoard);
      latest.prepend(w.Path(name));
    }
    QCOMPARE(RecentNetlists(f), latest.first(8));
  }

  // --- The menu ---

  // One click or one key shows the menu; a choice opens the netlist as Open NET does and merges
  // its map as Load MPF does, after storing the edit box and asking about unsaved part names.
  void choosingABoardOpensItsNetlistThenItsMap_data() {
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<bool>("from_edit_box");
    QTest::newRow("a click on the arrow") << Opener::kClick << false;
    QTest::newRow("Ctrl+R in the grid") << Opener::kKey << false;
    QTest::newRow("Ctrl+R in the edit box") << Opener::kKey << true;
  }
  void choosingABoardOpensItsNetlistThenItsMap() {
    QFETCH(Opener, opener);
    QFETCH(bool, from_edit_box);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    QCOMPARE(f.recent_button()->toolTip(), QStringLiteral("Recent boards (Ctrl+R)"));
    w.WriteFile("a.mpf", kMap);
    w.OpenNetlist("a.net", kBoard);
    w.AnswerNextDialog(w.Path("a.mpf"));
    Click(f.load_map_button());
    w.OpenNetlist("b.net", kOtherBoard);
    if (from_edit_box) {
      w.DoubleClickCell(kPart, 1);
      w.Type("10k");
    }
    const int dialogs = w.dialogs_shown();

    OpenMenu(w, opener);
    QCOMPARE(f.recent_menu()->activeAction(), f.recent_menu()->actions().first());
    QTest::keyClick(f.recent_menu(), Qt::Key_Down);
    if (from_edit_box) w.AnswerNextQuestion(ui::SaveAnswer::kDiscard);
    QTest::keyClick(f.recent_menu(), Qt::Key_Return);

    QTRY_COMPARE(f.board().NetlistPath(), w.Path("a.net"));
    QCOMPARE(f.board().MapPath(), w.Path("a.mpf"));
    QCOMPARE(w.Parts(), std::vector<std::string>({"LM358", "7400"}));
    QCOMPARE(f.net_name_field()->text(), QStringLiteral("a"));
    QCOMPARE(f.map_name_field()->text(), QStringLiteral("a"));
    QCOMPARE(w.questions().size(), from_edit_box ? 1 : 0);
    QCOMPARE(w.dialogs_shown(), dialogs);
    QCOMPARE(w.messages(), QStringList());
    QCOMPARE(RecentNetlists(f), QStringList({w.Path("a.net"), w.Path("b.net")}));
  }

  // Cancel keeps the board and its unsaved part names; Discard goes on.
  void unsavedPartNamesAreAskedAboutFirst() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("a.net", kBoard);
    w.OpenNetlist("b.net", kOtherBoard);
    w.DoubleClickCell(kPart, 1);
    w.Type("22k");
    w.Press(Qt::Key_Return);
    const std::vector<std::string> before = w.AllCells();

    OpenMenu(w, Opener::kKey);
    w.AnswerNextQuestion(ui::SaveAnswer::kCancel);
    ChooseByNumber(f.recent_menu(), 2);
    QCOMPARE(w.questions().size(), 1);
    QCOMPARE(w.AllCells(), before);
    QCOMPARE(f.board().NetlistPath(), w.Path("b.net"));

    OpenMenu(w, Opener::kKey);
    w.AnswerNextQuestion(ui::SaveAnswer::kDiscard);
    ChooseByNumber(f.recent_menu(), 2);
    QCOMPARE(w.questions().size(), 2);
    QCOMPARE(f.board().NetlistPath(), w.Path("a.net"));
  }

  // Open NET keeps its click: a dialog, whatever the list holds. With no boards yet the menu
  // says so, and its entry does nothing.
  void openNetStillAsksAndAnEmptyMenuSaysSo() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    OpenMenu(w, Opener::kClick);
    QCOMPARE(MenuTexts(f.recent_menu()), QStringList({"No boards opened yet"}));
    QVERIFY(!f.recent_menu()->actions().first()->isEnabled());
    QTest::keyClick(f.recent_menu(), Qt::Key_Return);
    QTest::keyClick(f.recent_menu(), Qt::Key_Escape);
    QTRY_VERIFY(!f.recent_menu()->isVisible());
    QVERIFY(!f.board().HasNetlist());

    w.OpenNetlist("a.net", kBoard);
    const int dialogs = w.dialogs_shown();
    w.CancelNextDialog();
    Click(f.open_net_button());
    QCOMPARE(w.dialogs_shown(), dialogs + 1);
    QCOMPARE(w.last_dialog().filter_index, 1);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
  }

  // --- Entries that can no longer be opened ---

  // A netlist that is gone or is no file says so and leaves the list, the open board as it was;
  // a map file that is gone or no file is forgotten, and the board opens without it.
  void entryThatCannotBeOpenedSaysSo_data() {
    QTest::addColumn<QString>("netlist");  // under the test's folder, or a full path
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("message");  // %1 the netlist, %2 the map
    QTest::addColumn<bool>("opens");
    QTest::newRow("netlist gone") << "gone.net"
                                  << ""
                                  << "%1\nno longer exists: it leaves the recent boards." << false;
    QTest::newRow("netlist now a folder")
        << "folder.net"
        << ""
        << "%1\nis not a file: it leaves the recent boards." << false;
    QTest::newRow("map gone") << "board.net"
                              << "gone.mpf"
                              << "%2\nno longer exists: the board is open without it." << true;
    QTest::newRow("map now a folder") << "board.net"
                                      << "folder.mpf"
                                      << "%2\nis not a file: the board is open without it." << true;
#ifndef _WIN32
    QTest::newRow("netlist a named pipe")
        << "pipe.net"
        << ""
        << "%1\nis not a file: it leaves the recent boards." << false;
    QTest::newRow("netlist a device") << "/dev/zero"
                                      << ""
                                      << "%1\nis not a file: it leaves the recent boards." << false;
    QTest::newRow("map a device") << "board.net"
                                  << "/dev/zero"
                                  << "%2\nis not a file: the board is open without it." << true;
#endif
  }
  void entryThatCannotBeOpenedSaysSo() {
    QFETCH(QString, netlist);
    QFETCH(QString, map);
    QFETCH(QString, message);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const auto path = [&dir](const QString& name) {
      return name.startsWith(u'/') ? name : QDir::toNativeSeparators(dir.filePath(name));
    };
    for (const char* name : {"board.net", "second.net"}) {
      QFile board(dir.filePath(name));
      QVERIFY(board.open(QIODevice::WriteOnly));
      board.write(kOtherBoard);
    }
    QVERIFY(QDir(dir.path()).mkdir("folder.net") && QDir(dir.path()).mkdir("folder.mpf"));
#ifndef _WIN32
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath("pipe.net")).constData(), 0600) == 0);
#endif
    QStringList boards{Slashed(path(netlist)) + (map.isEmpty() ? "" : "|" + Slashed(path(map))),
                       Slashed(dir.filePath("second.net"))};
    WindowFixture w(SettingsWithBoards(boards));
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("open.net", kBoard);
    const std::vector<std::string> before = w.AllCells();
    QCOMPARE(RecentNetlists(f).size(), 3);

    OpenMenu(w, Opener::kKey);
    ChooseByNumber(f.recent_menu(), 2);

    QCOMPARE(w.messages(),
             QStringList({message.replace("%1", path(netlist)).replace("%2", path(map))}));
    if (opens) {
      QCOMPARE(f.board().NetlistPath(), path(netlist));
      QCOMPARE(w.Cell(tavrino::kRefDes, 1), std::string(" R1"));
      QCOMPARE(RecentNetlists(f).first(), path(netlist));
      QCOMPARE(RecentMaps(f).first(), QString());
    } else {
      QCOMPARE(w.AllCells(), before);
      QCOMPARE(f.board().NetlistPath(), w.Path("open.net"));
      QCOMPARE(RecentNetlists(f), QStringList({w.Path("open.net"), path("second.net")}));
    }
    // The next run finds the list as this one left it.
    const QStringList netlists = RecentNetlists(f);
    w.Reopen();
    QCOMPARE(RecentNetlists(f), netlists);
  }

  // --- The system's recently used documents ---

  // The desktop's bookmark file gets the netlist; every other program's bookmark stays as it
  // was, and a file that cannot be read as one is left alone.
  void bookmarkFileGetsTheNetlist_data() {
    QTest::addColumn<QByteArray>("xbel");
    QTest::addColumn<QList<Bookmark>>("before");  // the file's own bookmarks, kept
    QTest::addColumn<bool>("readable");
    QTest::newRow("no file yet") << QByteArray() << QList<Bookmark>() << true;
    QTest::newRow("another program's documents")
        << QByteArray(kOthersBookmarks) << QList<Bookmark>({kNotes}) << true;
    QTest::newRow("damaged") << QByteArray(kOthersBookmarks).left(300) << QList<Bookmark>()
                             << false;
    QTest::newRow("no bookmark file")
        << QByteArray("<html><body>hello</body></html>") << QList<Bookmark>() << false;
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << QList<Bookmark>()
                            << false;
  }
  void bookmarkFileGetsTheNetlist() {
    QFETCH(QByteArray, xbel);
    QFETCH(QList<Bookmark>, before);
    QFETCH(bool, readable);
    const QString path = QStringLiteral("/home/ann/boards/my board.net");

    const std::optional<QByteArray> after =
        ui::WithRecentBookmark(xbel, path, "text/x-orcad-netlist", kApplication, kNow);

    QCOMPARE(after.has_value(), readable);
    if (!readable) return;
    const std::optional<QList<Bookmark>> bookmarks = ReadBookmarks(*after);
    QVERIFY2(bookmarks, after->constData());
    QList<Bookmark> expected = before;
    expected.append({"file:///home/ann/boards/my%20board.net",
                     kNowText,
                     kNowText,
                     kNowText,
                     "text/x-orcad-netlist",
                     {"Tavrino 'tavrino %u'"}});
    QCOMPARE(*bookmarks, expected);

    // Opened again: the same bookmark, its first time kept, now the latest.
    const QDateTime later = kNow.addDays(1);
    const std::optional<QByteArray> again =
        ui::WithRecentBookmark(*after, path, "text/x-orcad-netlist", kApplication, later);
    QVERIFY(again);
    const QString later_text = later.toString(Qt::ISODateWithMs);
    expected.last().modified = later_text;
    expected.last().visited = later_text;
    QCOMPARE(ReadBookmarks(*again), std::optional<QList<Bookmark>>(expected));
  }

#ifndef _WIN32
  // On Linux the list is recently-used.xbel in $XDG_DATA_HOME, replaced whole (no other program
  // ever reads half of it), or left alone when it is no file of bookmarks.
  void desktopListIsReplacedWholeOrLeftAlone() {
    QTemporaryDir data_home;
    const QByteArray outer_data_home = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_home.path()));
    ui::SetRecentDocumentSinkForTesting(nullptr);
    const QString xbel = data_home.filePath("recently-used.xbel");

    ui::AddToRecentDocuments("/home/ann/a.net", "text/x-orcad-netlist");
    ui::AddToRecentDocuments("/home/ann/b.net", "text/x-orcad-netlist");
    ui::AddToRecentDocuments("/home/ann/a.net", "text/x-orcad-netlist");
    QFile file(xbel);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<QList<Bookmark>> bookmarks = ReadBookmarks(file.readAll());
    file.close();
    QVERIFY(bookmarks);
    QCOMPARE(bookmarks->size(), 2);
    QCOMPARE(bookmarks->at(0).href, QStringLiteral("file:///home/ann/a.net"));
    QCOMPARE(QDir(data_home.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"recently-used.xbel"}));

    const QByteArray damaged = QByteArray(kOthersBookmarks).left(300);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    ui::AddToRecentDocuments("/home/ann/c.net", "text/x-orcad-netlist");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);

    ui::SetRecentDocumentSinkForTesting([](const QString&) {});
    qputenv("XDG_DATA_HOME", outer_data_home);
  }
#endif
};

TAVRINO_TEST_MAIN(RecentBoardsTest)
#include "recent_boards_test.moc"
