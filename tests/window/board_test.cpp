// The model of the open board on its own, without a window: what each change does to the table,
// the counts, the history, whether it is saved, and the change signals that the widgets follow.
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "app/board.h"
#include "window_test_support.h"

namespace {

using tavrino::kPart;
using tavrino::PartChangeSummary;

const char kBoard[] =
    "PARTS\r\n"
    "DIP14 = U1\r\n"
    "      U2\r\n"
    "SO8 = U3\r\n"
    "SO8 = U4\r\n"
    "NETS\r\n";

std::vector<std::string> Parts(const Board& board) {
  std::vector<std::string> parts;
  for (int row = 1; row < board.Table().RowCount(); ++row) {
    parts.emplace_back(board.Table().Cell(kPart, row));
  }
  return parts;
}

using PartList = std::vector<std::string>;

}  // namespace

class BoardTest : public QObject {
  Q_OBJECT

 private slots:
  // Each change is told once, by the signal of what changed: the rows a step wrote, the counts
  // after it, the files and the folders apart.
  void eachChangeIsCountedAndAnnounced() {
    Board board(15);
    QSignalSpy opened(&board, &Board::NetlistOpened);
    QSignalSpy rows(&board, &Board::RowsChanged);
    QSignalSpy counts(&board, &Board::CountsChanged);
    QSignalSpy files(&board, &Board::FilesChanged);
    QSignalSpy folders(&board, &Board::FoldersChanged);
    QSignalSpy saved(&board, &Board::SavedChanged);
    const auto told = [&] {
      return QList<qsizetype>{opened.count(), rows.count(),    counts.count(),
                              files.count(),  folders.count(), saved.count()};
    };
    QCOMPARE(board.Table().RowCount(), 15);
    QVERIFY(!board.Counts() && !board.ComponentCount() && !board.HasNetlist());
    QCOMPARE(board.Encoding(), tavrino::CellEncoding::kCodePage);

    board.SetChosenNetlist(QStringLiteral("/boards/board.net"));
    QVERIFY(board.HasNetlist());
    QCOMPARE(board.WorkDir(), QStringLiteral("/boards/"));
    QCOMPARE(told(), (QList<qsizetype>{0, 0, 0, 1, 1, 0}));

    QCOMPARE(board.LoadNetlist(QStringLiteral("/boards/board.net"), kBoard).components, 4);
    QCOMPARE(board.NetlistBytes(), std::string(kBoard));
    QCOMPARE(board.TableNetlistPath(), QStringLiteral("/boards/board.net"));
    QCOMPARE(board.ComponentCount(), std::optional<int>(4));
    QCOMPARE(board.Counts()->no_part, 4);
    QCOMPARE(told(), (QList<qsizetype>{1, 0, 1, 1, 1, 0}));
    QVERIFY(board.IsSaved());

    // A pick on row 1 names U1 and U2; undone and redone, each step tells its rows and counts
    // again.
    QCOMPARE(board.NameByFootprint(1, "7400"), (PartChangeSummary{2, 0, 0}));
    QCOMPARE(Parts(board), (PartList{"7400", "7400", " ", " "}));
    QCOMPARE(board.Counts()->no_part, 2);
    QCOMPARE(told(), (QList<qsizetype>{1, 1, 2, 1, 1, 1}));
    QCOMPARE(rows.last(), (QList<QVariant>{1, 2}));
    QVERIFY(!board.IsSaved());
    QVERIFY(board.Undo());
    QCOMPARE(Parts(board), (PartList{" ", " ", " ", " "}));
    QCOMPARE(board.Counts()->no_part, 4);
    QVERIFY(board.IsSaved());
    QVERIFY(board.Redo());
    QCOMPARE(Parts(board), (PartList{"7400", "7400", " ", " "}));
    QCOMPARE(told(), (QList<qsizetype>{1, 3, 4, 1, 1, 3}));
    QVERIFY(!board.Redo());
    QCOMPARE(told(), (QList<qsizetype>{1, 3, 4, 1, 1, 3}));

    // A netlist without components leaves the table, its count and its history; its bytes are
    // the ones Save ALT compares from now on.
    QCOMPARE(board.LoadNetlist(QStringLiteral("/boards/empty.net"), "PARTS\r\n").components, 0);
    QCOMPARE(board.Table().Cell(kPart, 1), std::string("7400"));
    QCOMPARE(board.ComponentCount(), std::optional<int>(4));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(files.count(), 2);
    QCOMPARE(board.TableNetlistPath(), QStringLiteral("/boards/board.net"));
    QVERIFY(board.Undo());
    QVERIFY(!board.Undo());
    QCOMPARE(board.NetlistPath(), QStringLiteral("/boards/empty.net"));
    QCOMPARE(board.NetlistBytes(), std::string("PARTS\r\n"));

    // A netlist with components starts a new history, saved, and has no ALT or map file of its
    // own yet: a save over those of the board before asks first.
    board.NameRow(2, "X");
    board.SetAltPath(QStringLiteral("/boards/empty.alt"));
    board.MarkSaved(QStringLiteral("/boards/empty.mpf"));
    QCOMPARE(board.LoadNetlist(QStringLiteral("/boards/board.net"), kBoard).components, 4);
    QVERIFY(board.IsSaved());
    QVERIFY(!board.Undo());
    QVERIFY(board.AltPath().isEmpty() && board.MapPath().isEmpty());
  }

  void namingRowsIsOneStepEachAndSaysWhatItDid() {
    Board board(15);
    board.LoadNetlist(QStringLiteral("/b/board.net"), kBoard);
    QSignalSpy counts(&board, &Board::CountsChanged);

    QCOMPARE(board.NameRow(3, "LM358"), (PartChangeSummary{1, 0, 0}));
    // The same name again changes nothing and makes no step, but counts the table.
    QCOMPARE(board.NameRow(3, "LM358"), PartChangeSummary{});
    QCOMPARE(counts.count(), 2);
    // A selection: one step, the row that had a part counted as replaced.
    const int selection[] = {4, 3, 1};
    QCOMPARE(board.NameRows(selection, "TL072"), (PartChangeSummary{3, 1, 0}));
    QCOMPARE(Parts(board), (PartList{"TL072", " ", "TL072", "TL072"}));
    // An empty name is a name too (an edit box left empty).
    QCOMPARE(board.NameRow(1, ""), (PartChangeSummary{1, 1, 0}));
    // Rows outside the data rows name nothing.
    QCOMPARE(board.NameRow(0, "X"), PartChangeSummary{});
    QCOMPARE(board.NameRow(5, "X"), PartChangeSummary{});

    QVERIFY(board.Undo());
    QCOMPARE(Parts(board), (PartList{"TL072", " ", "TL072", "TL072"}));
    QVERIFY(board.Undo());
    QCOMPARE(Parts(board), (PartList{" ", " ", "LM358", " "}));
    QVERIFY(board.Undo());
    QVERIFY(!board.Undo());
    QCOMPARE(Parts(board), (PartList{" ", " ", " ", " "}));
  }

  void aMapMergeKeepsASavedBoardSaved() {
    Board board(15);
    board.LoadNetlist(QStringLiteral("/b/board.net"), kBoard);
    QSignalSpy maps(&board, &Board::MapUsed);
    QSignalSpy reports(&board, &Board::ReportReady);
    QSignalSpy saved(&board, &Board::SavedChanged);
    const std::string map =
        " U1=7400  :DIP14 \r\n"
        " U3=LM358  :DIP8 \r\n"
        " U9=X  :SO8 \r\n"
        "no map line\r\n";

    const Board::MapMergeResult merge = board.MergeMap(QStringLiteral("/b/board.mpf"), map);
    QCOMPARE(merge.summary, (PartChangeSummary{2, 0, 1}));
    QCOMPARE(merge.problems.size(), size_t{2});
    QCOMPARE(merge.problems[0].line_number, 3);
    QCOMPARE(merge.problems[0].reference, std::string(" U9"));
    QCOMPARE(merge.problems[1].line_number, 4);
    QCOMPARE(Parts(board), (PartList{"7400", " ", "NEW", " "}));
    QCOMPARE(board.MapPath(), QStringLiteral("/b/board.mpf"));
    QCOMPARE(maps.count(), 1);
    // Saved before and after: nobody is told of a moment in between.
    QCOMPARE(saved.count(), 0);
    // The board keeps the report, with the files it was made of.
    QCOMPARE(reports.count(), 1);
    QVERIFY(board.LastReport());
    QCOMPARE(board.LastReport()->map_path, QStringLiteral("/b/board.mpf"));
    QCOMPARE(board.LastReport()->netlist_path, QStringLiteral("/b/board.net"));
    QCOMPARE(board.LastReport()->report.gone_components.size(), size_t{1});
    // Names from a map are no work to lose, but the merge is still a step to take back.
    QVERIFY(board.IsSaved());
    QVERIFY(board.Undo());
    QCOMPARE(Parts(board), (PartList{" ", " ", " ", " "}));
    QVERIFY(!board.IsSaved());
    QVERIFY(board.Redo());
    QVERIFY(board.IsSaved());

    // On unsaved work a merge stays unsaved; Save MPF marks it saved.
    board.NameRow(2, "X");
    board.MergeMap(QStringLiteral("/b/board.mpf"), map);
    QVERIFY(!board.IsSaved());
    board.MarkSaved(QStringLiteral("/b/saved.mpf"));
    QVERIFY(board.IsSaved());
    QCOMPARE(board.MapPath(), QStringLiteral("/b/saved.mpf"));
    QVERIFY(board.Undo());
    QVERIFY(!board.IsSaved());
  }
};

TAVRINO_TEST_MAIN(BoardTest)
#include "board_test.moc"
