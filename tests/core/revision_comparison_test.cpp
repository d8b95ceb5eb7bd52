/*
 * Compares an earlier netlist with a new one and lists components that came back under another
 * reference and values that changed under a kept part. Compare builds what this needs in a fixed
 * order: the new netlist is read into a table, the earlier map is merged, its parts are applied,
 * and then the netlists are compared. The comparison itself only finds; CarryRenumbered turns its
 * finds into part changes, and the report text looks in the table to say whether a part was
 * carried.
 */
#include "core/revision/revision_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mapfile/revision_report.h"
#include "core/netlist/netlist_reader.h"
#include "core/revision/netlist_nets.h"
#include "core/table/part_change.h"

namespace tavrino {
namespace {

using namespace std::string_literals;

// The new revision read, the earlier revision's map merged into it, and the two compared.
struct Compared {
  ComponentTable table;
  // What the merge reports, kept so that a test can run the comparison again on an altered table.
  RevisionReport report;
  RevisionComparison comparison;
};

Compared Compare(const std::string& earlier, const std::string& map, const std::string& netlist) {
  Compared compared;
  ReadNetlist(netlist, compared.table);
  RevisionMerge merge = MergeMapFileWithReport(map, compared.table);
  // Has to come before the comparison, which leaves out rows that already have a part as targets
  // of a renumbering and needs the kept parts to list changed values.
  ApplyPartChanges(compared.table, merge.merge.changes, /*undo=*/false);
  compared.report = std::move(merge.report);
  compared.comparison = CompareWithEarlier(earlier, netlist, compared.table, compared.report);
  return compared;
}

// The parts texts end with a line feed, so a blank line stands before NETS. With empty nets the
// section is there but holds none.
std::string Netlist(const std::string& parts, const std::string& nets) {
  return "( a board )\nPARTS\n" + parts + "\nNETS\n" + nets;
}

// Revision 1: R12 between U1's pins 1 and 2, C1 from pin 2 to pin 4.
const std::string kParts1 = "SO8 = U1;LM358\nR0805 = R12;10k\nC0603 = C1;100nF\n";
// The indented line continues N00002, so R12.2 and C1.1 are on one net with U1.2.
const std::string kNets1 =
    "N00001 = U1.1, R12.1\n"
    "N00002 = U1.2,\n"
    "        R12.2, C1.1\n"
    "N00003 = C1.2, U1.4\n";
// R12 has a part here, which matters: a gone component without one is not matched to a new one.
const std::string kMap1 =
    " U1=LM358_SO8  :SO8 \r\n R12=RES_0805  :R0805 \r\n C1=CAP_0603  :C0603 \r\n";

TEST(RevisionComparisonTest, ReadsTheMembersOfEveryNetsSection) {
  const std::string netlist =
      "NETS\nX1 = A.1\n"  // before any PARTS: no nets
      "PARTS\nSO8 = U1\nNETS\n"
      "N1 = U1.1, R5.1,\r\n"
      "        C7.2 U9.14\n"
      "\n"
      "N.2=R5.2=IC.A.3 name_only\n"
      "PARTS\nR = R5\n"
      "  X.9\n"  // a continuation line inside PARTS
      "NETS\n"
      "  Y.1\n"  // goes on with no net
      "net3 U1.1\tU2.1";
  std::vector<std::string> members;
  // Nets are numbered from 0 across sections, so net3 after the second NETS is 2, and the return
  // value is their count. The first word of a line is the net's name; commas, blanks, tabs and =
  // separate what follows. A member is cut at its last dot, IC.A.3 into IC.A and 3, and name_only,
  // which has no dot, is left out. X.9 stands in PARTS and Y.1 follows no net, so neither is
  // passed on.
  const int nets = ReadNets(netlist, [&](int net, std::string_view reference,
                                         std::string_view pin) {
    members.push_back(std::to_string(net) + " " + std::string(reference) + "." + std::string(pin));
  });
  EXPECT_EQ(nets, 3);
  EXPECT_EQ(members, (std::vector<std::string>{"0 U1.1", "0 R5.1", "0 C7.2", "0 U9.14", "1 R5.2",
                                               "1 IC.A.3", "2 U1.1", "2 U2.1"}));
}

// A gone component matches a new one when footprint and value agree and both meet the same pins of
// other components. Net names do not count: N00001 and N7 are alike because U1.1 is on both. The
// resistor may have its two pins swapped, but the transistor with pins 1 and 3 swapped is refused.
// One pin on another net is enough to prevent a match, and a component wired to itself alone
// offers nothing to go by.
TEST(RevisionComparisonTest, FindsRenumberedComponentsByTheirConnections) {
  const struct {
    const char* name;
    std::string earlier;
    std::string map;
    std::string netlist;
    // In the last case the capacitors settle first: C7 and C17 both meet pin 5 of U1. With that
    // pair known, R1 can be told from R2 and matched to R11. The list follows the order of the
    // components, not the order in which they were found.
    std::vector<std::string> renumbered;  // old -> new
    // Matches that are not one to one, in either direction. No part is carried for them, even
    // where R12 and R13 had the same one.
    std::vector<std::string> ambiguous;   // as listed
  } cases[] = {
      {"renumbered, the nets renamed too",
       Netlist(kParts1, kNets1),
       kMap1,
       Netlist("SO8 = U1;LM358\nR0805 = R15;10k\nC0603 = C1;100nF\n",
               "N7 = U1.1, R15.1\nN8 = U1.2, R15.2, C1.1\nN9 = C1.2, U1.4\n"),
       {"R12 -> R15"},
       {}},
      {"the earlier netlist saved with a byte-order mark and CR LF, nets written plainly",
       "\xEF\xBB\xBF( a board )\r\nPARTS\r\n" + kParts1 +
           "NETS\r\nn1 U1.1 R12.1\r\nn2 U1.2 R12.2 C1.1\r\nn3 C1.2 U1.4\r\n",
       kMap1,
       Netlist("SO8 = U1;LM358\nR0805 = R15;10k\nC0603 = C1;100nF\n",
               "N7 = U1.1, R15.1\nN8 = U1.2, R15.2, C1.1\nN9 = C1.2, U1.4\n"),
       {"R12 -> R15"},
       {}},
      {"a resistor drawn the other way round",
       Netlist(kParts1, kNets1),
       kMap1,
       Netlist("SO8 = U1;LM358\nR0805 = R15;10k\nC0603 = C1;100nF\n",
               "N7 = U1.1, R15.2\nN8 = R15.1, U1.2, C1.1\nN9 = C1.2, U1.4\n"),
       {"R12 -> R15"},
       {}},
      {"a transistor renumbered, its pins as before",
       Netlist(kParts1 + "SOT23 = Q1;BC847\n",
               kNets1 + "N4 = Q1.1, U1.5\nN5 = Q1.2, C1.2\nN6 = Q1.3, U1.6\n"),
       kMap1 + " Q1=BC847_SOT23  :SOT23 \r\n",
       Netlist("SO8 = U1;LM358\nR0805 = R12;10k\nC0603 = C1;100nF\nSOT23 = Q7;BC847\n",
               kNets1 + "N4 = Q7.1, U1.5\nN5 = Q7.2, C1.2\nN6 = Q7.3, U1.6\n"),
       {"Q1 -> Q7"},
       {}},
      {"a transistor whose collector and emitter changed places",
       Netlist(kParts1 + "SOT23 = Q1;BC847\n",
               kNets1 + "N4 = Q1.1, U1.5\nN5 = Q1.2, C1.2\nN6 = Q1.3, U1.6\n"),
       kMap1 + " Q1=BC847_SOT23  :SOT23 \r\n",
       Netlist("SO8 = U1;LM358\nR0805 = R12;10k\nC0603 = C1;100nF\nSOT23 = Q7;BC847\n",
               kNets1 + "N4 = Q7.3, U1.5\nN5 = Q7.2, C1.2\nN6 = Q7.1, U1.6\n"),
       {},
       {}},
      {"moved to another net as well",
       Netlist(kParts1, kNets1),
       kMap1,
       Netlist("SO8 = U1;LM358\nR0805 = R15;10k\nC0603 = C1;100nF\n",
               "N7 = U1.1, R15.1\nN8 = U1.2, C1.1\nN9 = C1.2, U1.4, R15.2\n"),
       {},
       {}},
      {"connected to nothing but itself",
       Netlist(kParts1, "N1 = R12.1, R12.2\nN2 = U1.2, C1.1\n"),
       kMap1,
       Netlist("SO8 = U1;LM358\nR0805 = R15;10k\nC0603 = C1;100nF\n",
               "N1 = R15.1, R15.2\nN2 = U1.2, C1.1\n"),
       {},
       {}},
      {"another value",
       Netlist(kParts1, kNets1),
       kMap1,
       Netlist("SO8 = U1;LM358\nR0805 = R15;4k7\nC0603 = C1;100nF\n",
               "N7 = U1.1, R15.1\nN8 = U1.2, R15.2, C1.1\nN9 = C1.2, U1.4\n"),
       {},
       {}},
      {"another footprint",
       Netlist(kParts1, kNets1),
       kMap1,
       Netlist("SO8 = U1;LM358\nR1206 = R15;10k\nC0603 = C1;100nF\n",
               "N7 = U1.1, R15.1\nN8 = U1.2, R15.2, C1.1\nN9 = C1.2, U1.4\n"),
       {},
       {}},
      {"gone without a part",
       Netlist(kParts1, kNets1),
       " U1=LM358_SO8  :SO8 \r\n R12=   :R0805 \r\n C1=CAP_0603  :C0603 \r\n",
       Netlist("SO8 = U1;LM358\nR0805 = R15;10k\nC0603 = C1;100nF\n",
               "N7 = U1.1, R15.1\nN8 = U1.2, R15.2, C1.1\nN9 = C1.2, U1.4\n"),
       {},
       {}},
      {"two gone fit one new",
       Netlist("SO8 = U1;LM358\nR0805 = R12;10k\n      R13;10k\n",
               "N1 = U1.1, R12.1, R13.1\nN2 = U1.2, R12.2, R13.2\n"),
       " U1=LM358_SO8  :SO8 \r\n R12=RES_0805  :R0805 \r\n R13=RES_0805  :R0805 \r\n",
       Netlist("SO8 = U1;LM358\nR0805 = R15;10k\n", "N1 = U1.1, R15.1\nN2 = U1.2, R15.2\n"),
       {},
       {"R12, R13 -> R15 (part RES_0805 not carried)"}},
      {"one gone fits two new",
       Netlist(kParts1, kNets1),
       kMap1,
       Netlist("SO8 = U1;LM358\nR0805 = R15;10k\n      R16;10k\nC0603 = C1;100nF\n",
               "N7 = U1.1, R15.1, R16.1\nN8 = U1.2, R16.2, R15.2, C1.1\nN9 = C1.2, U1.4\n"),
       {},
       {"R12 -> R15, R16 (part RES_0805 not carried)"}},
      // R1 and R2 look alike until C7 and C8, told apart by U1's pins 5 and 6, are found.
      {"renumbered neighbours, found one after the other",
       Netlist("SO14 = U1;74HC00\nR0805 = R1;10k\n      R2;10k\nC0603 = C7;1nF\n      C8;1nF\n",
               "A = U1.1, R1.1, R2.1\nB = R1.2, C7.1\nC = R2.2, C8.1\nD = C7.2, U1.5\n"
               "E = C8.2, U1.6\n"),
       " U1=74HC00  :SO14 \r\n R1=RES_A  :R0805 \r\n R2=RES_B  :R0805 \r\n"
       " C7=CAP_A  :C0603 \r\n C8=CAP_B  :C0603 \r\n",
       Netlist("SO14 = U1;74HC00\nR0805 = R11;10k\n      R12;10k\nC0603 = C17;1nF\n      C18;1nF\n",
               "1 = U1.1, R11.1, R12.1\n2 = R11.2, C17.1\n3 = R12.2, C18.1\n4 = C17.2, U1.5\n"
               "5 = C18.2, U1.6\n"),
       {"R1 -> R11", "R2 -> R12", "C7 -> C17", "C8 -> C18"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Compared compared = Compare(c.earlier, c.map, c.netlist);
    std::vector<std::string> renumbered;
    for (const Renumbering& renumbering : compared.comparison.renumbered) {
      renumbered.push_back(renumbering.old_reference + " -> " + renumbering.new_reference);
    }
    std::vector<std::string> ambiguous;
    for (const AmbiguousRenumbering& renumbering : compared.comparison.ambiguous) {
      ambiguous.push_back(DescribeEntry(renumbering));
    }
    EXPECT_EQ(renumbered, c.renumbered);
    EXPECT_EQ(ambiguous, c.ambiguous);
    // Holds for the case with 4k7 too: values are compared under one reference, and R12 no longer
    // exists to be compared with R15.
    EXPECT_TRUE(compared.comparison.value_changes.empty());
  }
}

TEST(RevisionComparisonTest, CarriesTheGoneComponentsPartToTheRowsStillWithout) {
  const std::string netlist =
      Netlist("SO8 = U1;LM358\nR0805 = R15;10k\nC0603 = C1;100nF\n",
              "N7 = U1.1, R15.1\nN8 = U1.2, R15.2, C1.1\nN9 = C1.2, U1.4\n");
  Compared compared = Compare(Netlist(kParts1, kNets1), kMap1, netlist);
  // The call to at() throws on an empty list, which fails the test cleanly. The reference stays
  // valid below because only the table is altered.
  const Renumbering& renumbering = compared.comparison.renumbered.at(0);
  EXPECT_EQ(renumbering, (Renumbering{2, 2, "R12", "R15", "R0805", "RES_0805"}));
  EXPECT_FALSE(IsCarried(compared.table, renumbering));

  // Returns the changes without writing them, so IsCarried turns true only after they are applied
  // and row 2 holds RES_0805.
  const std::vector<PartChange> changes = CarryRenumbered(compared.table, compared.comparison);
  EXPECT_EQ(changes, (std::vector<PartChange>{{2, " ", "RES_0805"}}));
  ApplyPartChanges(compared.table, changes, /*undo=*/false);
  EXPECT_TRUE(IsCarried(compared.table, renumbering));
  EXPECT_TRUE(CarryRenumbered(compared.table, compared.comparison).empty()) << "carried already";

  // NEW is left alone just as a typed part is; only a row still without a part takes the carried
  // one. The loop ends with NEW in row 2, and the second comparison below starts from that.
  for (const char* named : {"RES_TYPED", "NEW"}) {
    compared.table.SetCell(kPart, 2, named);
    EXPECT_TRUE(CarryRenumbered(compared.table, compared.comparison).empty()) << named;
    EXPECT_FALSE(IsCarried(compared.table, renumbering)) << named;
  }
  // Named before the comparison: not a component to carry a part to.
  const RevisionComparison again =
      CompareWithEarlier(Netlist(kParts1, kNets1), netlist, compared.table, compared.report);
  EXPECT_TRUE(again.renumbered.empty());
  EXPECT_TRUE(again.ambiguous.empty());
}

TEST(RevisionComparisonTest, ListsValuesChangedUnderAKeptPart) {
  // The nets are left empty because changed values are found by reference, without connections.
  const std::string earlier =
      Netlist("SO8 = U3;LM358\nR0805 = R1;10k\n      R2\nC0603 = C1;100nF\nSO8 = U4;LM358\n", "");
  const std::string map =
      " U3=LM358_SO8  :SO8 \r\n R1=RES_10K  :R0805 \r\n R2=RES  :R0805 \r\n"
      " C1=   :C0603 \r\n U4=LM358_SO8  :SO8 \r\n";
  const std::string netlist = Netlist(
      "SO8 = U3;LM393\n"    // changed
      "R0805 = R1;10k \n"   // the same but for a blank
      "      R2;1k\n"       // had none
      "C0603 = C1;1uF\n"    // changed, but without a part
      "SO14 = U4;LM324\n",  // another footprint: NEW
      "");
  const Compared compared = Compare(earlier, map, netlist);
  // The leading number is the table row: U3 is 1 and R2 is 3, with R1 between them. Gaining a
  // value counts as a change, and the missing one is written as no value.
  EXPECT_EQ(compared.comparison.value_changes,
            (std::vector<ValueChange>{{1, "U3", "SO8", "LM358", "LM393", "LM358_SO8"},
                                      {3, "R2", "R0805", "", "1k", "RES"}}));
  EXPECT_EQ(DescribeEntry(compared.comparison.value_changes[0]),
            "U3 LM358 -> LM393, part LM358_SO8 kept");
  EXPECT_EQ(DescribeEntry(compared.comparison.value_changes[1]),
            "R2 no value -> 1k, part RES kept");
  EXPECT_TRUE(compared.comparison.renumbered.empty());
}

TEST(RevisionComparisonTest, EntriesAsTheReportListsThem) {
  const Renumbering renumbering{4, 9, "R12", "R15", "R0805", "RES_0805"};
  // Whether the part was carried is passed in and not stored in the entry, since it depends on
  // what the table holds at that time.
  EXPECT_EQ(DescribeEntry(renumbering, true), "R12 -> R15 (part RES_0805 carried)");
  EXPECT_EQ(DescribeEntry(renumbering, false), "R12 -> R15 (part RES_0805 not carried)");
  EXPECT_EQ(DescribeEntry(ValueChange{1, "C3", "C0603", "100nF", "", "CAP_100N"}),
            "C3 100nF -> no value, part CAP_100N kept");
  // The old references had different parts, so each is named with its own. Where the parts are the
  // same, the text gives the part once.
  EXPECT_EQ(DescribeEntry(AmbiguousRenumbering{
                {"R12", "R13"}, {"R15"}, {4}, {2, 3}, "R0805", {"RES_0805", "RES_0805_1%"}}),
            "R12, R13 -> R15 (R12 had RES_0805, R13 had RES_0805_1%; not carried)");
}

TEST(RevisionComparisonTest, TextAppendedToTheReport) {
  const std::string earlier = Netlist(
      "SO8 = U3;LM358\nR0805 = R12;10k\n      R20;1k\n      R21;1k\n",
      "N1 = U3.1, R12.1\nN2 = U3.2, R12.2\nN3 = U3.3, R20.1, R21.1\nN4 = U3.4, R20.2, R21.2\n");
  const std::string map =
      " U3=LM358_SO8  :SO8 \r\n R12=RES_10K  :R0805 \r\n R20=RES_1K  :R0805 \r\n"
      " R21=RES_1K_1%  :R0805 \r\n";
  // R15 has its pins the other way round and still matches R12. R20 and R21 lie between the same
  // two nets, so R30 fits both and the match is ambiguous.
  const std::string netlist =
      Netlist("SO8 = U3;LM393\nR0805 = R15;10k\n      R30;1k\n",
              "A = U3.1, R15.2\nB = R15.1, U3.2\nC = U3.3, R30.1\nD = R30.2, U3.4\n");
  Compared compared = Compare(earlier, map, netlist);
  const std::string lists =
      "\r\nValue changed: 1\r\n"
      "  U3 LM358 -> LM393, part LM358_SO8 kept\r\n"
      "\r\nRenumbered: 1\r\n"
      "  R12 -> R15 (part RES_10K carried)\r\n"
      "\r\nRenumbered, ambiguous: 1\r\n"
      "  R20, R21 -> R30 (R20 had RES_1K, R21 had RES_1K_1%; not carried)\r\n";
  const std::string title = "\r\nCompared with the earlier netlist board_rev1.net\r\n";

  std::string before_carrying = "report\r\n";
  WriteRevisionComparison(compared.comparison, "board_rev1.net", compared.table, before_carrying);
  // The expected text is lists with "not " put before the first "carried", the one in the R12
  // entry; the ambiguous entry comes later and stays as it is. A copy is altered because lists is
  // used again below.
  EXPECT_EQ(before_carrying,
            "report\r\n" + title + std::string(lists).replace(lists.find("carried"), 0, "not "));
  // The comparison is not run again: once the row holds RES_10K, the same entries are written as
  // carried.
  ApplyPartChanges(compared.table, CarryRenumbered(compared.table, compared.comparison), false);
  std::string carried;
  WriteRevisionComparison(compared.comparison, "board_rev1.net", compared.table, carried);
  EXPECT_EQ(carried, title + lists);

  std::string nothing;
  WriteRevisionComparison(RevisionComparison{}, "board_rev1.net", compared.table, nothing);
  EXPECT_EQ(nothing, title) << "lists without an entry are left out";
}

TEST(RevisionComparisonTest, NothingToCompareWithoutPartsOrNets) {
  // With kParts1, kNets1 and kMap1 this netlist gives R12 -> R15, as tested above, so an empty
  // result below comes from what each case takes away or spoils.
  const std::string netlist =
      Netlist("SO8 = U1;LM358\nR0805 = R15;10k\nC0603 = C1;100nF\n",
              "N7 = U1.1, R15.1\nN8 = U1.2, R15.2, C1.1\nN9 = C1.2, U1.4\n");
  const struct {
    const char* name;
    // One case has both sections in the wrong order: nets before any PARTS are not read, so it
    // counts as having none. The s suffix keeps the zero byte in the garbage text.
    std::string earlier;
    std::string netlist;
  } cases[] = {
      {"an empty earlier netlist", "", netlist},
      {"bytes that are no netlist", "\xFF\xFE garbage\0 U1.1 = R12.1\r\r\n\x1A NETS\n"s, netlist},
      {"nets but no PARTS", "NETS\n" + kNets1, netlist},
      {"PARTS but no NETS", "PARTS\n" + kParts1, netlist},
      {"NETS before PARTS", "NETS\n" + kNets1 + "PARTS\n" + kParts1, netlist},
      {"a new netlist without NETS", Netlist(kParts1, kNets1),
       "PARTS\nSO8 = U1;LM358\nR0805 = R15;10k\nC0603 = C1;100nF\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Compare(c.earlier, kMap1, c.netlist).comparison.IsEmpty());
  }
}

}  // namespace
}  // namespace tavrino
