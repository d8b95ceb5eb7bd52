// How cells reach the screen and come back: UTF-8 for a netlist that is UTF-8 with non-ASCII
// bytes, one byte per character otherwise; the files written keep the bytes as read or typed.
#include <QTest>
#include <string>

#include "ui/text_codec.h"
#include "window_test_support.h"

namespace {

using tavrino::CellEncoding;
using tavrino::kFootPrint;
using tavrino::kPart;
using tavrino::kRefDes;
using tavrino::kRemark;

// Three components; U1's remark is `remark`, given as bytes.
std::string NetlistWithRemark(const std::string& remark) {
  // The rows matter to the tests below: C1 is row 1, R1 row 2 and C2 row 3. C1 and C2 share a
  // footprint, and only C1 can bring non-ASCII bytes, so its remark alone decides the encoding of
  // the whole text.
  return "PARTS\r\n"
         "C0805 = C1;" +
         remark +
         "\r\n"
         "R0805 = R1\r\n"
         "C0805 = C2\r\n"
         "NETS\r\n";
}

// The literal is split because a hex escape takes in every hex digit after it: "\xB57" would be
// read as one escape, not as the byte B5 and the digit 7.
const std::string kUtf8Remark =
    "4\xC2\xB5"
    "7";  // 4µ7
// The same micro sign as a single byte. B5 alone is a UTF-8 continuation byte without a lead byte,
// so this text cannot pass for UTF-8.
const std::string kLatin1Remark =
    "4\xB5"
    "7";

// The window is never told the encoding; a test gets the one it wants through the bytes of C1's
// remark.
std::string BoardIn(CellEncoding encoding) {
  return NetlistWithRemark(encoding == CellEncoding::kUtf8 ? kUtf8Remark : kLatin1Remark);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// Lets QtTest keep the enum in a data column and fetch it again. It has to stand outside the
// unnamed namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(tavrino::CellEncoding)

class CellEncodingTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest pairs this with the slot of the same name without _data and runs that slot once for
  // each row added here.
  void netlistEncodingIsChosenFromItsBytes_data() {
    QTest::addColumn<QByteArray>("netlist");
    QTest::addColumn<CellEncoding>("encoding");
    // Pure ASCII is valid UTF-8 too, but without a byte above 7F nothing speaks for UTF-8 and the
    // code page is chosen.
    QTest::newRow("ASCII only") << QByteArray("PARTS\nR0805 = R1;10k\n") << CellEncoding::kCodePage;
    QTest::newRow("UTF-8 with a two-byte letter") << QByteArray(
                                                         "R0805 = R1;4\xC2\xB5"
                                                         "7\n")
                                                  << CellEncoding::kUtf8;
    // The mark is itself a valid three-byte sequence, so it is enough even though all the text
    // after it is ASCII.
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBFPARTS\n") << CellEncoding::kUtf8;
    QTest::newRow("UTF-8 with a four-byte character")
        << QByteArray("R1;\xF0\x9F\x94\x8C\n") << CellEncoding::kUtf8;
    QTest::newRow("a lone 8-bit byte") << QByteArray(
                                              "R1;4\xB5"
                                              "7\n")
                                       << CellEncoding::kCodePage;
    // C2 B5 is a valid pair, but the B5 after "R2;" has no lead byte. One such byte turns the
    // whole netlist to the code page, the valid pair included.
    QTest::newRow("UTF-8 and one byte that is not")
        << QByteArray("R1;\xC2\xB5 R2;\xB5\n") << CellEncoding::kCodePage;
    // C2 promises one more byte and the text ends before it.
    QTest::newRow("sequence cut at the end") << QByteArray("R1;\xC2") << CellEncoding::kCodePage;
    // C0 AF would decode to 2F, which fits in one byte; UTF-8 allows only the shortest form.
    QTest::newRow("overlong form of a slash") << QByteArray("\xC0\xAF") << CellEncoding::kCodePage;
    // These bytes would decode to D800, a UTF-16 surrogate, which UTF-8 may not encode.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << CellEncoding::kCodePage;
  }

  void netlistEncodingIsChosenFromItsBytes() {
    QFETCH(QByteArray, netlist);
    QFETCH(CellEncoding, encoding);
    QCOMPARE(tavrino::EncodingOfNetlist(netlist.toStdString()), encoding);
  }

  void cellsShowAsTheNetlistIsEncodedAndFilesKeepTheirBytes_data() {
    QTest::addColumn<QByteArray>("remark");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8") << QByteArray::fromStdString(kUtf8Remark) << QStringLiteral("4µ7");
    QTest::newRow("Latin-1") << QByteArray::fromStdString(kLatin1Remark) << QStringLiteral("4µ7");
    // Four bytes give four characters: C2 shows as Â, B5 as µ, then the blank and µ again.
    QTest::newRow("not UTF-8: one character a byte")
        << QByteArray("\xC2\xB5 \xB5") << QStringLiteral("Âµ µ");
  }

  void cellsShowAsTheNetlistIsEncodedAndFilesKeepTheirBytes() {
    QFETCH(QByteArray, remark);
    QFETCH(QString, shown);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistWithRemark(remark.toStdString()));
    // The shown text and the stored bytes are checked apart: decoding is for the screen only, and
    // the cell must still hold what was read.
    QCOMPARE(f.grid()->CellText(kRemark, 1), shown);
    QCOMPARE(Bytes(w.Cell(kRemark, 1)), remark);

    // The answer is set before the click, since the dialog that takes it comes up while the click
    // is handled.
    w.AnswerNextDialog(w.Path("board.alt"));
    Click(f.save_alt_button());
    QVERIFY(Contains(w.ReadFile("board.alt"), " C1;" + remark.toStdString() + "\r\n"));
    QVERIFY(w.messages().isEmpty());
  }

  // The encoding belongs to the netlist opened last: a later 8-bit netlist is shown one byte a
  // character again, and one that cannot be read keeps the table and its encoding.
  void eachNetlistBringsItsOwnEncoding() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("utf8.net", BoardIn(CellEncoding::kUtf8));
    QCOMPARE(f.grid()->Encoding(), CellEncoding::kUtf8);
    // No file of this name was written, so the read fails after a file has been chosen, and the
    // UTF-8 table has to stay as it was.
    w.AnswerNextDialog(w.Path("missing.net"));
    Click(f.open_net_button());
    QCOMPARE(f.grid()->Encoding(), CellEncoding::kUtf8);
    QCOMPARE(f.grid()->CellText(kRemark, 1), QStringLiteral("4µ7"));
    // This text holds a valid UTF-8 pair as well, so an encoding left over from the netlist before
    // would show µ alone where Âµ is expected.
    w.OpenNetlist("latin1.net", NetlistWithRemark("\xC2\xB5 \xB5"));
    QCOMPARE(f.grid()->Encoding(), CellEncoding::kCodePage);
    QCOMPARE(f.grid()->CellText(kRemark, 1), QStringLiteral("Âµ µ"));
  }

  // Notepad saves UTF-8 with a byte-order mark: such a netlist opens, its cells are UTF-8 even
  // when the rest is ASCII, and the ALT begins with the netlist's bytes, the mark included.
  void aNetlistWithAByteOrderMarkIsUtf8Text_data() {
    QTest::addColumn<QByteArray>("remark");
    QTest::addColumn<QString>("shown");
    // With an ASCII remark only the mark can make the netlist UTF-8, and the Ω typed later depends
    // on that.
    QTest::newRow("ASCII behind the mark") << QByteArray("10k") << QStringLiteral("10k");
    QTest::newRow("UTF-8 behind the mark")
        << QByteArray::fromStdString(kUtf8Remark) << QStringLiteral("4µ7");
  }
  void aNetlistWithAByteOrderMarkIsUtf8Text() {
    QFETCH(QByteArray, remark);
    QFETCH(QString, shown);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    const std::string mark = "\xEF\xBB\xBF";
    w.OpenNetlist("board.net", mark + NetlistWithRemark(remark.toStdString()));
    QVERIFY(w.messages().isEmpty());
    // All three components are counted, so the mark in front of PARTS does not hide the section's
    // heading.
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 3"));
    QCOMPARE(f.grid()->Encoding(), CellEncoding::kUtf8);
    QCOMPARE(f.grid()->CellText(kRemark, 1), shown);
    QCOMPARE(w.Cell(kFootPrint, 1), std::string("C0805 "));

    w.DoubleClickCell(kPart, 2);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    w.Type(QStringLiteral("1kΩ"));
    w.Press(Qt::Key_Tab);
    QCOMPARE(Bytes(w.Cell(kPart, 2)), QByteArray("1k\xCE\xA9"));

    w.AnswerNextDialog(w.Path("board.alt"));
    Click(f.save_alt_button());
    QVERIFY(w.messages().isEmpty());
    // A component without a part holds one blank, which is why its line starts with three blanks
    // before the equals sign, while R1's has its new name and two.
    QCOMPARE(Bytes(w.ReadFile("board.alt")),
             Bytes(mark + "PARTS\r\n   =  C1;" + remark.toStdString() +
                   "\r\n1k\xCE\xA9  =  R1;  \r\n   =  C2;  \r\n\r\nNETS\r\n"));
  }

  void typedTextIsStoredInTheNetlistsEncoding_data() {
    QTest::addColumn<CellEncoding>("encoding");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("UTF-8, micro sign")
        << CellEncoding::kUtf8 << QStringLiteral("4µ7") << QStringLiteral("4µ7")
        << QByteArray(
               "4\xC2\xB5"
               "7");
    QTest::newRow("Latin-1, micro sign")
        << CellEncoding::kCodePage << QStringLiteral("4µ7") << QStringLiteral("4µ7")
        << QByteArray(
               "4\xB5"
               "7");
    QTest::newRow("UTF-8, Greek letter") << CellEncoding::kUtf8 << QStringLiteral("1kΩ")
                                         << QStringLiteral("1kΩ") << QByteArray("1k\xCE\xA9");
    // Ω has no Latin-1 byte, so it is dropped and the rest is kept: "1kΩ" leaves "1k" in the box
    // and in the cell.
    QTest::newRow("Latin-1, Greek letter refused")
        << CellEncoding::kCodePage << QStringLiteral("1kΩ") << QStringLiteral("1k")
        << QByteArray("1k");
  }

  void typedTextIsStoredInTheNetlistsEncoding() {
    QFETCH(CellEncoding, encoding);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", BoardIn(encoding));
    w.DoubleClickCell(kPart, 2);
    // Focus may arrive only after further events; text typed before that would not reach the box.
    QTRY_VERIFY(f.part_edit()->hasFocus());
    w.Type(typed);
    // Checked before Tab, because an unsuitable character is refused while it is typed and not
    // when the box stores its text.
    QCOMPARE(f.part_edit()->text(), shown);
    w.Press(Qt::Key_Tab);
    QCOMPARE(Bytes(w.Cell(kPart, 2)), stored);
    QCOMPARE(f.grid()->CellText(kPart, 2), shown);

    w.AnswerNextDialog(w.Path("board.mpf"));
    Click(f.save_map_button());
    QVERIFY(Contains(w.ReadFile("board.mpf"), " R1=" + stored.toStdString()));
    w.AnswerNextDialog(w.Path("board.alt"));
    Click(f.save_alt_button());
    QVERIFY(Contains(w.ReadFile("board.alt"), stored.toStdString()));
  }

  void partFileNameIsTakenInTheNetlistsEncodingOrRefused_data() {
    QTest::addColumn<CellEncoding>("encoding");
    QTest::addColumn<QString>("file_name");
    QTest::addColumn<QByteArray>("stored");  // empty: refused
    QTest::newRow("UTF-8, micro sign") << CellEncoding::kUtf8 << QStringLiteral("4µ7.prt")
                                       << QByteArray(
                                              "4\xC2\xB5"
                                              "7");
    QTest::newRow("Latin-1, micro sign") << CellEncoding::kCodePage << QStringLiteral("4µ7.prt")
                                         << QByteArray(
                                                "4\xB5"
                                                "7");
    QTest::newRow("UTF-8, Greek letter")
        << CellEncoding::kUtf8 << QStringLiteral("1kΩ.prt") << QByteArray("1k\xCE\xA9");
    // Unlike typed text, a file name is not shortened to the characters that fit: the pick is
    // refused as a whole and no part "1k" appears.
    QTest::newRow("Latin-1, Greek letter")
        << CellEncoding::kCodePage << QStringLiteral("1kΩ.prt") << QByteArray();
  }

  void partFileNameIsTakenInTheNetlistsEncodingOrRefused() {
    QFETCH(CellEncoding, encoding);
    QFETCH(QString, file_name);
    QFETCH(QByteArray, stored);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", BoardIn(encoding));
    const std::vector<std::string> cells = w.AllCells();

    w.AnswerNextDialog(w.Path(file_name));
    w.DoubleClickCell(kFootPrint, 1);
    if (stored.isEmpty()) {
      QCOMPARE(w.messages(),
               QStringList{QStringLiteral(
                   "The part name \"1kΩ\" cannot be written in this netlist's text")});
      QCOMPARE(w.AllCells(), cells);
      // All three components are still without a part after the refusal.
      QCOMPARE(f.status_bar()->PanelText(1), QStringLiteral("No parts :3"));
    } else {
      QVERIFY(w.messages().isEmpty());
      // C1 and C2 share the footprint.
      QCOMPARE(w.Parts(),
               (std::vector<std::string>{stored.toStdString(), " ", stored.toStdString()}));
    }
    // Holds on both paths: the folder is remembered even when the name is refused.
    QCOMPARE(f.board().PartDir(), w.Path(QString()) + QDir::separator());
  }

  void keyJumpFindsAsciiLettersInEitherEncoding_data() {
    QTest::addColumn<CellEncoding>("encoding");
    QTest::newRow("UTF-8") << CellEncoding::kUtf8;
    QTest::newRow("Latin-1") << CellEncoding::kCodePage;
  }

  void keyJumpFindsAsciiLettersInEitherEncoding() {
    QFETCH(CellEncoding, encoding);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", BoardIn(encoding));
    QCOMPARE(f.grid()->Encoding(), encoding);
    // The search runs in the RefDes column and starts from the current cell, so the steps below
    // need this click first.
    w.ClickCell(kRefDes, 1);
    // Each step starts where the one before ended: "r" goes from C1 to R1, "c" on down to C2, and
    // "C" wraps round to C1, which also shows that case does not matter.
    const struct {
      QString key;
      int row;
    } steps[] = {{"r", 2}, {"c", 3}, {"C", 1}};
    for (const auto& step : steps) {
      w.Type(step.key);
      QCOMPARE(f.grid()->Row(), step.row);
    }
  }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it;
// without that its meta-object would be undefined when linking.
TAVRINO_TEST_MAIN(CellEncodingTest)
#include "cell_encoding_test.moc"
