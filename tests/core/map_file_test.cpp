#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/mapfile/map_file.h"
#include "core/mapfile/map_merge.h"
#include "core/mapfile/revision_report.h"
#include "support/scan_merge.h"
#include "support/tables.h"

namespace tavrino {
namespace {

using namespace std::string_literals;
using testing::AllCells;
using testing::ColumnOf;
using testing::MakeTable;
using testing::RowCells;
using testing::ScanMergeMapFile;

// Problems as the user reads them: the line number and what went wrong there.
using Problems = std::vector<std::pair<int, std::string>>;
constexpr auto kUnsplittable = MapLineProblem::kUnsplittable;

std::pair<int, std::string> Skipped(int line) { return {line, "skipped, not a map line"}; }
// A line naming a reference the table does not have, named as the designer knows it (without
// the one blank before it), as the revision report names a gone component.
std::pair<int, std::string> Gone(int line, const std::string& shown_reference) {
  return {line, shown_reference + " gone from the netlist"};
}

// Turning problems into text lets the cases check the wording a user gets along with the kind of
// fault.
Problems Described(const std::vector<MapLineProblem>& problems) {
  Problems described;
  for (const MapLineProblem& p : problems)
    described.emplace_back(p.line_number, DescribeProblem(p));
  return described;
}

// The map file as WriteMapFile writes it; handed over in pieces, it must come out the same.
std::string MapOf(const ComponentTable& table) {
  std::string out;
  WriteMapFile(table, out);
  std::string in_pieces;
  WriteMapFile(table, [&in_pieces](std::string_view piece) { in_pieces.append(piece); });
  EXPECT_EQ(in_pieces, out);
  return out;
}

TEST(WriteMapFileTest, OneCrLfLinePerDataRow) {
  EXPECT_EQ(MapOf(MakeTable({{"DIP14 ", "7400", " U7"}})), " U7=7400  :DIP14 \r\n");
  EXPECT_EQ(MapOf(MakeTable({{"SO8 ", " ", " U3"}, {"", "", ""}})), " U3=   :SO8 \r\n=  :\r\n");
  EXPECT_EQ(MapOf(MakeTable({{"F\0\xFF"s, "P\x80\n", " R\x1A"}})),
            " R\x1A=P\x80\r\n  :F\0\xFF\r\n"s);
  EXPECT_EQ(MapOf(ComponentTable(1)), "");

  std::string fourteen;
  for (int i = 0; i < 14; ++i) fourteen += "=  :\r\n";
  ComponentTable initial(15);
  initial.SetCell(kRefDes, 0, "RefDes");
  EXPECT_EQ(MapOf(initial), fourteen);

  // Pieces end after some thousand rows; every row is written once, in order, across them.
  ComponentTable big(30'001);
  std::string expected;
  for (int row = 1; row < big.RowCount(); ++row) {
    big.SetCell(kRefDes, row, " R" + std::to_string(row));
    big.SetCell(kPart, row, row % 7 == 0 ? "NEW" : "RC0805-" + std::to_string(row % 13));
    big.SetCell(kFootPrint, row, "R0805 ");
    expected += std::string(big.Cell(kRefDes, row)) + "=" + std::string(big.Cell(kPart, row)) +
                "  :R0805 \r\n";
  }
  EXPECT_EQ(MapOf(big), expected);
}

TEST(SplitMapLineTest, SplitsAtTheSeparator) {
  // Leading "=" signs are passed over, the next "=" ends the reference, and the first "  :" after
  // it ends the part. In "U1=   :FP" that separator starts at the second blank, so one blank is
  // left as the part. The footprint runs to the line feed and may itself hold colons or another "
  // :". In "U1=::P:F:G", which has no "  :", the leading colons are passed over and P and F:G
  // remain.
  const struct {
    std::string_view line;
    std::string_view reference, part, footprint;
  } cases[] = {
      {" U7=7400  :DIP14 \n", " U7", "7400", "DIP14 "},
      {" U7=7400  :DIP14 ", " U7", "7400", "DIP14 "},
      {"U1=   :FP", "U1", " ", "FP"},
      {"U1=  :FP", "U1", "", "FP"},
      {"U1=A:B  :FP", "U1", "A:B", "FP"},
      {"U1=:X  :FP", "U1", ":X", "FP"},
      {"U1=A=B  :F=P:Q", "U1", "A=B", "F=P:Q"},
      {"U1=P  :F  :G", "U1", "P", "F  :G"},
      {"==U1=P  :F", "U1", "P", "F"},
      {"U1 =P  : F ", "U1 ", "P", " F "},
      // Without "  :" a bare ":" ends the part.
      {"U1=P:F", "U1", "P", "F"},
      {"U1=::P:F:G", "U1", "P", "F:G"},
      {"U1=P :F\n", "U1", "P ", "F"},
  };
  for (const auto& c : cases) {
    const std::optional<MapRecord> record = SplitMapLine(c.line);
    // Must stop the test here, because the record is dereferenced next.
    ASSERT_TRUE(record) << c.line;
    EXPECT_EQ(record->reference, c.reference) << c.line;
    EXPECT_EQ(record->part, c.part) << c.line;
    EXPECT_EQ(record->footprint, c.footprint) << c.line;
  }
}

TEST(SplitMapLineTest, FailsWithoutAllThreeFields) {
  // "=P  :F" fails because its only "=" is passed over as a leading one, and none is left to end
  // the reference. A line written for an empty reference therefore cannot be split again.
  for (std::string_view line : {"", "\n", "U1", "=", "===", "=P  :F", "=  :\n",
                                "U1=P  :", "U1=P  :\n", "U1=P", "U1=:::", "U1=P:", "U1=P:\n"}) {
    EXPECT_FALSE(SplitMapLine(line)) << "'" << line << "'";
  }
}

TEST(SplitMapLineTest, SaysWhyALineDoesNotSplit) {
  // The fault names the first field that is missing from left to right. In "U1=:::" the colons are
  // passed over and nothing remains for a part, so it is kNoPart and not a missing colon.
  const struct {
    std::string_view line;
    MapLineFault fault;
  } cases[] = {
      {" U7=7400  :DIP14 \n", MapLineFault::kNone},
      {"U1=P:F", MapLineFault::kNone},
      {"", MapLineFault::kEmpty},
      {"\n", MapLineFault::kEmpty},
      {"===", MapLineFault::kNoReference},
      {" U1", MapLineFault::kNoEquals},
      {"just a remark\n", MapLineFault::kNoEquals},
      {"U1=", MapLineFault::kNoPart},
      {"U1=:::", MapLineFault::kNoPart},
      {"U1=P", MapLineFault::kNoColon},
      {"U1=P  :", MapLineFault::kNoFootprint},
      {"U1=P:\n", MapLineFault::kNoFootprint},
      {"=  :", MapLineFault::kNoEquals},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FaultOfMapLine(c.line), c.fault) << "'" << c.line << "'";
    // Both functions must agree on every line: a record exists exactly when there is no fault.
    EXPECT_EQ(SplitMapLine(c.line).has_value(), c.fault == MapLineFault::kNone) << c.line;
  }
  EXPECT_EQ(DescribeFault(MapLineFault::kNoEquals), "no \"=\" after the reference");
  EXPECT_EQ(DescribeFault(MapLineFault::kNoFootprint), "no footprint after \":\"");
}

// The table most merge cases start from: U1 and U2 once, U3 three times.
std::vector<RowCells> MergeRows() {
  // Cells are footprint, part, reference. The footprints of U1 and U2 end in a blank that a map
  // line has to repeat to match, and U4 has no footprint at all.
  return {
      {"DIP14 ", " ", " U1"}, {"SO8 ", "OLD", " U2"}, {"A", "a1", " U3"},
      {"B", "b1", " U3"},     {"C", "c1", " U3"},     {"", " ", " U4"},
  };
}

TEST(MergeMapFileTest, MergesLineByLine) {
  const struct {
    const char* name;
    std::string map;
    std::vector<std::string> parts;
    Problems problems;
  } cases[] = {
      {"same footprint takes the part; another becomes NEW",
       " U1=7400  :DIP14 \n U2=LM358  :SO8\n",
       {"7400", "NEW", "a1", "b1", "c1", " "},
       {}},
      {"case and blanks match nothing",
       " u1=X  :DIP14 \nU1=X  :DIP14 \n U1 =X  :DIP14 \n U1=X  :dip14 \n U1=X  :DIP14\n",
       {"NEW", "OLD", "a1", "b1", "c1", " "},
       {Gone(1, "u1"), Gone(2, "U1"), Gone(3, "U1 ")}},
      {"later line wins",
       " U1=first  :DIP14 \n U1=second  :DIP14 \n U2=x  :SO8 \n U2=y  :TSSOP\n",
       {"second", "NEW", "a1", "b1", "c1", " "},
       {}},
      {"duplicates: rows before the match NEW, rows after kept",
       " U3=bb  :B\n",
       {" ", "OLD", "NEW", "bb", "c1", " "},
       {}},
      {"duplicates: no footprint matches, all NEW",
       " U3=zz  :Z\n",
       {" ", "OLD", "NEW", "NEW", "NEW", " "},
       {}},
      {"duplicates: first row matches, the others kept",
       " U3=aa  :A\n",
       {" ", "OLD", "aa", "b1", "c1", " "},
       {}},
      {"empty footprint never takes a part",
       " U4=P  :X\n",
       {" ", "OLD", "a1", "b1", "c1", "NEW"},
       {}},
      {"CR LF and a last line without line feed",
       " U1=7400  :DIP14 \r\n U2=x\r  :SO8 \r\n U3=cc  :C",
       {"7400", "x", "NEW", "NEW", "cc", " "},
       {}},
      // Lines with carriage returns elsewhere are put together again before they are split;
      // two of them one after the other must both stay whole.
      {"stray carriage returns dropped, in two lines running",
       " U1=7400 \r :DIP14 \r\r\n U2=LM358\r  :SO8 \r\n",
       {"7400", "LM358", "a1", "b1", "c1", " "},
       {}},
      {"Ctrl-Z ends the file",
       " U1=7400  :DIP14 \n\x1A U2=x  :SO8 \n",
       {"7400", "OLD", "a1", "b1", "c1", " "},
       {}},
      {"empty file", "", {" ", "OLD", "a1", "b1", "c1", " "}, {}},
      {"failing lines skipped, the rest merged",
       "\n U1\n=  :\n U1=P  :\n U1=P\n U9=P  :X\n U2=ok  :SO8 \n",
       {" ", "ok", "a1", "b1", "c1", " "},
       {Skipped(1), Skipped(2), Skipped(3), Skipped(4), Skipped(5), Gone(6, "U9")}},
      {"a netlist loaded as map changes no part",
       "PARTS\nDIP14 = U1;74HC00\n      U2;74HC04\nSO8 = U3;see: sheet 2\n\nNETS\nN1 = U1.1\n",
       {" ", "OLD", "a1", "b1", "c1", " "},
       {Skipped(1), Skipped(2), Skipped(3), Gone(4, "SO8 "), Skipped(5), Skipped(6), Skipped(7)}},
      {"every byte kept",
       " U1=\xFF\0\x80  :DIP14 \n"s,
       {"\xFF\0\x80"s, "OLD", "a1", "b1", "c1", " "},
       {}},
      {"a byte-order mark behind the start is part of its line",
       "\n\xEF\xBB\xBF U1=7400  :DIP14 \n",
       {" ", "OLD", "a1", "b1", "c1", " "},
       {Skipped(1), Gone(2, "\xEF\xBB\xBF U1")}},
  };
  // A UTF-8 byte-order mark at the start is not part of the first line: the same merge.
  const std::string mark = "\xEF\xBB\xBF";
  for (const auto& c : cases) {
    for (const std::string& map : {c.map, mark + c.map}) {
      SCOPED_TRACE(map == c.map ? "" : "byte-order mark");
      ComponentTable table = MakeTable(MergeRows());
      const Problems problems = Described(MergeMapFile(map, table));
      EXPECT_EQ(ColumnOf(table, kPart), c.parts) << c.name;
      EXPECT_EQ(problems, c.problems) << c.name;
      EXPECT_EQ(ColumnOf(table, kRefDes), ColumnOf(MakeTable(MergeRows()), kRefDes)) << c.name;
    }
  }
}

// A reference may begin with the bytes of a byte-order mark (a netlist's "FP =\xEF\xBB\xBFU1"), and
// a map saved from it then begins with them. The first line is read with them when a row has the
// reference it names so, and behind them otherwise, as the mark of a Windows editor.
TEST(MergeMapFileTest, FirstReferenceBeginningWithTheBytesOfAMark) {
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::vector<RowCells> rows;
    std::string map;
    std::vector<std::string> parts;
    Problems problems;
  } cases[] = {
      {"the reference has the bytes",
       {{"SO8", " ", mark + "U1"}, {"SO8", " ", " U2"}},
       mark + "U1=P1  :SO8\r\n U2=P2  :SO8\r\n",
       {"P1", "P2"},
       {}},
      {"a mark before a map line",
       {{"SO8", " ", " U1"}, {"SO8", " ", "U1"}},
       mark + " U1=P1  :SO8\r\nU1=P2  :SO8\r\n",
       {"P1", "P2"},
       {}},
      {"a mark before a reference without its blank",
       {{"SO8", " ", "U1"}},
       mark + "U1=P1  :SO8\r\n",
       {"P1"},
       {}},
      {"both references: the bytes first",
       {{"SO8", " ", "U1"}, {"SO8", " ", mark + "U1"}},
       mark + "U1=P1  :SO8\r\n",
       {" ", "P1"},
       {}},
      {"neither: gone, as without the bytes",
       {{"SO8", " ", " U1"}},
       mark + "U9=P1  :SO8\r\n",
       {" "},
       {Gone(1, "U9")}},
      {"a reference of the bytes alone", {{"SO8", " ", mark}}, mark + "=P1  :SO8\r\n", {"P1"}, {}},
      {"the bytes alone, no such reference: not a map line",
       {{"SO8", " ", " U1"}},
       mark + "=P1  :SO8\r\n",
       {" "},
       {Skipped(1)}},
      {"a map saved so, then by a Windows editor with its mark",
       {{"SO8", " ", mark + "U1"}},
       mark + mark + "U1=P1  :SO8\r\n",
       {"P1"},
       {}},
      {"a first line put together",
       {{"SO8", " ", mark + "U1"}, {"SO8", " ", "U1"}},
       mark + "U1=P\r1  :SO8\r\n",
       {"P1", " "},
       {}},
      {"a footprint changed: NEW",
       {{"SO14", " ", mark + "U1"}},
       mark + "U1=P1  :SO8\r\n",
       {"NEW"},
       {}},
      {"only the first line",
       {{"SO8", " ", mark + "U1"}, {"SO8", " ", "U2"}},
       mark + "U2=P2  :SO8\r\n" + mark + "U1=P1  :SO8\r\n",
       {"P1", "P2"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentTable merged = MakeTable(c.rows);
    EXPECT_EQ(Described(MergeMapFile(c.map, merged)), c.problems);
    EXPECT_EQ(ColumnOf(merged, kPart), c.parts);
    // Split all at once, as the merge with its report takes the lines, and the plain scan.
    ComponentTable from_lines = MakeTable(c.rows);
    const MapMerge report_merge = MergeMapFileWithReport(c.map, from_lines).merge;
    EXPECT_EQ(Described(report_merge.problems), c.problems);
    ApplyPartChanges(from_lines, report_merge.changes, /*undo=*/false);
    EXPECT_EQ(ColumnOf(from_lines, kPart), c.parts);
    ComponentTable scanned = MakeTable(c.rows);
    EXPECT_EQ(Described(ScanMergeMapFile(c.map, scanned)), c.problems);
    EXPECT_EQ(ColumnOf(scanned, kPart), c.parts);
  }
  // Saved and merged back, the row keeps its part; so does a map saved from it with a mark.
  const ComponentTable table =
      MakeTable({{"SO8 ", "LM358", mark + "U1"}, {"R0805 ", "RC0805", " R1"}});
  for (const std::string& saved : {MapOf(table), mark + MapOf(table)}) {
    ComponentTable reloaded = MakeTable({{"SO8 ", " ", mark + "U1"}, {"R0805 ", " ", " R1"}});
    const RevisionMerge revision = MergeMapFileWithReport(saved, reloaded);
    EXPECT_TRUE(revision.report.FitsExactly());
    EXPECT_EQ(revision.report.parts_back, 2);
    EXPECT_TRUE(MergeMapFile(saved, reloaded).empty());
    EXPECT_EQ(ColumnOf(reloaded, kPart), ColumnOf(table, kPart));
  }
}

TEST(MergeMapFileTest, SaveThenLoadGivesEveryPartBackExactly) {
  // Parts that contain the format's own characters. "7400  " is followed by the separator's two
  // blanks, so four stand before the colon; the first "  :" begins at the third of them and the
  // part keeps its two.
  const std::vector<std::string> parts = {"7400", " ", "",     "NEW", "A:B",     ":X",
                                          "A=B",  "=", "   x", "P ",  "\0\xFF"s, "7400  "};
  std::vector<RowCells> rows;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Each footprint holds "=", ":" and even "  :", which does no harm because the part has ended
    // before it. The numbered references keep every row distinct, so no other line can mark it
    // NEW.
    rows.push_back({"FP:=" + std::to_string(i) + "  :x", parts[i], " R" + std::to_string(i)});
  }
  ComponentTable table = MakeTable(rows);
  for (int round = 0; round < 3; ++round) {
    const std::string map = MapOf(table);
    // Overwriting the parts first proves that the values compared below come from the map. Row 0
    // is left out, as it holds the titles.
    for (int row = 1; row < table.RowCount(); ++row) table.SetCell(kPart, row, "changed");
    EXPECT_TRUE(MergeMapFile(map, table).empty());
    EXPECT_EQ(ColumnOf(table, kPart), parts) << "round " << round;
  }
}

TEST(MergeMapFileTest, SaveThenLoadWithDuplicatedReferences) {
  ComponentTable different =
      MakeTable({{"A", "pa", " U1"}, {"B", "pb", " U1"}, {"C", "pc", " U1"}});
  MergeMapFile(MapOf(different), different);
  // The line for B marks row A NEW again on its way down, and the line for C does so with A and B.
  // Only the last row keeps its part.
  EXPECT_EQ(ColumnOf(different, kPart), (std::vector<std::string>{"NEW", "NEW", "pc"}));

  ComponentTable equal = MakeTable({{"A", "pa", " U1"}, {"A", "pb", " U1"}, {"A", "pc", " U1"}});
  MergeMapFile(MapOf(equal), equal);
  // All three lines match the first row and stop there, so it takes pa, pb and finally pc, while
  // rows 2 and 3 are never reached.
  EXPECT_EQ(ColumnOf(equal, kPart), (std::vector<std::string>{"pc", "pb", "pc"}));
}

TEST(MergeMapFileTest, InitialEmptyRowsReadBackAsUnsplittable) {
  ComponentTable table(15);
  const std::string map = MapOf(table);
  const std::vector<MapLineProblem> problems = MergeMapFile(map, table);
  // Each of the 14 data rows was written as "=  :", which has no "=" left after the leading one is
  // passed over. So every line is a problem and no cell changes.
  ASSERT_EQ(problems.size(), 14u);
  EXPECT_EQ(problems.back().line_number, 14);
  EXPECT_EQ(problems.back().kind, kUnsplittable);
  for (const std::string& cell : AllCells(table)) EXPECT_EQ(cell, "");
}

// The indexed merge must give exactly what scanning the table for every line gives.
TEST(MergeMapFileTest, SameAsPlainScanOnRandomTablesAndMaps) {
  // Some cells longer than the 16 and 32 bytes the splitter looks at in one step, with "=" and
  // "  :" behind those; references beginning with the bytes of a byte-order mark.
  const std::vector<std::string> references = {" R1",
                                               " R2",
                                               " R3",
                                               " R4",
                                               "R1",
                                               " r1",
                                               "",
                                               " R1234567890123456789",
                                               "\xEF\xBB\xBFR1",
                                               "\xEF\xBB\xBF R2"};
  const std::vector<std::string> footprints = {
      "A", "B", "A ", "a", "C:D", "", "R0805_LONG_FOOTPRINT=1  :2 ", "F234567890123456789012345=7"};
  const std::vector<std::string> parts = {"P",
                                          " ",
                                          "",
                                          "NEW",
                                          "X:Y",
                                          "=Q",
                                          "7400",
                                          "RES_10K_TOLERANCE=5",
                                          "RES_10K_TOLERANCE_5PCT_0805_12345=X",
                                          "PART_NAME_OF_MORE_THAN_32_BYTES__  :X"};
  const std::vector<std::string> broken = {"\n", "=  :", " R1", " R1=P", " R1=P  :", "="};

  for (unsigned start_value = 1; start_value <= 400; ++start_value) {
    std::mt19937 rng(start_value);
    auto pick = [&rng](const std::vector<std::string>& from) -> const std::string& {
      return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
    };
    auto chance = [&rng](int percent) {
      return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
    };
    // Of 17 to 48 bytes, with "=", blanks and ":" anywhere.
    auto long_cell = [&rng, &chance]() {
      std::string cell(std::uniform_int_distribution<size_t>(17, 48)(rng), 'x');
      for (char& c : cell) {
        if (chance(20)) c = "= :"[std::uniform_int_distribution<int>(0, 2)(rng)];
      }
      return cell;
    };

    std::vector<RowCells> rows(std::uniform_int_distribution<int>(0, 30)(rng));
    for (RowCells& row : rows) row = {pick(footprints), pick(parts), pick(references)};

    std::vector<std::string> lines;
    const int line_count = std::uniform_int_distribution<int>(0, 40)(rng);
    for (int i = 0; i < line_count; ++i) {
      if (!lines.empty() && chance(15)) {
        lines.push_back(lines[std::uniform_int_distribution<size_t>(0, lines.size() - 1)(rng)]);
      } else if (chance(10)) {
        lines.push_back(pick(broken) + "\n");
      } else {
        const std::string reference = chance(10) ? " U9" : pick(references);
        lines.push_back(reference + "=" + (chance(20) ? long_cell() : pick(parts)) + "  :" +
                        (chance(10) ? long_cell() : pick(footprints)) +
                        (chance(20) ? "\r\n" : "\n"));
      }
      // Stray carriage returns anywhere before the line feed (before a CR LF too): the reader
      // has to put such a line together, and the merge must keep it until it is used.
      if (chance(20)) {
        std::string& line = lines.back();
        for (int n = std::uniform_int_distribution<int>(1, 2)(rng); n > 0; --n) {
          line.insert(std::uniform_int_distribution<size_t>(0, line.size() - 1)(rng), 1, '\r');
        }
      }
    }
    std::string map = chance(10) ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines) map += line;
    if (!map.empty() && chance(30)) map.pop_back();

    ComponentTable indexed = MakeTable(rows);
    ComponentTable scanned = MakeTable(rows);
    const std::vector<MapLineProblem> indexed_problems = MergeMapFile(map, indexed);
    const std::vector<MapLineProblem> scanned_problems = ScanMergeMapFile(map, scanned);
    ASSERT_EQ(AllCells(indexed), AllCells(scanned)) << "generator start value " << start_value;
    ASSERT_EQ(indexed_problems, scanned_problems) << "generator start value " << start_value;

    // The merge with its report: the same problems, and only cells that end with another text,
    // in row order; applied, they give the merged table, and undone the table as it was.
    ComponentTable changed = MakeTable(rows);
    const MapMerge merge = MergeMapFileWithReport(map, changed).merge;
    ASSERT_EQ(AllCells(changed), AllCells(MakeTable(rows))) << "the table is only read";
    ASSERT_EQ(merge.problems, scanned_problems) << "generator start value " << start_value;
    for (size_t i = 0; i < merge.changes.size(); ++i) {
      ASSERT_NE(merge.changes[i].before, merge.changes[i].after);
      if (i > 0) {
        ASSERT_LT(merge.changes[i - 1].row, merge.changes[i].row);
      }
    }
    ApplyPartChanges(changed, merge.changes, /*undo=*/false);
    ASSERT_EQ(AllCells(changed), AllCells(scanned)) << "generator start value " << start_value;
    ApplyPartChanges(changed, merge.changes, /*undo=*/true);
    ASSERT_EQ(AllCells(changed), AllCells(MakeTable(rows)));
  }
}

// The lines of a map as the merge takes them, split as SplitMapLine splits the lines a LineReader
// gives: common lines are split apart from the reader, and every other line must still come out
// as the reader gives it, wherever it stands in the map and however long it is.
TEST(MapLinesTest, SplitsEveryLineAsTheReaderGivesIt) {
  const std::string long_text(150, 'x');
  const std::vector<std::string> lines = {
      " R1=P  :SO8 \r\n",
      " R1=P  :SO8\n",
      "==R1=P  :SO8\r\n",   // the reference begins behind the leading "="
      " R1=P :SO8\r\n",     // one blank: a bare ":"
      " R1=  :SO8\r\n",     // no part
      " R1=X  :Y  :Z\r\n",  // the first "  :" ends the part
      " R1=P  :\r\n",       // no footprint
      " R1= :  :SO8\r\n",
      " R1=P\r  :SO8\r\n",  // a stray carriage return: put together
      " R1=P  :SO8\r\r\n",
      " R1=P  :SO8\r",
      "R1\r\n",
      "\r\n",
      " R" + long_text + "=P  :SO8\r\n",
      " R1=" + long_text + "  :SO8\r\n",
      " R1=P  :SO8 \x1A R2=Q  :SO8\r\n",  // the text ends at the Ctrl-Z
  };
  const std::string common = " R9=Q  :DIP14 \r\n";
  for (const std::string& line : lines) {
    // Alone, among common lines, and last with and without its line feed.
    for (const std::string& map : {line, common + line + common + common + common, common + line,
                                   common + line.substr(0, line.size() - 1)}) {
      LineReader reader(map);
      const map_merge::MapLines split(map);
      std::string_view read;
      size_t i = 0;
      for (; reader.NextWithoutLineFeed(read); ++i) {
        ASSERT_TRUE(split.Has(i)) << "map: " << map;
        const std::optional<MapRecord> record = SplitMapLine(read);
        ASSERT_EQ(split.IsSplit(i), record.has_value()) << "line " << i << " of " << map;
        if (record) {
          EXPECT_EQ(split.Record(i).reference, record->reference) << map;
          EXPECT_EQ(split.Record(i).part, record->part) << map;
          EXPECT_EQ(split.Record(i).footprint, record->footprint) << map;
        } else {
          EXPECT_EQ(split.Unsplit(i), read) << map;
        }
      }
      EXPECT_FALSE(split.Has(i)) << "map: " << map;
    }
  }
}

// A big map on a big table, its references found through the index with slots and rows asked for
// ahead: the merge must still be the plain scan's.
TEST(MergeMapFileTest, SameAsPlainScanOnABigMap) {
  std::mt19937 rng(7);
  const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const std::vector<std::string> footprints = {"R0805 ", "C0603 ", "SO8 "};
  std::vector<RowCells> rows(1500);
  for (RowCells& row : rows) {
    row = {footprints[static_cast<size_t>(below(3))], " ", " R" + std::to_string(below(1200))};
  }
  std::string map;
  for (int line = 0; line < 30'000; ++line) {
    if (below(50) == 0) {
      map += "not a map line\r\n";
      continue;
    }
    // Now and then a stray carriage return: the line is put together without it.
    const std::string part = below(40) == 0 ? "P\r" : "P";
    map += " R" + std::to_string(below(1300)) + "=" + part + std::to_string(line) + "  :" +
           footprints[static_cast<size_t>(below(3))] + "\r\n";
  }
  ComponentTable indexed = MakeTable(rows);
  ComponentTable scanned = MakeTable(rows);
  const std::vector<MapLineProblem> indexed_problems = MergeMapFile(map, indexed);
  EXPECT_EQ(indexed_problems, ScanMergeMapFile(map, scanned));
  EXPECT_EQ(AllCells(indexed), AllCells(scanned));
  // Split all at once, as the merge with its report takes them, the lines merge the same.
  ComponentTable from_lines = MakeTable(rows);
  const MapMerge report_merge = MergeMapFileWithReport(map, from_lines).merge;
  EXPECT_EQ(report_merge.problems, indexed_problems);
  ApplyPartChanges(from_lines, report_merge.changes, /*undo=*/false);
  EXPECT_EQ(AllCells(from_lines), AllCells(scanned));
}

}  // namespace
}  // namespace tavrino
