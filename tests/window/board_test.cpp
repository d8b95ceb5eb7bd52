// The model of the open board on its own, without a window: what each change does to the table,
// the counts, the history and the change signals that the widgets follow.
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include "app/board.h"
#include "core/editing/part_assignment.h"
#include "window_test_support.h"

namespace {

using tavrino::kPart;

const char kBoard[] =
    "PARTS\r\n"
    "DIP14 = U1\r\n"
    "      U2\r\n"
    "SO8 = U3\r\n"
    "NETS\r\n";

}  // namespace

class BoardTest : public QObject {
  Q_OBJECT

 private slots:
  void eachChangeIsCountedAndAnnounced() {
    Board board(15);
    QSignalSpy tables(&board, &Board::TableChanged);
    QSignalSpy files(&board, &Board::FilesChanged);
    QCOMPARE(board.Table().RowCount(), 15);
    QVERIFY(!board.Counts() && !board.ComponentCount() && !board.HasNetlist());

    board.ChooseNetlist(QStringLiteral("/boards/board.net"));
    QVERIFY(board.HasNetlist());
    QCOMPARE(board.WorkDir(), QStringLiteral("/boards/"));
    QCOMPARE(files.count(), 1);
    QCOMPARE(tables.count(), 0);

    QCOMPARE(board.OpenNetlist(QStringLiteral("/boards/board.net"), kBoard), 3);
    QCOMPARE(board.NetlistBytes(), std::string(kBoard));
    QCOMPARE(board.ComponentCount(), std::optional<int>(3));
    QCOMPARE(board.Counts()->no_part, 3);
    QCOMPARE(tables.count(), 1);
    QVERIFY(board.PartHistory()->isClean());

    // A pick on row 1 names U1 and U2; the step undone and redone counts again each time.
    auto changes = board.RecordPartChanges(
        [](tavrino::ComponentTable& table) { tavrino::AssignPartByFootprint(table, 1, "7400"); });
    QCOMPARE(changes.size(), size_t{2});
    board.CommitPartChanges(std::move(changes));
    QCOMPARE(board.Counts()->no_part, 1);
    QCOMPARE(tables.count(), 2);
    QVERIFY(!board.PartHistory()->isClean());
    board.PartHistory()->undo();
    QCOMPARE(board.Table().Cell(kPart, 2), std::string(" "));
    QCOMPARE(board.Counts()->no_part, 3);
    board.PartHistory()->redo();
    QCOMPARE(board.Table().Cell(kPart, 2), std::string("7400"));
    QCOMPARE(tables.count(), 4);

    // A netlist without components leaves the table, its count and its history; its bytes are
    // the ones Save ALT compares from now on.
    QCOMPARE(board.OpenNetlist(QStringLiteral("/boards/empty.net"), "PARTS\r\n"), 0);
    QCOMPARE(board.Table().Cell(kPart, 1), std::string("7400"));
    QCOMPARE(board.ComponentCount(), std::optional<int>(3));
    QCOMPARE(board.PartHistory()->count(), 1);
    QCOMPARE(board.NetlistPath(), QStringLiteral("/boards/empty.net"));
    QCOMPARE(board.NetlistBytes(), std::string("PARTS\r\n"));
  }
};

TAVRINO_TEST_MAIN(BoardTest)
#include "board_test.moc"
