// The texts both front ends tell the user of a board, and the steps they take the same way.
#include <gtest/gtest.h>

#include <string>

#include "core/session/board_session.h"
#include "core/session/board_texts.h"
#include "core/textfile/text_encoding.h"
#include "support/tables.h"

namespace tavrino {
namespace {

using testing::MakeTable;

// Pins down the exact wording of the board's status, problem and refusal texts, then the steps
// that read a netlist, apply a rules file and save one. The text tests compare whole strings, so a
// changed blank or plural fails them. The session tests run each step on a small table from
// MakeTable, whose row 0 holds the titles and whose components start at row 1, and check both the
// returned result and, for netlists, the table itself.
TEST(BoardTextsTest, CountsAndProblemLinesAsTheUserReadsThem) {
  EXPECT_EQ(ComponentsCount(304), "Components : 304");
  EXPECT_EQ(NoPartsCount(8), "No parts :8");
  EXPECT_EQ(NewCount(0), "New :0");
  EXPECT_EQ(MapMergeNote(1, 0, 2), "1 part back, 0 NEW, 2 unused");
  // The pair holds rows without a part first, then rows marked NEW; where both are zero, as in the
  // next check, the note ends after the component count.
  EXPECT_EQ(SavedNote("board.alt", 304, {8, 3}),
            "board.alt saved: 304 components, 8 without a part, 3 NEW");
  EXPECT_EQ(SavedNote("board.mpf", 1, {0, 0}), "board.mpf saved: 1 component");
  EXPECT_EQ(Counted(1, "row"), "1 row");
  EXPECT_EQ(Counted(0, "row"), "0 rows");
  EXPECT_EQ(ProblemLine("board.mpf", 4, "skipped"), "board.mpf:4: skipped");
  // Each fault ends with its own newline, the last one too, while ProblemLine returns its line
  // without one.
  EXPECT_EQ(
      RuleProblemLines("parts.rules", {{3, RuleLineFault::kNoPart}, {9, RuleLineFault::kNoPart}}),
      ProblemLine("parts.rules", 3, DescribeFault(RuleLineFault::kNoPart)) + "\n" +
          ProblemLine("parts.rules", 9, DescribeFault(RuleLineFault::kNoPart)) + "\n");
  EXPECT_EQ(ReportFileName("/boards/rev2/board.net"), "board.net");
  EXPECT_EQ(ReportFileName("-"), "standard input");
}

// A row still to do names its remark when it has one, so that a rule for it can be written
// from the line; the footprint then stands without its blanks.
TEST(BoardTextsTest, RowsStillToDo) {
  const ComponentTable table = MakeTable({{"SO8 ", " ", " U1", "LM358"},
                                          {"DIP8 ", "NEW", " U2", "  "},
                                          {"R0805 ", "RES_0805", " R1", "10k"}});
  EXPECT_EQ(RowToDoLine(table, 1), "no part: row 1 U1 SO8 (LM358)");
  // A remark of blanks counts as none, so no parentheses follow and the footprint "DIP8 " keeps
  // its trailing blank.
  EXPECT_EQ(RowToDoLine(table, 2), "NEW: row 2 U2 DIP8 ");
  EXPECT_TRUE(IsStillToDo(table.PartStateOf(1)));
  EXPECT_TRUE(IsStillToDo(table.PartStateOf(2)));
  EXPECT_FALSE(IsStillToDo(table.PartStateOf(3)));
}

TEST(BoardTextsTest, FilesRefusedAsAWhole) {
  // The length is given because the text holds zero bytes: a plain C string would end at the first
  // one, after 3 of the 14 bytes.
  const std::string utf16("\xFF\xFEP\0A\0R\0T\0S\0\n\0", 14);
  struct Case {
    std::string bytes;
    std::optional<std::string> as_netlist;
    std::optional<std::string> as_text;
  };
  // An empty optional means the bytes are accepted. A missing PARTS section matters only to a
  // netlist, while UTF-16 is refused in both roles and is reported as such, not as a missing
  // section.
  const Case cases[] = {
      {"PARTS\nSO8 = U1\nNETS\n", std::nullopt, std::nullopt},
      {"just a remark\n", "x.net: no PARTS section", std::nullopt},
      {utf16, "x.net: " + std::string(kUtf16TextMessage),
       "x.net: " + std::string(kUtf16TextMessage)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefuseNetlist("x.net", c.bytes), c.as_netlist) << c.bytes;
    EXPECT_EQ(RefuseText("x.net", c.bytes), c.as_text) << c.bytes;
  }
  EXPECT_EQ(OverNetlistRefusal("board.net"), "refusing to write over the netlist: board.net");
}

// A refused netlist is not read: the table of the board before stays whole.
TEST(BoardSessionTest, RefusedNetlistLeavesTheTable) {
  ComponentTable table = MakeTable({{"SO8 ", "LM358", " U1", "LM358"}});
  const std::string utf16("\xFF\xFEP\0A\0R\0T\0S\0\n\0", 14);
  for (const std::string& refused : {std::string("SO8 = U9\n"), utf16}) {
    const NetlistReading reading = ReadBoardNetlist("x.net", SharedBytes(refused), table);
    EXPECT_EQ(reading.components, 0);
    EXPECT_EQ(reading.refusal, RefuseNetlist("x.net", refused));
    // Title row plus the one old component; the assertion stops the test before row 1 is read from
    // a table that lost it.
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(kRefDes, 1), " U1");
  }
  // The same table then takes a good netlist, so an earlier refusal doesn't block later reading.
  const NetlistReading read =
      ReadBoardNetlist("x.net", SharedBytes(std::string("PARTS\nA = U1\nB = U2\n")), table);
  EXPECT_EQ(read.components, 2);
  EXPECT_FALSE(read.refusal);
  EXPECT_EQ(table.Cell(kRefDes, 2), " U2");
}

// Rules that contradict each other apply none; otherwise they name the rows without a part.
TEST(BoardSessionTest, RulesApplyOnlyWithoutConflicts) {
  const ComponentTable table =
      MakeTable({{"R0805 ", " ", " R1", "10k"}, {"R0805 ", "KEPT", " R2", "10k"}});
  // Fields are split by tabs: footprint, remark, part. R1 gets the part, R2 keeps the one it has,
  // and "no rule" becomes a problem without stopping the rule before it.
  const RulesApplication applied = ApplyRulesFile("R0805\t10k\tRC0805-10K\nno rule\n", table);
  ASSERT_EQ(applied.changes.size(), size_t{1});
  EXPECT_EQ(applied.changes[0].row, 1);
  EXPECT_EQ(applied.problems.size(), size_t{1});
  EXPECT_TRUE(applied.conflicts.empty());

  EXPECT_EQ(applied.marked_new, 0);
  EXPECT_EQ(NamedNewSuffix(0), "");
  EXPECT_EQ(NamedNewSuffix(3), ", 3 of them NEW");

  // One footprint and remark with two different parts make one conflict, and even the empty row R1
  // then gets no change.
  const RulesApplication refused =
      ApplyRulesFile("R0805\t10k\tRC0805-10K\nR0805\t10k\tRC0805-10K1\n", table);
  EXPECT_TRUE(refused.changes.empty());
  EXPECT_EQ(refused.conflicts.size(), size_t{1});
  EXPECT_EQ(RuleConflictLines("tavrino-cli: ", "parts.rules", refused.conflicts),
            "tavrino-cli: parts.rules: " + DescribeConflict(refused.conflicts[0]) + "\n");
}

TEST(BoardSessionTest, SavedRulesCountWhatChanged) {
  const ComponentTable table = MakeTable({{"R0805 ", "RC0805-10K", " R1", "10k"},
                                          {"R0805 ", "RC0805-10K", " R2", "10k"},
                                          {"SO8 ", "LM358", " U1", "LM358"}});
  // R1 and R2 share footprint, remark and part, so they replace the OLD rule once: changed is 1,
  // not 2.
  const RulesSave save = SaveRulesFile(table, "R0805\t10k\tOLD\n");
  EXPECT_EQ(save.update.changed, 1);
  // The added and left-out counts come from the result itself, so this checks how they are worded,
  // not their values.
  std::string counts = "(";
  counts.append(std::to_string(save.update.added)).append(" new, 1 changed, ");
  counts.append(std::to_string(save.left_out.size())).append(" left out)");
  EXPECT_EQ(RulesSaveCounts(save), counts);
  EXPECT_NE(save.bytes.find("RC0805-10K"), std::string::npos);
}

}  // namespace
}  // namespace tavrino
