#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/table/component_table.h"
#include "core/table/part_change.h"

namespace tavrino {

// Part rules name parts by footprint and remark (where netlists carry a component's value). A
// rules file is UTF-8 text, one rule a line: FOOTPRINT<TAB>REMARK<TAB>PART. Blank lines and
// lines whose first byte other than a blank is "#" are none. Footprints, remarks and parts are
// compared exactly and case-sensitively, without the blanks around them (the netlist puts one
// behind a footprint; a Remark cell of blanks is no remark, which an empty REMARK names).

// A REMARK that matches any remark. A rule with the row's own remark wins over it.
inline constexpr std::string_view kAnyRemark = "*";

struct PartRule {
  std::string footprint;  // never empty
  std::string remark;     // empty: no remark; kAnyRemark: any
  std::string part;
  int line_number = 0;  // in the rules file, counted from 1; 0 for a rule no file holds

  bool operator==(const PartRule&) const = default;
};

// Why a line that is not blank and no comment holds no rule.
enum class RuleLineFault {
  kNone,
  kTooFewFields,   // fewer than two tabs
  kTooManyFields,  // more than two tabs
  kNoFootprint,
  kNoPart,
  kPartMarkedNew,  // a part beginning with "NEW" would mark rows NEW
};

// The three fields of one rule line, without the blanks around them.
struct RuleFields {
  std::string_view footprint;
  std::string_view remark;
  std::string_view part;
};

// True for a line (with or without its line feed) that is no rule and no problem either: blank
// (blanks and tabs only) or a comment.
bool IsBlankOrComment(std::string_view line);

// Splits one line of a rules file (with or without its line feed) that is not blank or a
// comment into `fields`; returns kNone, or why it holds no rule.
RuleLineFault SplitRuleLine(std::string_view line, RuleFields& fields);

// What the fault means to the user, e.g. "not a rule: fewer than three fields".
std::string_view DescribeFault(RuleLineFault fault);

// A line that holds no rule.
struct RuleLineProblem {
  int line_number;
  RuleLineFault fault;

  bool operator==(const RuleLineProblem&) const = default;
};

// Two rules for the same footprint and remark that name different parts.
struct RuleConflict {
  int first_line_number;  // of the first rule for that footprint and remark
  int line_number;        // of the rule that names another part
  std::string footprint;
  std::string remark;
  std::string first_part;
  std::string part;

  bool operator==(const RuleConflict&) const = default;
};

// What "R0805 with remark 10k" is called in messages: "R0805 with remark 10k", "SO8 with no
// remark", "C0603 with any remark".
std::string DescribeKey(std::string_view footprint, std::string_view remark);

// E.g. "lines 3 and 7 give R0805 with remark 10k different parts: RC0805-10K, RC0805-10K1".
std::string DescribeConflict(const RuleConflict& conflict);

// A rules file read: its rules in file order, the lines that hold none (skipped), and every
// rule whose footprint and remark an earlier rule gives a different part. Rules with conflicts
// are not to be applied: the conflicts are an error to show, naming both lines.
struct PartRules {
  std::vector<PartRule> rules;
  std::vector<RuleLineProblem> problems;
  std::vector<RuleConflict> conflicts;
};

// Reads the bytes of a whole rules file, read behind a UTF-8 byte-order mark at their start,
// with any line ends (carriage returns are dropped, as in every text file read).
PartRules ReadPartRules(std::string_view bytes);

// The changes that give a part by `rules` to every data row without a part or marked NEW (not a
// row with a part) whose footprint and remark a rule matches, in row order; the table itself
// is not written (ApplyPartChanges does). Of the rules for a footprint and remark the first
// counts; ReadPartRules reports a later one that differs.
std::vector<PartChange> ApplyPartRules(const ComponentTable& table,
                                       const std::vector<PartRule>& rules);

}  // namespace tavrino
