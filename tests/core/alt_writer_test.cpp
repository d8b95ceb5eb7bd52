#include <gtest/gtest.h>

#include <string>

#include "core/netlist/alt_writer.h"
#include "core/netlist/netlist_reader.h"
#include "support/tables.h"

namespace tavrino {
namespace {

using namespace std::string_literals;
using testing::MakeTable;

// The ALT netlist as WriteAltNetlist writes it. Handed over in pieces, it must come out the same,
// and with the nets a view of the netlist where they stand in it with CR LF line ends.
struct AltPieces {
  std::string alt;
  bool nets_in_netlist = false;
};
AltPieces InPieces(std::string_view netlist, const ComponentTable& table) {
  AltPieces pieces;
  WriteAltNetlist(netlist, table, [&](std::string_view piece) {
    pieces.alt.append(piece);
    pieces.nets_in_netlist |= !piece.empty() && piece.data() >= netlist.data() &&
                              piece.data() + piece.size() <= netlist.data() + netlist.size();
  });
  return pieces;
}

std::string Alt(std::string_view netlist, const ComponentTable& table) {
  std::string alt = "old";
  WriteAltNetlist(netlist, table, alt);
  EXPECT_EQ("old" + InPieces(netlist, table).alt, alt);
  return alt.substr(3);
}

TEST(WriteAltNetlistTest, WorkedExampleByteForByte) {
  const std::string netlist =
      "PARTS\nDIP14 = U1;74HC00\n      U2;74HC04\nSO8 = U3\n\nNETS\nnet1 U1.1 U2.1\nnet2 U3.4\n";
  ComponentTable table(15);
  ASSERT_EQ(ReadNetlist(netlist, table), 3);
  table.SetCell(kPart, 1, "DIP14X");
  table.SetCell(kPart, 3, "SO8X");

  const std::string expected =
      "PARTS\r\n"
      "DIP14X  =  U1;74HC00\r\n"
      "   =  U2;74HC04\r\n"
      "SO8X  =  U3;  \r\n"
      "\r\n"
      "NETS\r\n"
      "net1 U1.1 U2.1\r\n"
      "net2 U3.4\r\n";
  EXPECT_EQ(Alt(netlist, table), expected);

  std::string crlf;
  for (char c : netlist) crlf += c == '\n' ? "\r\n" : std::string(1, c);
  EXPECT_EQ(Alt(crlf, table), expected);
  EXPECT_TRUE(InPieces(crlf, table).nets_in_netlist) << "CR LF nets are taken where they stand";
  EXPECT_FALSE(InPieces(netlist, table).nets_in_netlist);
  // So are they up to a Ctrl-Z, as a DOS editor ends a file; nothing behind it is written.
  const AltPieces ended = InPieces(crlf + "\x1A" + netlist, table);
  EXPECT_EQ(ended.alt, expected);
  EXPECT_TRUE(ended.nets_in_netlist);
}

TEST(WriteAltNetlistTest, CopiesHeadAndTailAroundThePartLines) {
  // A part, the no-part marker, and a part left empty (as a map line " U1=  :DIP14 " gives it):
  // each is written as it stands, with no blank added or taken.
  const ComponentTable table = MakeTable(
      {{"F", "P1", " R1", "1k"}, {"F", " ", " R2", "  "}, {"DIP14", "", " U1", "74HC00"}});
  const std::string parts = "P1  =  R1;1k\r\n   =  R2;  \r\n  =  U1;74HC00\r\n";
  // Long enough to show a line being cut or split on its way through the writer.
  const std::string long_line(300, 'n');
  const struct {
    const char* name;
    std::string netlist;
    std::string alt;
  } cases[] = {
      {"old section and text before NETS dropped", "HEAD\nPARTS\nA = U1\n\n\nstuff\nNETS\nn1\n",
       "HEAD\r\nPARTS\r\n" + parts + "\r\nNETS\r\nn1\r\n"},
      {"no PARTS: copied whole", "a\nparts\n PARTS\nNETS\nc", "a\r\nparts\r\n PARTS\r\nNETS\r\nc"},
      {"PARTS without NETS ends with the part lines", "PARTS\nA = U1\n", "PARTS\r\n" + parts},
      {"later PARTS section is copied in the tail", "PARTS\nA = U1\nNETS\nn\nPARTS\nX = Y\nNETS\n",
       "PARTS\r\n" + parts + "\r\nNETS\r\nn\r\nPARTS\r\nX = Y\r\nNETS\r\n"},
      {"NETS before PARTS belongs to the head", "NETS\nPARTSX\nNETSY\n",
       "NETS\r\nPARTSX\r\n" + parts + "\r\nNETSY\r\n"},
      {"Ctrl-Z ends the copy in the tail",
       "PARTS\nNETS\nn1\x1A"
       "garbage\n",
       "PARTS\r\n" + parts + "\r\nNETS\r\nn1"},
      {"Ctrl-Z ends the copy in the head",
       "he\x1A"
       "d\nPARTS\n",
       "he"},
      {"long lines copied whole", long_line + "\nPARTS\nNETS\n" + long_line + "\n",
       long_line + "\r\nPARTS\r\n" + parts + "\r\nNETS\r\n" + long_line + "\r\n"},
      {"carriage returns dropped, every other byte kept",
       "\0\xFF\r\x80\r\nPARTS\r\nNETS\r\n\x1B\0\n"s,
       "\0\xFF\x80\r\nPARTS\r\n"s + parts + "\r\nNETS\r\n\x1B\0\r\n"s},
      {"empty netlist", "", ""},
  };
  // A UTF-8 byte-order mark in front is not part of the first line and stays in front.
  const std::string mark = "\xEF\xBB\xBF";
  // The blank line before the NETS line is the writer's own: input with none gets one, and input
  // with several, or with other text there, still gets just one. With the mark in front, a PARTS
  // on the first line must still be recognized, and an empty netlist gives the mark alone.
  for (const auto& c : cases) {
    EXPECT_EQ(Alt(c.netlist, table), c.alt) << c.name;
    EXPECT_EQ(Alt(mark + c.netlist, table), mark + c.alt) << c.name << ", byte-order mark";
  }
}

// Part lines are handed over some thousand rows a piece; every row is written once, in order,
// across them, and the nets follow the last.
TEST(WriteAltNetlistTest, APieceAtATimeWritesEveryRowOnce) {
  std::string netlist = "( big )\r\nPARTS\r\n";
  std::string parts;
  for (int row = 1; row <= 20'000; ++row) {
    netlist += "R0805 = R" + std::to_string(row) + ";" + std::to_string(row % 97) + "k\r\n";
    parts += "   =  R" + std::to_string(row) + ";" + std::to_string(row % 97) + "k\r\n";
  }
  netlist += "NETS\r\nN1 = R1.1, R2.2\r\n";
  ComponentTable table(1);
  ASSERT_EQ(ReadNetlist(netlist, table), 20'000);
  const AltPieces pieces = InPieces(netlist, table);
  EXPECT_EQ(pieces.alt, "( big )\r\nPARTS\r\n" + parts + "\r\nNETS\r\nN1 = R1.1, R2.2\r\n");
  EXPECT_TRUE(pieces.nets_in_netlist);
  EXPECT_EQ(Alt(netlist, table), pieces.alt);
}

TEST(WriteAltNetlistTest, WritesTheTableAsItStands) {
  ComponentTable table(15);
  ASSERT_EQ(ReadNetlist("PARTS\nDIP = U1;a\nSO8 = U2;b\n", table), 2);
  table.SetCell(kPart, 2, "LM358");

  // An empty section fills no row: the rows of the netlist before are written.
  const std::string empty_section = "PARTS\n\nNETS\nn\n";
  // The count is 0, yet the rows of U1 and U2 remain, with the LM358 set above.
  ASSERT_EQ(ReadNetlist(empty_section, table), 0);
  EXPECT_EQ(Alt(empty_section, table),
            "PARTS\r\n   =  U1;a\r\nLM358  =  U2;b\r\n\r\nNETS\r\nn\r\n");

  // A table of one row has only its title row, so no part line appears, but the blank line and the
  // NETS section do.
  EXPECT_EQ(Alt(empty_section, ComponentTable(1)), "PARTS\r\n\r\nNETS\r\nn\r\n");
}

}  // namespace
}  // namespace tavrino
