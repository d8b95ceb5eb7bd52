// The batch tool and the window write the same bytes for the same netlist and map.

#include <QProcess>
#include <QTest>
#include <string>

#include "window_test_support.h"

namespace {

// Awkward on purpose: 8-bit bytes, a duplicated reference, a line longer than any buffer,
// mixed line ends and text behind a Ctrl-Z.
const std::string kNetlist =
    "( netlist \xB5 )\r\n"
    "PARTS\r\n"
    "DIP14 = U1;74HC00 \xB5\r\n"
    "      U2;74HC04\r\n"
    "SO8 = U3\r\n"
    "SO8 = U3;second U3\n"
    "R0805 = R" +
    std::string(140, '7') +
    ";10k\r\n"
    "\r\n"
    "NETS\r\n"
    "N1 U1.1 U2.1\n"
    "\x1A"
    "after the end\r\n";

// A part with ":" and "=", a changed footprint (NEW), the duplicated reference and an
// unusable line.
const char kMap[] =
    " U1=74HC00:A=B  :DIP14 \r\n"
    " U2=7404  :SO14 \r\n"
    " U3=LM358  :SO8 \n"
    "not a map line\r\n";

}  // namespace

class SameOutputTest : public QObject {
  Q_OBJECT

 private slots:
  void cliWritesWhatTheWindowWrites() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kNetlist);
    w.WriteFile("board.mpf", kMap);
    w.AnswerNextDialog(w.Path("board.mpf"));
    QTest::mouseClick(f.load_map_button(), Qt::LeftButton);
    w.AnswerNextDialog(w.Path("window.alt"));
    QTest::mouseClick(f.save_alt_button(), Qt::LeftButton);
    w.AnswerNextDialog(w.Path("window.mpf"));
    QTest::mouseClick(f.save_map_button(), Qt::LeftButton);

    w.AnswerNextDialog(w.Path("window.txt"));
    Click(f.report_save_button());

    QProcess cli;
    cli.setWorkingDirectory(w.Path(""));
    cli.start(QStringLiteral(TAVRINO_CLI_PATH), {"-m", "board.mpf", "-o", "cli.alt", "-s",
                                                 "cli.mpf", "--report", "cli.txt", "board.net"});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(w.messages(), QStringList{});
    // The revision report, its line that could not be read among it.
    QVERIFY(w.ReadFile("window.txt").find("line 4: ") != std::string::npos);
    QCOMPARE(w.ReadFile("cli.txt"), w.ReadFile("window.txt"));

    QVERIFY(w.ReadFile("window.alt").find("74HC00:A=B  =  U1;74HC00 \xB5\r\n") !=
            std::string::npos);
    QVERIFY(w.ReadFile("window.mpf").find(" U1=74HC00:A=B  :DIP14 \r\n") != std::string::npos);
    QCOMPARE(w.ReadFile("cli.alt"), w.ReadFile("window.alt"));
    QCOMPARE(w.ReadFile("cli.mpf"), w.ReadFile("window.mpf"));
  }
};

TAVRINO_TEST_MAIN(SameOutputTest)
#include "same_output_test.moc"
