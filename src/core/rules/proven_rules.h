#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/rules/part_rules.h"
#include "core/table/component_table.h"

namespace tavrino {

// One part that rows of a footprint and remark have, with the references of those rows (as
// shown: R16), in row order.
struct PartUse {
  std::string part;
  std::vector<std::string> references;

  bool operator==(const PartUse&) const = default;
};

// A footprint and remark whose rows prove no rule.
struct LeftOutRule {
  enum Reason {
    kRowsDisagree,      // the rows have different parts
    kNoFootprint,       // a rule needs one
    kCommentFootprint,  // a footprint beginning with "#" would read as a comment
    kAnyRemarkText,     // a remark of "*" would read as any remark
    kTabOrLineBreak,    // a footprint, remark or part holds a tab or a line break
  };
  std::string footprint;
  std::string remark;
  Reason reason;
  std::vector<PartUse> parts;  // in the order of their first rows

  bool operator==(const LeftOutRule&) const = default;
};

// The rules a table proves: for each footprint and remark (compared as rules compare them) of
// the rows with a part, the part when every such row has the same one. Rows without a part and
// NEW rows prove nothing. Both lists are sorted by footprint, then remark (byte order); the
// rules have line number 0.
struct ProvenRules {
  std::vector<PartRule> rules;
  std::vector<LeftOutRule> left_out;
};
ProvenRules ProveRules(const ComponentTable& table);

// What a left-out footprint and remark is told as, e.g. "R0805 with remark 10k: the rows
// disagree: RC0805-10K (R1, R2), RC0805-10K1 (R7)". Each part lists at most four references,
// then how many more rows have it ("and 12 more").
std::string DescribeLeftOut(const LeftOutRule& left_out);

// What writing a rules file did to the rules of the file it replaces.
struct RulesFileUpdate {
  int rules = 0;    // rule lines in the file written
  int added = 0;    // proven rules the old file did not have
  int changed = 0;  // rule lines whose part the table proves different

  bool operator==(const RulesFileUpdate&) const = default;
};

// Appends to `out` the rules file that saving `proven` over a file holding `existing` (its whole
// bytes; empty for a new file) writes, with CR LF line ends. Every line of the existing file is
// kept as it reads (comments, blank lines, lines that hold no rule, and rules), except that a
// rule whose footprint and remark `proven` gives another part is written with that part; the
// proven rules it has no rule for follow, in their order. A new file begins with a comment
// saying what its lines are. A byte-order mark at the start of the existing file is kept, and so
// are the bytes of one that its first line begins with.
RulesFileUpdate WriteRulesFile(std::string_view existing, const std::vector<PartRule>& proven,
                               std::string& out);

}  // namespace tavrino
