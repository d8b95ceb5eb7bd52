/*
 * Checks the report on what differs between a saved map file and the table it is merged with.
 * MergeMapFileWithReport matches map lines to rows by reference and footprint, counts the parts
 * given back and sorts the rest into changed footprints, new components, gone components and
 * unread lines. DescribeEntry, DescribeCounts and WriteRevisionReport then turn that report into
 * text. The first two tests share one small map and table; the later ones use tables of a row or
 * two for single rules.
 */
#include "core/mapfile/revision_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tables.h"

namespace tavrino {
namespace {

using namespace std::string_literals;
using testing::AllCells;
using testing::MakeTable;
using testing::RowCells;

// A revision B in small, its cells as the netlist reader fills them: R1 is as it was, R16's and
// U4's footprints changed, U31 and C2 are new, C1 was saved without a part, R7 is gone.
std::vector<RowCells> RevisionB() {
  return {
      {"R0805 ", " ", " R1", "10k"}, {"R1206 ", " ", " R16", "10k"}, {"SO8 ", " ", " U31", "LM358"},
      {"C0603 ", " ", " C1", "  "},  {"SO14 ", " ", " U4", "  "},    {"C0603 ", " ", " C2", "  "},
  };
}

const char kMapOfRevisionA[] =
    " R1=RC0805-10K  :R0805 \n"
    " R16=RC0805-10K  :R0805 \n"
    "just a remark\n"
    " C1=   :C0603 \n"
    " R7=RC0805-1K  :R0805 \n"
    " U4=   :SO8 \n"
    "\n"
    " X9=  :\n";

TEST(RevisionReportTest, ListsWhatChangedSinceTheMapWasSaved) {
  const ComponentTable table = MakeTable(RevisionB());
  const RevisionMerge revision = MergeMapFileWithReport(kMapOfRevisionA, table);
  // This refers into revision, which therefore has to stay in a named variable.
  const RevisionReport& report = revision.report;

  // R1 alone gets its part back: C1 was saved without one, and the footprints of R16 and U4 no
  // longer agree.
  EXPECT_EQ(report.parts_back, 1);
  EXPECT_EQ(report.footprint_changes,
            (std::vector<FootprintChange>{{2, 2, "R16", "R0805", "R1206", "RC0805-10K"},
                                          {5, 6, "U4", "SO8", "SO14", " "}}));
  EXPECT_EQ(report.new_components,
            (std::vector<NewComponent>{{3, "U31", "SO8", "LM358"}, {6, "C2", "C0603", ""}}));
  EXPECT_EQ(report.gone_components, (std::vector<GoneComponent>{{5, "R7", "R0805", "RC0805-1K"}}));
  EXPECT_EQ(report.unread_lines,
            (std::vector<UnreadLine>{{3, MapLineFault::kNoEquals, "just a remark"},
                                     {7, MapLineFault::kEmpty, ""},
                                     {8, MapLineFault::kNoFootprint, " X9=  :"}}));
  EXPECT_FALSE(report.FitsExactly());
  EXPECT_EQ(AllCells(table), AllCells(MakeTable(RevisionB()))) << "the table is only read";
}

TEST(RevisionReportTest, TextIsTheSameForEveryFormOfTheMap) {
  const std::string expected =
      "Revision report: board.mpf merged into board.net\r\n"
      "1 part back, 2 footprints changed, 2 new, 1 gone, 3 lines unread\r\n"
      "\r\n"
      "Footprint changed: 2\r\n"
      "  R16: R0805 -> R1206, was RC0805-10K\r\n"
      "  U4: SO8 -> SO14, had no part\r\n"
      "\r\n"
      "New: 2\r\n"
      "  U31: SO8 (LM358)\r\n"
      "  C2: C0603\r\n"
      "\r\n"
      "Gone: 1\r\n"
      "  R7: R0805, RC0805-1K (line 5)\r\n"
      "\r\n"
      "Unread: 3\r\n"
      "  line 3: no \"=\" after the reference: \"just a remark\"\r\n"
      "  line 7: empty line\r\n"
      "  line 8: no footprint after \":\": \" X9=  :\"\r\n";
  std::string crlf;
  for (const char c : std::string(kMapOfRevisionA)) crlf += c == '\n' ? "\r\n" : std::string(1, c);
  for (const std::string& map : {std::string(kMapOfRevisionA), "\xEF\xBB\xBF" + crlf}) {
    const ComponentTable table = MakeTable(RevisionB());
    // The report is appended, so text that is already there must stay in front of it.
    std::string text = "kept";
    WriteRevisionReport(MergeMapFileWithReport(map, table).report, "board.net", "board.mpf", text);
    EXPECT_EQ(text, "kept" + expected);
  }
}

TEST(RevisionReportTest, AMapThatFitsLeavesEveryListEmpty) {
  // R1 already has the part that the map gives it and still counts as a part back: the count does
  // not ask whether the cell changed.
  const ComponentTable table = MakeTable({{"R0805 ", "RC0805-10K", " R1"}, {"SO8 ", " ", " U3"}});
  const char map[] = " R1=RC0805-10K  :R0805 \r\n U3=   :SO8 \r\n";
  const RevisionReport report = MergeMapFileWithReport(map, table).report;
  EXPECT_TRUE(report.FitsExactly());
  EXPECT_EQ(report.parts_back, 1);
  EXPECT_EQ(DescribeCounts(report),
            "1 part back, 0 footprints changed, 0 new, 0 gone, 0 lines unread");

  std::string text;
  WriteRevisionReport(report, "b.net", "b.mpf", text);
  EXPECT_EQ(text,
            "Revision report: b.mpf merged into b.net\r\n"
            "1 part back, 0 footprints changed, 0 new, 0 gone, 0 lines unread\r\n"
            "\r\nFootprint changed: 0\r\n\r\nNew: 0\r\n\r\nGone: 0\r\n\r\nUnread: 0\r\n");
}

// Where a row stands is decided by the last line that reaches it, as its Part cell is.
TEST(RevisionReportTest, RowsReachedBySeveralLinesOrByNone) {
  // A line goes down the rows with its reference to the first whose footprint agrees, and marks
  // those it passes as NEW. With rows A and B for U3, a line for A does not reach B, which is
  // reported as new; a line for B leaves A as a changed footprint and gives B the part.
  const struct {
    const char* name;
    std::vector<RowCells> rows;
    std::string map;
    int parts_back;
    std::vector<std::string> changed;  // "reference: old footprint, old part"
    std::vector<std::string> added;
  } cases[] = {
      {"a later line marks NEW",
       {{"A", " ", " U1"}},
       " U1=a  :A\n U1=b  :B\n",
       0,
       {"U1: B -> A, was b"},
       {}},
      {"a later line gives the part back",
       {{"A", " ", " U1"}},
       " U1=b  :B\n U1=a  :A\n",
       1,
       {},
       {}},
      {"the second row of a reference that a line matched first is new",
       {{"A", " ", " U3"}, {"B", " ", " U3"}},
       " U3=x  :A\n",
       1,
       {},
       {"U3: B"}},
      {"rows before the match are marked NEW",
       {{"A", " ", " U3"}, {"B", " ", " U3"}},
       " U3=x  :B\n",
       1,
       {"U3: B -> A, was x"},
       {}},
      {"a row saved as NEW is no part back", {{"A", "OLD", " U1"}}, " U1=NEW  :A\n", 0, {}, {}},
      {"a row without a reference is new", {{"A", " ", ""}}, " U1=x  :A\n", 0, {}, {": A"}},
      {"a reference kept with its blanks", {{"A ", " ", "  U1 "}}, "", 0, {}, {" U1 : A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RevisionReport report = MergeMapFileWithReport(c.map, MakeTable(c.rows)).report;
    EXPECT_EQ(report.parts_back, c.parts_back);
    // One leading blank of a reference is dropped and the others stay, so "  U1 " is listed as "
    // U1 ".
    std::vector<std::string> changed, added;
    for (const FootprintChange& change : report.footprint_changes) {
      changed.push_back(DescribeEntry(change));
    }
    for (const NewComponent& component : report.new_components) {
      added.push_back(DescribeEntry(component));
    }
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(added, c.added);
  }
}

TEST(RevisionReportTest, LongUnreadLinesAreCutAtACharacter) {
  const ComponentTable table = MakeTable({{"A", " ", " U1"}});
  // 59 bytes, then "é" (two bytes) across the 60th: the cut goes before it.
  const std::string long_line = std::string(59, 'x') + "\xC3\xA9" + std::string(1000, 'y');
  // Sixty bytes are still kept whole, without the dots.
  const std::string exact_line(60, 'z');
  // Neither line has an =, so both end up among the unread ones.
  const RevisionReport report =
      MergeMapFileWithReport(long_line + "\n" + exact_line + "\n", table).report;
  // Both entries are indexed below, so a wrong count has to stop the test here.
  ASSERT_EQ(report.unread_lines.size(), 2u);
  EXPECT_EQ(report.unread_lines[0].text, std::string(59, 'x') + "...");
  EXPECT_EQ(report.unread_lines[1].text, exact_line);
}

// A part of "" and one of " " both read as no part. The row and line of a footprint change are
// left out of its text, while gone and unread entries name their line.
TEST(RevisionReportTest, EntriesAsTheWindowListsThem) {
  EXPECT_EQ(DescribeEntry(FootprintChange{1, 2, "R16", "R0805", "R1206", "RC0805-10K"}),
            "R16: R0805 -> R1206, was RC0805-10K");
  EXPECT_EQ(DescribeEntry(FootprintChange{1, 2, "U4", "SO8", "SO14", ""}),
            "U4: SO8 -> SO14, had no part");
  EXPECT_EQ(DescribeEntry(NewComponent{3, "U31", "SO8", "LM358"}), "U31: SO8 (LM358)");
  EXPECT_EQ(DescribeEntry(GoneComponent{12, "R7", "R0805", " "}), "R7: R0805, no part (line 12)");
  EXPECT_EQ(DescribeEntry(UnreadLine{4, MapLineFault::kNoColon, " U1=P"}),
            "line 4: no \":\" after the part: \" U1=P\"");
}

}  // namespace
}  // namespace tavrino
