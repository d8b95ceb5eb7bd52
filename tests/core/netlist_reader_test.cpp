/*
 * Checks how netlist text becomes rows of a ComponentTable, and whether a text counts as a netlist
 * at all. Most cases are tables of input and expected rows that go through ReadRows, which loads
 * the text with ReadNetlist into a new table, checks what holds for any load and returns the
 * remaining cells as Row values. Each cutting case is read again with other line ends, a
 * byte-order mark or bytes behind Ctrl-Z, and must give the same rows. HasPartsSection is checked
 * apart, because a section may be there and still fill no row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/netlist/netlist_reader.h"
#include "support/tables.h"

namespace tavrino {
namespace {

using namespace std::string_literals;
using testing::AllCells;
using testing::MakeTable;

// The UTF-8 byte-order mark that Windows editors save in front of the text.
const std::string kMark = "\xEF\xBB\xBF";

// The three cells that differ from case to case. No and Part are left out because ReadRows checks
// them itself.
struct Row {
  std::string footprint, refdes, remark;
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// The quotes make blanks at the ends of a cell visible when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "{'" << row.footprint << "', '" << row.refdes << "', '" << row.remark << "'}";
}

// Puts a carriage return before each line feed, even where one already stands: "x\r\n" becomes
// "x\r\r\n", which must still read as the same line.
std::string WithCrLf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Reads `netlist` into a fresh table and checks the row count, No and Part of every row.
std::vector<Row> ReadRows(std::string_view netlist) {
  ComponentTable table(15);
  const int filled = ReadNetlist(netlist, table);
  std::vector<Row> rows;
  // Nothing filled means the table keeps its 15 rows. Their cells were never numbered, so the
  // checks in the loop below would fail on them.
  if (filled == 0) {
    EXPECT_EQ(table.RowCount(), 15);
    return rows;
  }
  // Row 0 is the heading, so three components make four rows, numbered 1 to 3.
  EXPECT_EQ(table.RowCount(), filled + 1);
  for (int row = 1; row < table.RowCount(); ++row) {
    EXPECT_EQ(table.Cell(kNo, row), std::to_string(row));
    // A loaded component has one blank as its part, not an empty text.
    EXPECT_EQ(table.Cell(kPart, row), " ");
    rows.push_back({std::string(table.Cell(kFootPrint, row)), std::string(table.Cell(kRefDes, row)),
                    std::string(table.Cell(kRemark, row))});
  }
  return rows;
}

// Blanks around "=" stay in the cells: "DIP14 = U1;74HC00" gives "DIP14 " and " U1". The indent of
// a continuation line shrinks to one blank, and the footprint comes from the line above. Without a
// delimiter the remark is two blanks. As "=" is looked for first, "      U4;R=1k" gives the
// footprint "      U4;R" and the reference "1k", and the next line without "=" takes over that
// footprint.
TEST(ReadNetlistTest, CutsComponentLines) {
  const std::string long_footprint(80, 'F');
  const std::string long_reference(60, 'R');
  // The last case has lines of 61, 62, 63 and 64 bytes before the line feed (54 to 57 letters and
  // the seven bytes of " = U1;r"), so line ends fall on both sides of a block boundary.
  const struct {
    const char* name;
    std::string netlist;
    std::vector<Row> rows;
  } cases[] = {
      {"worked example",
       "PARTS\nDIP14 = U1;74HC00\n      U2;74HC04\nSO8 = U3\n",
       {{"DIP14 ", " U1", "74HC00"}, {"DIP14 ", " U2", "74HC04"}, {"SO8 ", " U3", "  "}}},
      {"only the first , or ; ends the reference",
       "PARTS\nR0805 = R1,R2;10k\n",
       {{"R0805 ", " R1", "R2;10k"}}},
      {"continuation without blank and before any footprint", "PARTS\nU7;x\n", {{"", "U7", "x"}}},
      {"line of blanks", "PARTS\nSO8 = U3\n      \n", {{"SO8 ", " U3", "  "}, {"SO8 ", " ", "  "}}},
      {"indents wider than sixteen blanks",
       "PARTS\nSO8 = U3\n" + std::string(20, ' ') + "U4;x\n" + std::string(40, ' ') + "\n",
       {{"SO8 ", " U3", "  "}, {"SO8 ", " U4", "x"}, {"SO8 ", " ", "  "}}},
      {"= in the remark makes a footprint that is carried",
       "PARTS\nDIP = U1\n      U4;R=1k\n      U5\n",
       {{"DIP ", " U1", "  "}, {"      U4;R", "1k", "  "}, {"      U4;R", " U5", "  "}}},
      {"line beginning with =",
       "PARTS\nDIP = U1\n= U2;x\n   U3\n",
       {{"DIP ", " U1", "  "}, {"", " U2", "x"}, {"", " U3", "  "}}},
      {"reference of delimiters only",
       "PARTS\nA =;;\nA = ;x;y\nA =\n",
       {{"A ", "", "  "}, {"A ", " ", "x;y"}, {"A ", "", "  "}}},
      {"blank lines do not end a section, NETSX does",
       "PARTS\nA = U1\n\n\nA = U2\nNETSX\nA = U3\n",
       {{"A ", " U1", "  "}, {"A ", " U2", "  "}}},
      {"a footprint met again, and its line carried on",
       "PARTS\nA = U1\nB = U2\nA = U3\n  U4\n",
       {{"A ", " U1", "  "}, {"B ", " U2", "  "}, {"A ", " U3", "  "}, {"A ", " U4", "  "}}},
      {"PARTS inside a section is a component line", "PARTS\nPARTS\n", {{"", "PARTS", "  "}}},
      {"PARTSLIST opens a section", "PARTSLIST\nA = U1\n", {{"A ", " U1", "  "}}},
      {"second section numbered on, lines between passed over",
       "head\nPARTS\nA = U1\nNETS\nnet = x\n  y\nPARTS\n  U2\nNETS\n",
       {{"A ", " U1", "  "}, {"A ", " U2", "  "}}},
      {"last line without line feed", "PARTS\nA = U1;r", {{"A ", " U1", "r"}}},
      {"a long line is one component",
       "PARTS\n" + long_footprint + " = " + long_reference + ";remark\n",
       {{long_footprint + " ", " " + long_reference, "remark"}}},
      {"carriage returns dropped anywhere", "PAR\rTS\nA\r = U1\r;x\r\n", {{"A ", " U1", "x"}}},
      {"every byte kept",
       "PARTS\n\xE4\0 = \xFF\x80;\0\x1B\n"s,
       {{"\xE4\0 "s, " \xFF\x80", "\0\x1B"s}}},
      {"lower-case or indented PARTS opens no section", "parts\nA = U1\n PARTS\nA = U2\n", {}},
      {"empty section", "PARTS\n\n\nNETS\nA = U1\n", {}},
      {"Ctrl-Z in the PARTS line ends the text", "PARTS\x1A\nA = U1\n", {}},
      {"Ctrl-Z before NETS ends the section", "PARTS\nA = U1\n\x1ANETS\nPARTS\n  U2\n",
       {{"A ", " U1", "  "}}},
      {"Ctrl-Z in the NETS line ends the text",
       "PARTS\nA = U1\nNETS\x1A\nPARTS\n  U2\n", {{"A ", " U1", "  "}}},
      {"Ctrl-Z in a component line ends the text", "PARTS\nA = U1;r\x1A\n  U2\n",
       {{"A ", " U1", "r"}}},
      {"empty file", "", {}},
      {"lines about as long as four blocks of sixteen bytes",
       "PARTS\n" + std::string(54, 'F') + " = U1;r\n" + std::string(55, 'F') + " = U2;r\n" +
           std::string(56, 'F') + " = U3;r\n" + std::string(57, 'F') + " = U4;r\n",
       {{std::string(54, 'F') + " ", " U1", "r"},
        {std::string(55, 'F') + " ", " U2", "r"},
        {std::string(56, 'F') + " ", " U3", "r"},
        {std::string(57, 'F') + " ", " U4", "r"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadRows(c.netlist), c.rows) << "LF";
    EXPECT_EQ(ReadRows(WithCrLf(c.netlist)), c.rows) << "CR LF";
    // If reading went on behind the Ctrl-Z, "X = Y" and "  Z" would add two rows.
    EXPECT_EQ(ReadRows(c.netlist + "\x1A"
                                   "\nPARTS\nX = Y\n  Z\n"),
              c.rows)
        << "Ctrl-Z";
    EXPECT_EQ(ReadRows(kMark + c.netlist), c.rows) << "byte-order mark";
    // Lines with some bytes behind them are looked at many bytes at a time.
    const std::string behind = "\x1A" + std::string(100, 'z');
    // The Ctrl-Z keeps the z bytes out of the result. Without it they would lengthen the remark
    // "r" of a last line that has no line feed.
    EXPECT_EQ(ReadRows(c.netlist + behind), c.rows) << "LF, bytes behind";
    EXPECT_EQ(ReadRows(WithCrLf(c.netlist) + behind), c.rows) << "CR LF, bytes behind";
  }
}

// Only the mark at the very start is passed over: anywhere else it is bytes of a line.
TEST(ReadNetlistTest, AByteOrderMarkAtTheStartIsNotPartOfTheFirstLine) {
  // With a mark in front, "NETS" no longer begins its line, so the section stays open and the line
  // becomes a component whose reference keeps the three bytes.
  const struct {
    const char* name;
    std::string netlist;
    std::vector<Row> rows;
    bool has_parts;
  } cases[] = {
      {"before PARTS",
       kMark + "PARTS\r\nDIP14 = U1;74HC00\r\n",
       {{"DIP14 ", " U1", "74HC00"}},
       true},
      {"alone on the first line",
       kMark + "\r\nPARTS\r\nSO8 = U1\r\n",
       {{"SO8 ", " U1", "  "}},
       true},
      {"a second mark is part of the line", kMark + kMark + "PARTS\r\nSO8 = U1\r\n", {}, false},
      {"inside the file",
       "PARTS\n" + kMark + "SO8 = U1\n" + kMark + "NETS\n  U2\n",
       {{kMark + "SO8 ", " U1", "  "},
        {kMark + "SO8 ", kMark + "NETS", "  "},
        {kMark + "SO8 ", " U2", "  "}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadRows(c.netlist), c.rows);
    EXPECT_EQ(HasPartsSection(c.netlist), c.has_parts);
  }
}

TEST(ReadNetlistTest, FillingNoRowLeavesTableAsItWas) {
  const ComponentTable before = MakeTable({{"F1", "P1", " R1", "r1"}, {"F2", "NEW", " R2", "r2"}});
  // No text, no section, an empty section and a lower-case heading: each returns 0 for another
  // reason.
  for (std::string_view netlist : {"", "NETS\n", "PARTS\n\n\nNETS\n", "parts\nA = U1\n"}) {
    // A new copy for each netlist, so that a change made by one cannot show up in the next.
    ComponentTable table = before;
    EXPECT_EQ(ReadNetlist(netlist, table), 0) << netlist;
    EXPECT_EQ(AllCells(table), AllCells(before)) << netlist;
  }
}

TEST(HasPartsSectionTest, LooksForALineBeginningWithParts) {
  const struct {
    std::string netlist;
    bool has_parts;
  } cases[] = {
      {"( netlist )\nPARTS\nDIP14 = U1\nNETS\n", true},
      {"PARTS\n\nNETS\n", true},  // no component: still a netlist
      {"PARTS", true},
      {"PARTSLIST\n", true},
      {"NETS\nPA\rRTS\n", true},  // carriage returns are dropped wherever they stand
      {std::string(70000, 'x') + "\nPARTS\n", true},
      {"", false},
      {"NETS\nN1 U1.1\n", false},
      {"# Tavrino\n\nThe PARTS section\n", false},
      {" PARTS\n", false},
      {"parts\n", false},
      {"NETS\n\x1APARTS\n", false},  // nothing after Ctrl-Z is read
  };
  for (const auto& c : cases) {
    // Cut to 40 bytes because one case begins with a line of 70000.
    SCOPED_TRACE(c.netlist.substr(0, 40));
    EXPECT_EQ(HasPartsSection(c.netlist), c.has_parts);
    EXPECT_EQ(HasPartsSection(kMark + c.netlist), c.has_parts) << "byte-order mark";
  }
}

TEST(ReadNetlistTest, ShorterNetlistReplacesLongerOne) {
  std::string ten = "PARTS\n";
  for (int i = 1; i <= 10; ++i) ten += "OLD = X" + std::to_string(i) + ";old\n";
  ComponentTable table(15);
  ASSERT_EQ(ReadNetlist(ten, table), 10);
  // Stands for a part already assigned; the second load must not leave it on the new component in
  // row 2.
  table.SetCell(kPart, 2, "7400");

  // Stops the test on a wrong count, since the checks below read cells up to row 3.
  ASSERT_EQ(ReadNetlist("PARTS\nDIP14 = U1;a\n  U2;b\nSO8 = U3\n", table), 3);
  ASSERT_EQ(table.RowCount(), 4);
  EXPECT_EQ(table.Cell(kRefDes, 3), " U3");
  EXPECT_EQ(table.Cell(kPart, 2), " ");
  // U3 has no remark, so the "old" that row 3 held before must give way to the two blanks.
  EXPECT_EQ(table.Cell(kRemark, 3), "  ");
}

}  // namespace
}  // namespace tavrino
