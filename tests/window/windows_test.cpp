// What the window does differently on Windows: an 8-bit netlist is shown and typed in the
// system's ANSI code page, the reference jump upper-cases as the locale does, and paths are
// shown as Windows writes them. CTest runs this program once per code page (under Wine the
// locale chooses it); each row of a table runs under the code page it names.
#include <windows.h>

#include <QTest>
#include <string>

#include "app/start_up.h"
#include "window_test_support.h"

namespace {

using tavrino::kPart;
using tavrino::kRefDes;
using tavrino::kRemark;

// Three components; R1's remark is `remark` and U2's reference `u2`, both given as bytes.
std::string NetlistWithRemark(const std::string& remark, const std::string& u2 = " U2") {
  return "PARTS\r\n"
         "R0805 = R1;" +
         remark +
         "\r\n"
         "SO8 =" +
         u2 +
         "\r\n"
         "SO8 = U3\r\n"
         "NETS\r\n";
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Skips the running row unless the system's ANSI code page is `code_page`.
#define REQUIRE_CODE_PAGE(code_page)                                                              \
  do {                                                                                            \
    if (GetACP() != static_cast<UINT>(code_page)) {                                               \
      QSKIP(qPrintable(                                                                           \
          QStringLiteral("for code page %1, this system's is %2").arg(code_page).arg(GetACP()))); \
    }                                                                                             \
  } while (false)

}  // namespace

class WindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // CTest names the code page each run is for; under Wine the locale must have chosen it.
  void codePageIsTheOneThisRunIsFor() {
    const QByteArray expected = qgetenv("TAVRINO_CODE_PAGE");
    if (expected.isEmpty()) QSKIP("no code page named for this run");
    QCOMPARE(GetACP(), expected.toUInt());
  }

  void eightBitCellsShowInTheAnsiCodePage_data() {
    QTest::addColumn<int>("code_page");
    QTest::addColumn<QByteArray>("remark");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1252, euro and e acute")
        << 1252 << QByteArray("\x80 caf\xE9") << QStringLiteral("€ café");
    QTest::newRow("1252, the bytes Latin-1 leaves to controls")
        << 1252 << QByteArray("\x8A\x9F\x99") << QStringLiteral("ŠŸ™");
    QTest::newRow("1251, Cyrillic")
        << 1251 << QByteArray("\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0") << QStringLiteral("Резистор");
    QTest::newRow("1251, numero sign and Serbian letter")
        << 1251 << QByteArray("\xB9 5 \x80") << QStringLiteral("№ 5 Ђ");
  }
  void eightBitCellsShowInTheAnsiCodePage() {
    QFETCH(int, code_page);
    QFETCH(QByteArray, remark);
    QFETCH(QString, shown);
    REQUIRE_CODE_PAGE(code_page);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistWithRemark(remark.toStdString()));
    QCOMPARE(f.grid()->Encoding(), tavrino::CellEncoding::kCodePage);
    QCOMPARE(f.grid()->CellText(kRemark, 1), shown);

    // The files keep the bytes as read.
    w.AnswerNextDialog(w.Path("board.alt"));
    Click(f.save_alt_button());
    QVERIFY(Contains(w.ReadFile("board.alt"), " R1;" + remark.toStdString() + "\r\n"));
    QCOMPARE(w.messages(), QStringList());
  }

  // The edit box takes only the characters the code page can write.
  void typedPartIsStoredInTheAnsiCodePage_data() {
    QTest::addColumn<int>("code_page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("1252, euro") << 1252 << QStringLiteral("€5") << QStringLiteral("€5")
                                << QByteArray(
                                       "\x80"
                                       "5");
    QTest::newRow("1252, Cyrillic refused")
        << 1252 << QStringLiteral("Ж1") << QStringLiteral("1") << QByteArray("1");
    QTest::newRow("1251, Cyrillic") << 1251 << QStringLiteral("Ж1") << QStringLiteral("Ж1")
                                    << QByteArray(
                                           "\xC6"
                                           "1");
    QTest::newRow("1251, euro") << 1251 << QStringLiteral("€5") << QStringLiteral("€5")
                                << QByteArray(
                                       "\x88"
                                       "5");
    QTest::newRow("1251, e acute refused")
        << 1251 << QStringLiteral("é1") << QStringLiteral("1") << QByteArray("1");
  }
  void typedPartIsStoredInTheAnsiCodePage() {
    QFETCH(int, code_page);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    REQUIRE_CODE_PAGE(code_page);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistWithRemark("\xB5"));
    w.DoubleClickCell(kPart, 1);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    w.Type(typed);
    QCOMPARE(f.part_edit()->text(), shown);
    w.Press(Qt::Key_Return);
    QCOMPARE(w.messages(), QStringList());
    QCOMPARE(Bytes(w.Cell(kPart, 1)), stored);
    QCOMPARE(f.grid()->CellText(kPart, 1), shown);
    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.save_map_button());
    QVERIFY(Contains(w.ReadFile("board.mpf"), " R1=" + stored.toStdString()));
  }

  // A letter jumps to the next reference that begins with its upper case, as the locale
  // upper-cases it: beyond Latin-1's rules for the letters of the code page.
  void keyJumpUpperCasesAsTheLocaleDoes_data() {
    QTest::addColumn<int>("code_page");
    QTest::addColumn<QByteArray>("letter");  // the first letter of U2's reference, a byte
    QTest::addColumn<QString>("key");
    QTest::newRow("1252, y diaeresis") << 1252 << QByteArray("\x9F") << QStringLiteral("ÿ");
    QTest::newRow("1252, s caron") << 1252 << QByteArray("\x8A") << QStringLiteral("š");
    QTest::newRow("1252, e acute") << 1252 << QByteArray("\xC9") << QStringLiteral("é");
    QTest::newRow("1251, ya") << 1251 << QByteArray("\xDF") << QStringLiteral("я");
    QTest::newRow("1251, che") << 1251 << QByteArray("\xD7") << QStringLiteral("ч");
    QTest::newRow("1251, io") << 1251 << QByteArray("\xA8") << QStringLiteral("ё");
  }
  void keyJumpUpperCasesAsTheLocaleDoes() {
    QFETCH(int, code_page);
    QFETCH(QByteArray, letter);
    QFETCH(QString, key);
    REQUIRE_CODE_PAGE(code_page);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistWithRemark("10k", " " + letter.toStdString() + "2"));
    w.ClickCell(kRefDes, 1);
    w.Type(key);
    QCOMPARE(f.grid()->Row(), 2);
  }

  // Paths as Windows writes them, in what the command line hands over and in every message.
  void pathsShowAsWindowsWritesThem() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(w.Path(QString())));
    StartFiles files;
    const std::optional<int> status = ReadCommandLine({"tavrino", "boards/gone.net"}, files);
    QDir::setCurrent(before);
    QCOMPARE(status, std::nullopt);
    QVERIFY2(files.netlist.contains(QStringLiteral("\\boards\\gone.net")),
             qPrintable(files.netlist));
    QVERIFY2(!files.netlist.contains(u'/'), qPrintable(files.netlist));

    f.widget()->OpenStartFiles(files.netlist, QString());
    QCOMPARE(w.messages().size(), 1);
    const QString message = w.messages().first();
    QVERIFY2(message.startsWith(QStringLiteral("Error open file\n") + files.netlist + ": "),
             qPrintable(message));
    // Windows' reason, as Windows words it.
    QVERIFY2(message.size() > files.netlist.size() + 18, qPrintable(message));
  }
};

TAVRINO_TEST_MAIN(WindowsTest)
#include "windows_test.moc"
