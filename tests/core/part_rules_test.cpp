/*
 * Follows part rules through their whole cycle: ReadPartRules turns text into rules,
 * ApplyPartRules turns rules into changes for rows without a part, ProveRules derives rules from
 * rows that have one, and WriteRulesFile merges those into a rules text. The key throughout is
 * footprint plus remark, compared exactly once the blanks around them are cut, and a remark of *
 * stands for any remark. Applying and proving return lists; a table changes when ApplyPartChanges
 * is run on it.
 */
#include "core/rules/part_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rules/proven_rules.h"
#include "core/rules/rule_key_index.h"
#include "support/tables.h"

namespace tavrino {
namespace {

using namespace std::string_literals;
using testing::ColumnOf;
using testing::MakeTable;
using testing::RowCells;

using Rules = std::vector<PartRule>;
using Problems = std::vector<RuleLineProblem>;

TEST(ReadPartRulesTest, ReadsRulesAndSkipsWhatIsNone) {
  const struct {
    const char* name;
    // A std::string because one case holds a zero byte; the s suffix on that literal keeps it,
    // where a plain literal would end there.
    std::string bytes;
    // The last field of a rule is its line, counted from 1 over all lines: SO8 after five comment
    // and blank lines has 6.
    Rules rules;
    Problems problems;
  } cases[] = {
      {"three rules, one with any remark, one with none",
       "R0805\t10k\tRC0805-10K\nC0603\t*\tCC0603\nSO8\t\tLM358\n",
       {{"R0805", "10k", "RC0805-10K", 1}, {"C0603", "*", "CC0603", 2}, {"SO8", "", "LM358", 3}},
       {}},
      {"comments and blank lines are none",
       "# parts\n\n   \n\t\t\n  # indented\nSO8\t\tLM358",
       {{"SO8", "", "LM358", 6}},
       {}},
      {"blanks around the fields are left out, blanks inside kept",
       "  CAP EL \t 10u 16V \t CE-10U \n",
       {{"CAP EL", "10u 16V", "CE-10U", 1}},
       {}},
      {"CR LF, a byte-order mark and a last line without line feed",
       "\xEF\xBB\xBFSO8\t\tLM358\r\nSO14\t\t7400",
       {{"SO8", "", "LM358", 1}, {"SO14", "", "7400", 2}},
       {}},
      {"exact and case-sensitive: nothing is folded",
       "r0805\t10K\trc0805\n",
       {{"r0805", "10K", "rc0805", 1}},
       {}},
      {"lines that are not rules are reported and skipped",
       "SO8 LM358\nSO8\tLM358\nSO8\tx\tLM358\textra\n\t10k\tR\nSO8\t10k\t \nSO8\t10k\tNEW\n"
       "SO8\t10k\tLM358\n",
       {{"SO8", "10k", "LM358", 7}},
       {{1, RuleLineFault::kTooFewFields},
        {2, RuleLineFault::kTooFewFields},
        {3, RuleLineFault::kTooManyFields},
        {4, RuleLineFault::kNoFootprint},
        {5, RuleLineFault::kNoPart},
        {6, RuleLineFault::kPartMarkedNew}}},
      {"every byte of a field kept",
       "F\xFF\0\tr\x80\tP\xC3\xA9\n"s,
       {{"F\xFF\0"s, "r\x80", "P\xC3\xA9", 1}},
       {}},
      {"empty file", "", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PartRules read = ReadPartRules(c.bytes);
    EXPECT_EQ(read.rules, c.rules);
    EXPECT_EQ(read.problems, c.problems);
    EXPECT_TRUE(read.conflicts.empty());
  }
}

TEST(ReadPartRulesTest, RulesForOneKeyWithDifferentPartsConflict) {
  const PartRules read = ReadPartRules(
      "R0805\t10k\tRC0805-10K\n"
      "R0805\t10k\tRC0805-10K\n"  // the same again: no conflict
      "R0805\t*\tRC0805\n"        // another key
      "R0805\t10k\tRC0805-10K1\n"
      "SO8\t\tLM358\n"
      "SO8\t\tLM324\n"
      "R0805\t10k\tRC0805-10K2\n");
  // A conflict removes nothing; the rules that disagree all stay in the list.
  EXPECT_EQ(read.rules.size(), 7u);
  EXPECT_EQ(read.conflicts,
            (std::vector<RuleConflict>{{1, 4, "R0805", "10k", "RC0805-10K", "RC0805-10K1"},
                                       {5, 6, "SO8", "", "LM358", "LM324"},
                                       {1, 7, "R0805", "10k", "RC0805-10K", "RC0805-10K2"}}));
  EXPECT_EQ(DescribeConflict(read.conflicts[0]),
            "lines 1 and 4 give R0805 with remark 10k different parts: RC0805-10K, RC0805-10K1");
  EXPECT_EQ(DescribeConflict(read.conflicts[1]),
            "lines 5 and 6 give SO8 with no remark different parts: LM358, LM324");
}

TEST(ReadPartRulesTest, ProblemsAsTheUserReadsThem) {
  EXPECT_EQ(DescribeFault(RuleLineFault::kTooFewFields),
            "not a rule: fewer than three fields (FOOTPRINT<TAB>REMARK<TAB>PART)");
  EXPECT_EQ(DescribeFault(RuleLineFault::kNoFootprint), "not a rule: no footprint");
  // The special remarks are put into words: * as any remark here, the empty one as no remark in
  // the conflict texts above.
  EXPECT_EQ(DescribeKey("C0603", "*"), "C0603 with any remark");
}

// Rows as the netlist reader and the window leave them: footprints with the blank before "=",
// "  " for no remark, " " for no part.
std::vector<RowCells> Board() {
  // The cells are footprint, part, reference and remark. Table rows count from 1, so R1 is row 1
  // and R7 is row 9 in the changes expected below.
  return {
      {"R0805 ", " ", " R1", "10k"},     // exact rule
      {"R0805 ", "", " R2", "1k"},       // any-remark rule
      {"R0805 ", "MINE", " R3", "10k"},  // has a part: kept
      {"R0805 ", "NEW", " R4", "10k"},   // NEW: its new footprint and value have a rule
      {"SO8 ", " ", " U1", "  "},        // no remark
      {"SO8 ", " ", " U2", "LM358"},     // no rule for this remark, none for any
      {"r0805 ", " ", " R5", "10k"},     // case counts
      {"R0805 ", " ", " R6", "10k"},     // the run goes on after the others
      {"R0805", " ", " R7", " 10k "},    // blanks around cells do not count
  };
}

// A change holds the row, the part text it replaces and the new part. The old text is kept
// exactly, so a blank, an empty cell and NEW stay distinct in the expected lists.
TEST(ApplyPartRulesTest, NamesRowsWithoutAPartOrNewByFootprintAndRemark) {
  const ComponentTable table = MakeTable(Board());
  // The order of these lines matters. The rule for any remark comes first, yet R1 gets RC0805-10K,
  // so an exact key goes before * wherever it stands. Of two rules with one key the first counts,
  // which leaves the last line without effect.
  const Rules rules = ReadPartRules(
                          "R0805\t*\tRC0805\n"
                          "R0805\t10k\tRC0805-10K\n"
                          "SO8\t\tSO8-PART\n"
                          "SO8\t*\tNOT-FOR-U2-EITHER\n"
                          "R0805\t10k\tIGNORED-LATER-RULE\n")
                          .rules;
  // SO8 with any remark names U2; without that rule U2 stays without a part.
  EXPECT_EQ(ApplyPartRules(table, rules), (std::vector<PartChange>{{1, " ", "RC0805-10K"},
                                                                   {2, "", "RC0805"},
                                                                   {4, "NEW", "RC0805-10K"},
                                                                   {5, " ", "SO8-PART"},
                                                                   {6, " ", "NOT-FOR-U2-EITHER"},
                                                                   {8, " ", "RC0805-10K"},
                                                                   {9, " ", "RC0805-10K"}}));
  // Keeps the exact rules for R0805 with 10k and SO8 with no remark. Rows 2 and 6 drop out, since
  // rules for any remark had named them.
  const Rules without_any = {rules[1], rules[2]};
  EXPECT_EQ(ApplyPartRules(table, without_any), (std::vector<PartChange>{{1, " ", "RC0805-10K"},
                                                                         {4, "NEW", "RC0805-10K"},
                                                                         {5, " ", "SO8-PART"},
                                                                         {8, " ", "RC0805-10K"},
                                                                         {9, " ", "RC0805-10K"}}));
  EXPECT_TRUE(ApplyPartRules(table, {}).empty());
}

// A run of rows with one footprint and remark takes one lookup; a row that breaks the run must
// be looked up on its own, and so must the row after it.
TEST(ApplyPartRulesTest, RunsOfRowsAndTheRowsBetweenThem) {
  const ComponentTable table = MakeTable({{"A", " ", " 1", "x"},
                                          {"A", " ", " 2", "x"},
                                          {"A", " ", " 3", "y"},
                                          {"A", "P", " 4", "x"},
                                          {"A", " ", " 5", "x"},
                                          {"B", " ", " 6", "x"}});
  const Rules rules = ReadPartRules("A\tx\tAX\nA\ty\tAY\n").rules;
  ComponentTable named = table;
  ApplyPartChanges(named, ApplyPartRules(table, rules), /*undo=*/false);
  // Row 4 keeps its P, and row 5 after it must still get AX. Row 6 has a footprint without a rule
  // and stays blank.
  EXPECT_EQ(ColumnOf(named, kPart), (std::vector<std::string>{"AX", "AX", "AY", "P", "AX", " "}));
}

// Keys are found by a hash and told apart by their texts. R0805 with remark 7229R and with
// 76208R have the same hash: each is a key of its own when rules are read, applied, proven and
// saved.
TEST(RuleKeyIndexTest, KeysOfOneHashStayApart) {
  // An assertion that ends the test, because with different hashes the checks below would pass
  // without reaching the case they are for.
  ASSERT_EQ(RuleKeyIndex::Hash("R0805", "7229R"), RuleKeyIndex::Hash("R0805", "76208R"))
      << "the hash changed: find another pair of remarks of one hash for this test";

  RuleKeyIndex index;
  // Insert returns the number it is given when the key is new and the stored number when it is
  // known, so the third call returns 0 and its 2 is dropped. Find returns -1 for an unknown key.
  EXPECT_EQ(index.Insert("R0805", "7229R", 0), 0);
  EXPECT_EQ(index.Insert("R0805", "76208R", 1), 1);
  EXPECT_EQ(index.Insert("R0805", "7229R", 2), 0) << "the key has a number";
  EXPECT_EQ(index.Find("R0805", "7229R"), 0);
  EXPECT_EQ(index.Find("R0805", "76208R"), 1);
  EXPECT_EQ(index.Find("R0805", "7229"), -1);

  const PartRules read = ReadPartRules("R0805\t7229R\tRC0805-7K2\nR0805\t76208R\tRC0805-76K2\n");
  EXPECT_TRUE(read.conflicts.empty());
  const Rules both = {{"R0805", "7229R", "RC0805-7K2", 1}, {"R0805", "76208R", "RC0805-76K2", 2}};
  EXPECT_EQ(read.rules, both);

  // 76208R stands on both sides of 7229R, so neighbouring rows differ in key but not in hash.
  // Taking equal hashes for a run of one key would give R2 and R3 the part of the row before.
  const ComponentTable table = MakeTable({{"R0805 ", " ", " R1", "76208R"},
                                          {"R0805 ", " ", " R2", "7229R"},
                                          {"R0805 ", " ", " R3", "76208R"}});
  ComponentTable named = table;
  ApplyPartChanges(named, ApplyPartRules(table, read.rules), /*undo=*/false);
  EXPECT_EQ(ColumnOf(named, kPart),
            (std::vector<std::string>{"RC0805-76K2", "RC0805-7K2", "RC0805-76K2"}));

  const ProvenRules proven = ProveRules(named);
  EXPECT_EQ(proven.rules,
            (Rules{{"R0805", "7229R", "RC0805-7K2", 0}, {"R0805", "76208R", "RC0805-76K2", 0}}));
  EXPECT_TRUE(proven.left_out.empty());
  // Saved over a file with one of them, the other is added and neither changed.
  std::string saved;
  // The counts are the rules in the written file, those added and those replaced: here two, one
  // and none.
  EXPECT_EQ(WriteRulesFile("R0805\t76208R\tRC0805-76K2\r\n", proven.rules, saved),
            (RulesFileUpdate{2, 1, 0}));
  EXPECT_EQ(saved, "R0805\t76208R\tRC0805-76K2\r\nR0805\t7229R\tRC0805-7K2\r\n");
}

TEST(ProveRulesTest, ProvesAPartWhenEveryRowOfAKeyHasIt) {
  // Besides keys that prove a rule, some here would not survive saving and reading: #X would
  // become a comment, a tab would split the footprint into two fields, an empty footprint is a
  // fault, and a remark of * would match others.
  const ComponentTable table = MakeTable({
      {"R0805 ", "RC0805-10K", " R1", "10k"},
      {"SO8 ", "LM358", " U1", "  "},
      {"R0805", "RC0805-10K", " R2", " 10k"},  // the same key as R1
      {"R0805 ", "RC0805-1K", " R3", "1k"},
      {"R0805 ", "RC0805-1K1", " R4", "1k"},  // disagrees with R3
      {"R0805 ", " ", " R5", "1k"},           // no part: proves nothing
      {"R0805 ", "NEW", " R6", "1k"},         // NEW: proves nothing
      {"R0805 ", "RC0805-1K", " R7", "1k"},
      {"C0603 ", "CC0603", " C1", "*"},
      {"#X ", "P", " X1", "  "},
      {"", "P", " X2", "  "},
      {"A\tB ", "P", " X3", "  "},
  });
  const ProvenRules proven = ProveRules(table);
  EXPECT_EQ(proven.rules, (Rules{{"R0805", "10k", "RC0805-10K", 0}, {"SO8", "", "LM358", 0}}));
  // The list is sorted by footprint, which the checks with back() and index 3 below rely on.
  // References are gathered by part, so R3 and R7 stand together though R4 lies between them.
  EXPECT_EQ(proven.left_out, (std::vector<LeftOutRule>{
                                 {"", "", LeftOutRule::kNoFootprint, {{"P", {"X2"}}}},
                                 {"#X", "", LeftOutRule::kCommentFootprint, {{"P", {"X1"}}}},
                                 {"A\tB", "", LeftOutRule::kTabOrLineBreak, {{"P", {"X3"}}}},
                                 {"C0603", "*", LeftOutRule::kAnyRemarkText, {{"CC0603", {"C1"}}}},
                                 {"R0805",
                                  "1k",
                                  LeftOutRule::kRowsDisagree,
                                  {{"RC0805-1K", {"R3", "R7"}}, {"RC0805-1K1", {"R4"}}}},
                             }));
  EXPECT_EQ(DescribeLeftOut(proven.left_out.back()),
            "R0805 with remark 1k: the rows disagree: RC0805-1K (R3, R7), RC0805-1K1 (R4)");
  EXPECT_EQ(DescribeLeftOut(proven.left_out[3]),
            "C0603 with any remark: a remark of * would match any remark: CC0603 (C1)");
}

// A footprint whose rows carry two values or more, all with one part, proves a rule for any
// remark as well, so that a new value of a generic part is covered; one value alone does not,
// nor do values with different parts, nor a value whose rows disagree.
TEST(ProveRulesTest, OnePartOverSeveralValuesProvesARuleForAnyRemark) {
  const struct {
    const char* name;
    std::vector<RowCells> rows;
    // The rules with a remark of * alone; exact ones are sifted out below. Where the GND rows
    // disagree, TEST still proves TP_1MM for itself, but one proven value is too few for a rule
    // for any remark.
    Rules any_remark_rules;
  } cases[] = {
      {"two values, one part",
       {{"TP ", "TP_1MM", " TP1", "TEST"}, {"TP ", "TP_1MM", " TP2", "GND"}},
       {{"TP", "*", "TP_1MM", 0}}},
      {"one value, many rows",
       {{"TP ", "TP_1MM", " TP1", "TEST"}, {"TP ", "TP_1MM", " TP2", "TEST"}},
       {}},
      {"two values, two parts",
       {{"R0805 ", "RC0805-10K", " R1", "10k"}, {"R0805 ", "RC0805-1K", " R2", "1k"}},
       {}},
      {"a value whose rows disagree",
       {{"TP ", "TP_1MM", " TP1", "TEST"},
        {"TP ", "TP_1MM", " TP2", "GND"},
        {"TP ", "TP_2MM", " TP3", "GND"}},
       {}},
      {"no part and NEW rows prove nothing",
       {{"TP ", "TP_1MM", " TP1", "TEST"},
        {"TP ", " ", " TP2", "GND"},
        {"TP ", "NEW", " TP3", "X"}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rules any_remark;
    for (const PartRule& rule : ProveRules(MakeTable(c.rows)).rules) {
      if (rule.remark == kAnyRemark) any_remark.push_back(rule);
    }
    EXPECT_EQ(any_remark, c.any_remark_rules);
  }
  // Saved and read back, the rule names a new value of the footprint.
  std::string file;
  WriteRulesFile("", ProveRules(MakeTable(cases[0].rows)).rules, file);
  // VCC is in neither row the rules were proven from, so no exact rule fits and the one for any
  // remark has to name TP9.
  const ComponentTable next_board = MakeTable({{"TP ", " ", " TP9", "VCC"}});
  EXPECT_EQ(ApplyPartRules(next_board, ReadPartRules(file).rules),
            (std::vector<PartChange>{{1, " ", "TP_1MM"}}));
}

TEST(ProveRulesTest, ALongListOfRowsIsCut) {
  const LeftOutRule left_out{"R0805",
                             "",
                             LeftOutRule::kRowsDisagree,
                             {{"A", {"R1", "R2", "R3", "R4", "R5", "R6"}}, {"B", {"R7"}}}};
  // Four references of a part are written out and the others counted, so six give four and 2 more.
  // Each part is cut by itself, which leaves B whole.
  EXPECT_EQ(DescribeLeftOut(left_out),
            "R0805 with no remark: the rows disagree: A (R1, R2, R3, R4 and 2 more), B (R7)");
}

// Returns the text so that it can stand in a comparison. The counts go out through update, so the
// call must come before they are read.
std::string Written(std::string_view existing, const Rules& proven, RulesFileUpdate* update) {
  std::string out;
  *update = WriteRulesFile(existing, proven, out);
  return out;
}

TEST(WriteRulesFileTest, WritesANewFileOrMergesWithTheOldOne) {
  const Rules proven = {{"C0603", "100n", "CC0603-100N", 0},
                        {"R0805", "10k", "RC0805-10K", 0},
                        {"SO8", "", "LM358", 0}};
  const struct {
    const char* name;
    // In the last case, dropping the carriage return joins three bytes into what looks like a
    // byte-order mark. The next read would strip them, so a real mark is written in front. The
    // first line thus keeps a key that is not C0603, and the proven C0603 rule is added: 4 rules,
    // 1 added.
    std::string existing;
    // Lines that are no rule and rules the table says nothing about keep their place, and a rule
    // that is already right keeps its blanks. Line ends become CR LF, also on a last line that had
    // none, and new rules go to the end.
    std::string written;
    RulesFileUpdate update;
  } cases[] = {
      {"a new file",
       "",
       "# Part rules: FOOTPRINT<TAB>REMARK<TAB>PART, one a line; a REMARK of * matches any "
       "remark\r\n"
       "C0603\t100n\tCC0603-100N\r\nR0805\t10k\tRC0805-10K\r\nSO8\t\tLM358\r\n",
       {3, 3, 0}},
      {"the old file's lines stay; a part the table proves different is replaced; the rest "
       "follows",
       "# mine\n R0805 \t 10k \t RC0805-10K\nSO8\t\tLM324\nbroken line\nSO8\t*\tSO8-ANY\n\n",
       "# mine\r\n R0805 \t 10k \t RC0805-10K\r\nSO8\t\tLM358\r\nbroken line\r\nSO8\t*\tSO8-ANY\r\n"
       "\r\nC0603\t100n\tCC0603-100N\r\n",
       {4, 1, 1}},
      {"two rules for one key both take the proven part",
       "SO8\t\tLM324\r\nSO8\t\tLM2904\r\n",
       "SO8\t\tLM358\r\nSO8\t\tLM358\r\nC0603\t100n\tCC0603-100N\r\nR0805\t10k\tRC0805-10K\r\n",
       {4, 2, 2}},
      {"a byte-order mark is kept",
       "\xEF\xBB\xBF"
       "C0603\t100n\tCC0603-100N\r\nR0805\t10k\tRC0805-10K\r\nSO8\t\tLM358",
       "\xEF\xBB\xBF"
       "C0603\t100n\tCC0603-100N\r\nR0805\t10k\tRC0805-10K\r\nSO8\t\tLM358\r\n",
       {3, 0, 0}},
      {"a mark that a carriage return broke stays part of its line",
       "\xEF\r\xBB\xBF"
       "C0603\t100n\tCC0603-100N\r\nR0805\t10k\tRC0805-10K\r\nSO8\t\tLM358",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "C0603\t100n\tCC0603-100N\r\nR0805\t10k\tRC0805-10K\r\nSO8\t\tLM358\r\n"
       "C0603\t100n\tCC0603-100N\r\n",
       {4, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RulesFileUpdate update;
    EXPECT_EQ(Written(c.existing, proven, &update), c.written);
    EXPECT_EQ(update, c.update);
  }
}

// The rules a table proves, saved and read back, name its rows again once their parts are gone.
TEST(WriteRulesFileTest, ProvenRulesSavedAndAppliedGiveThePartsBack) {
  // R3 and R4 share a key but not a part, so they prove no rule and their parts do not come back.
  const ComponentTable table = MakeTable({
      {"R0805 ", "RC0805-10K", " R1", "10k"},
      {"R0805 ", "RC0805-10K", " R2", "10k"},
      {"SO8 ", "LM358", " U1", "  "},
      {"CAP EL ", "CE 10U", " C1", "10u 16V"},
      {"R0805 ", "RC0805-1K", " R3", "1k"},
      {"R0805 ", "RC0805-1K1", " R4", "1k"},
  });
  std::string file;
  WriteRulesFile("", ProveRules(table).rules, file);
  const PartRules read = ReadPartRules(file);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_TRUE(read.conflicts.empty());

  ComponentTable cleared = table;
  // Component rows start at 1. Parts have to go first, since ApplyPartRules skips a row that has
  // one and the check would then prove nothing.
  for (int row = 1; row < cleared.RowCount(); ++row) cleared.SetCell(kPart, row, " ");
  ApplyPartChanges(cleared, ApplyPartRules(cleared, read.rules), /*undo=*/false);
  EXPECT_EQ(ColumnOf(cleared, kPart),
            (std::vector<std::string>{"RC0805-10K", "RC0805-10K", "LM358", "CE 10U", " ", " "}));
}

}  // namespace
}  // namespace tavrino
