/*
 * Checks, on small in-memory tables, the functions that give parts to component rows and those
 * that step from one row to the next. The naming functions only work out a list of PartChange,
 * each holding a row, its old text and its new one. ApplyPartChanges then writes that list into
 * the table, or takes it back with undo, and SummarizePartChanges counts it. FindNextRow walks
 * round the table to the next row a predicate accepts. Row 0 holds the column titles, so data rows
 * count from 1 and a search can return 0 for "none".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/editing/part_assignment.h"
#include "core/editing/part_names.h"
#include "core/editing/row_search.h"
#include "support/tables.h"

namespace tavrino {
namespace {

using testing::ColumnOf;
using testing::MakeTable;
using testing::RowCells;

// A string, not a literal: GCC 12 warns (-Wrestrict) about a short literal copied into a cell.
const std::string kNoPart = " ";

// The footprint must match byte for byte: "SO8 ", "so8 ", "SO8" and " SO8 " are four different
// ones. Rows that already have a name are overwritten too: from row 1, "X" replaces p1 and p3 as
// well as NEW and the blank. Rows above the start keep their part, and start rows 0 and 8, outside
// the seven data rows, change nothing.
TEST(NameByFootprintTest, NamesTheStartRowAndMatchingRowsBelow) {
  const std::vector<RowCells> rows = {
      {"SO8 ", "p1", " U1"},  {"so8 ", "p2", " U2"},  {"SO8 ", "p3", " U3"}, {"SO8", "p4", " U4"},
      {"SO8 ", "NEW", " U5"}, {" SO8 ", "p6", " U6"}, {"SO8 ", " ", " U7"},
  };
  const struct {
    int start_row;
    std::string_view name;
    std::vector<std::string> parts;
  } cases[] = {
      {5, "LM358", {"p1", "p2", "p3", "p4", "LM358", "p6", "LM358"}},
      {1, "X", {"X", "p2", "X", "p4", "X", "p6", "X"}},
      {2, "Y", {"p1", "Y", "p3", "p4", "NEW", "p6", " "}},
      {7, "", {"p1", "p2", "p3", "p4", "NEW", "p6", ""}},
      {0, "Z", {"p1", "p2", "p3", "p4", "NEW", "p6", " "}},
      {8, "Z", {"p1", "p2", "p3", "p4", "NEW", "p6", " "}},
  };
  for (const auto& c : cases) {
    // A fresh table for each case, since applying the changes writes to it.
    ComponentTable table = MakeTable(rows);
    ApplyPartChanges(table, NameByFootprint(table, c.start_row, c.name), /*undo=*/false);
    EXPECT_EQ(ColumnOf(table, kPart), c.parts) << "start row " << c.start_row;
    EXPECT_EQ(table.Cell(kPart, 0), "Part");
  }
}

// A part chosen from the library names the row and the rows below of its footprint still to do;
// those named already keep their names and are counted.
TEST(NameFootprintGroupTest, NamesTheRowsStillToDoAndCountsTheOthers) {
  const std::vector<RowCells> rows = {
      {"SO8 ", "p1", " U1"}, {"SO8 ", " ", " U2"},  {"SO8 ", "NEW", " U3"},
      {"SO8 ", "X", " U4"},  {"DIP8 ", " ", " U5"}, {"SO8 ", "p6", " U6"},
  };
  // The start row is named even if it has a part already: from row 1, p1 becomes X, rows 2 and 3
  // (blank and NEW) follow, and only p6 is left, so the count is 1. From row 2, p1 stands above
  // the start and is neither named nor counted.
  const struct {
    int start_row;
    std::vector<std::string> parts;
    int left;
  } cases[] = {
      {1, {"X", "X", "X", "X", " ", "p6"}, 1},  // U4 holds X already: neither named nor left
      {2, {"p1", "X", "X", "X", " ", "p6"}, 1},  {5, {"p1", " ", "NEW", "X", "X", "p6"}, 0},
      {6, {"p1", " ", "NEW", "X", " ", "X"}, 0}, {0, {"p1", " ", "NEW", "X", " ", "p6"}, 0},
  };
  for (const auto& c : cases) {
    ComponentTable table = MakeTable(rows);
    const FootprintGroupNaming naming = NameFootprintGroup(table, c.start_row, "X");
    ApplyPartChanges(table, naming.changes, /*undo=*/false);
    EXPECT_EQ(ColumnOf(table, kPart), c.parts) << "start row " << c.start_row;
    EXPECT_EQ(naming.left, c.left) << "start row " << c.start_row;
  }
  const ComponentTable table = MakeTable(rows);
  // Names come in row order; the blank and the NEW row have none to give.
  EXPECT_EQ(PartNamesOfFootprint(table, "SO8 "), (std::vector<std::string_view>{"p1", "X", "p6"}));
}

TEST(PartChangesTest, OnlyCellsThatGetAnotherTextUndoneAndSummarized) {
  ComponentTable table = MakeTable({{"SO8 ", "OLD", " U1"},
                                    {"SO8 ", "LM358", " U2"},
                                    {"DIP14 ", " ", " U3"},
                                    {"SO8 ", "NEW", " U4"}});
  const std::vector<PartChange> changes = NameByFootprint(table, 1, "LM358");
  // Row 2 holds the name already: no change.
  EXPECT_EQ(changes, (std::vector<PartChange>{{1, "OLD", "LM358"}, {4, "NEW", "LM358"}}));
  // Two changes, one of which overwrites a real name: OLD counts, NEW does not.
  EXPECT_EQ(SummarizePartChanges(changes), (PartChangeSummary{2, 1, 0}));
  EXPECT_EQ(ColumnOf(table, kPart), (std::vector<std::string>{"OLD", "LM358", " ", "NEW"}))
      << "not written yet";

  ApplyPartChanges(table, changes, /*undo=*/false);
  EXPECT_EQ(ColumnOf(table, kPart), (std::vector<std::string>{"LM358", "LM358", " ", "LM358"}));
  // Undo writes the old texts back, so row 4 is NEW again and not just empty.
  ApplyPartChanges(table, changes, /*undo=*/true);
  EXPECT_EQ(ColumnOf(table, kPart), (std::vector<std::string>{"OLD", "LM358", " ", "NEW"}));
  EXPECT_EQ(table.Cell(kPart, 0), "Part");

  // Clearing 7400 counts as overwriting a name; the third number is for the two rows that go from
  // no part to NEW.
  EXPECT_EQ(SummarizePartChanges({{1, " ", "NEW"}, {2, "", "NEW"}, {3, "7400", ""}}),
            (PartChangeSummary{3, 1, 2}));
  EXPECT_EQ(SummarizePartChanges({}), PartChangeSummary{});
}

TEST(NameRowsTest, NamesEachDataRowOnceInRowOrder) {
  const ComponentTable table = MakeTable(
      {{"TP", " ", " TP1"}, {"TP", "TP_1MM", " TP2"}, {"SO8", "", " U1"}, {"TP", "NEW", " TP3"}});
  const struct {
    const char* name;
    std::vector<int> rows;
    std::vector<PartChange> changes;
  } cases[] = {
      {"a selection out of order, repeated",
       {4, 1, 2, 4},
       {{1, " ", "TP_1MM"}, {4, "NEW", "TP_1MM"}}},
      {"titles and rows past the end left out", {0, 3, 5, -1}, {{3, "", "TP_1MM"}}},
      {"nothing selected", {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameRows(table, c.rows, "TP_1MM"), c.changes) << c.name;
  }
  // A blank and an empty cell both mean no part, but the texts differ, so row 1 is still a change.
  EXPECT_EQ(NameRows(table, std::vector<int>{1, 2}, ""),
            (std::vector<PartChange>{{1, " ", ""}, {2, "TP_1MM", ""}}))
      << "an empty name clears";
}

// True for a blank cell as well as an empty one.
bool NoPartRow(const ComponentTable& table, int row) { return HasNoPart(table.Cell(kPart, row)); }
bool NewRow(const ComponentTable& table, int row) { return IsMarkedNew(table.Cell(kPart, row)); }

TEST(FindNextRowTest, GoesOnAfterTheCurrentRowAndWrapsAround) {
  // The vector counts from 0 and the table from 1: rows[3] and rows[8] are table rows 4 and 9.
  std::vector<RowCells> rows(10, RowCells{"F", "7400", " R"});
  rows[3].part = " ";
  rows[8].part = "";
  ComponentTable table = MakeTable(rows);
  table.SetCell(kPart, 0, kNoPart);  // row 0 would qualify, but is never tested
  const struct {
    int current;
    int found;
  } cases[] = {
      {0, 4},  {1, 4},  {3, 4},  {4, 9},
      {5, 9},  {9, 4},  {10, 4},  // from the last row, around to the top
      {-1, 4}, {50, 4},           // outside the data rows: from row 1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindNextRow(table, c.current, NoPartRow), c.found) << "from row " << c.current;
  }
}

// The search goes full circle, so a current row that is the only match is found again.
TEST(FindNextRowTest, TheCurrentRowComesLastAndNoneIsZero) {
  ComponentTable table = MakeTable(std::vector<RowCells>(5, RowCells{"F", "7400", " R"}));
  table.SetCell(kPart, 3, kNoPart);
  EXPECT_EQ(FindNextRow(table, 3, NoPartRow), 3);
  table.SetCell(kPart, 3, "7400");
  EXPECT_EQ(FindNextRow(table, 3, NoPartRow), 0);

  ComponentTable header_only(1);
  header_only.SetCell(kPart, 0, kNoPart);
  EXPECT_EQ(FindNextRow(header_only, 0, NoPartRow), 0);
}

// A cell is new if it begins with NEW in capitals: NEWER in row 2 is a hit, while "New" and " NEW"
// are passed over. From row 4 the search wraps round to row 2.
TEST(FindNextRowTest, NewRowsAreCaseSensitive) {
  const ComponentTable table =
      MakeTable({{"F", "New", ""}, {"F", "NEWER", ""}, {"F", " NEW", ""}, {"F", "NEW", ""}});
  EXPECT_EQ(FindNextRow(table, 0, NewRow), 2);
  EXPECT_EQ(FindNextRow(table, 2, NewRow), 4);
  EXPECT_EQ(FindNextRow(table, 4, NewRow), 2);
}

TEST(FindNextRowTest, KeyJumpsFromRowToRow) {
  const ComponentTable table =
      MakeTable({{"F", "", " C1"}, {"F", "", " R1"}, {"F", "", " C2"}, {"F", "", " R2"}});
  int row = 1;
  std::vector<int> hits;
  for (unsigned char key : {'r', 'r', 'r', 'R', 'c', 'x'}) {
    const int found = FindNextRow(table, row, [key](const ComponentTable& t, int r) {
      return RefDesStartsWithKey(t.Cell(kRefDes, r), key);
    });
    hits.push_back(found);
    // A miss keeps the current row, so that the next key goes on from there and not from the
    // titles.
    if (found != 0) row = found;
  }
  EXPECT_EQ(hits, (std::vector<int>{2, 4, 2, 4, 1, 0}));
}

// The first character must be a blank and the second is compared with the key. ASCII letters match
// in either case on both sides, but beyond ASCII only the key is raised: key 0xE4 becomes 0xC4,
// which finds a cell with 0xC4 but not one with 0xE4.
TEST(RefDesStartsWithKeyTest, BlankThenTheKeyWithoutCaseForAsciiLetters) {
  const struct {
    std::string_view refdes;
    unsigned char key;
    bool matches;
  } cases[] = {
      {" R1", 'r', true},    {" R1", 'R', true},     {" r7", 'r', true},     {" r7", 'R', true},
      {" R", 'r', true},     {"R1", 'r', false},     {"  R1", 'r', false},   {" ", 'r', false},
      {"", ' ', false},      {" C1", 'r', false},    {" 1", '1', true},      {" [", '{', false},
      {" {", '[', false},    {" \xC4", 0xE4, true},  {" \xE4", 0xE4, false}, {" \xC4", 0xC4, true},
      {" \xF7", 0xF7, true}, {" \xD7", 0xF7, false}, {" \xFF", 0xFF, true},  {"\tR1", 'r', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RefDesStartsWithKey(c.refdes, c.key), c.matches)
        << "'" << c.refdes << "' key " << int{c.key};
  }
}

// Lower-case letters lose 0x20, as 0xE4 becomes 0xC4. The division sign 0xF7 lies among them but
// is no letter, and 0xFF, 0xDF and 0xB5 have no capital in Latin-1, so these stay. The characters
// on either side of a to z check the ends of the range.
TEST(UpperCase8BitTest, LatinOneLetters) {
  const struct {
    unsigned char c, upper;
  } cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'1', '1'},   {'`', '`'},
      {'{', '{'},   {0xE0, 0xC0}, {0xE4, 0xC4}, {0xFE, 0xDE}, {0xF7, 0xF7},
      {0xFF, 0xFF}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0xC4, 0xC4}, {0x00, 0x00},
  };
  for (const auto& c : cases) EXPECT_EQ(int{UpperCase8Bit(c.c)}, int{c.upper}) << int{c.c};
}

}  // namespace
}  // namespace tavrino
