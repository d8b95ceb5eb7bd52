/*
 * Turns the text of a rules file into part rules and matches them against the rows of a component
 * table. Reading goes line by line: blank lines and comments are passed over, a line that splits
 * into three usable fields becomes a rule, and one that does not is recorded as a problem without
 * ending the read. Reading and applying both look rules up by footprint and remark in a
 * RuleKeyIndex, where the first rule of a key stands for it. Applying returns a list of changes
 * and leaves the table as it is.
 */
#include "core/rules/part_rules.h"

#include "core/rules/rule_key_index.h"
#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

bool IsBlankOrComment(std::string_view line) {
  const size_t first = WithoutLineFeed(line).find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

// The tabs are checked before any field is set, so `fields` is untouched on kTooFewFields and
// kTooManyFields but filled on the later faults. The views point into `line` and live only as long
// as its bytes. An empty remark is no fault: "R0805<TAB><TAB>RC1" gives a rule for rows without a
// remark.
RuleLineFault SplitRuleLine(std::string_view line, RuleFields& fields) {
  line = WithoutLineFeed(line);
  const size_t first_tab = line.find('\t');
  if (first_tab == std::string_view::npos) return RuleLineFault::kTooFewFields;
  const size_t second_tab = line.find('\t', first_tab + 1);
  if (second_tab == std::string_view::npos) return RuleLineFault::kTooFewFields;
  if (line.find('\t', second_tab + 1) != std::string_view::npos) {
    return RuleLineFault::kTooManyFields;
  }
  fields.footprint = WithoutOuterBlanks(line.substr(0, first_tab));
  fields.remark = WithoutOuterBlanks(line.substr(first_tab + 1, second_tab - first_tab - 1));
  fields.part = WithoutOuterBlanks(line.substr(second_tab + 1));
  if (fields.footprint.empty()) return RuleLineFault::kNoFootprint;
  if (fields.part.empty()) return RuleLineFault::kNoPart;
  if (IsMarkedNew(fields.part)) return RuleLineFault::kPartMarkedNew;
  return RuleLineFault::kNone;
}

std::string_view DescribeFault(RuleLineFault fault) {
  switch (fault) {
    case RuleLineFault::kNone:
      break;
    case RuleLineFault::kTooFewFields:
      return "not a rule: fewer than three fields (FOOTPRINT<TAB>REMARK<TAB>PART)";
    case RuleLineFault::kTooManyFields:
      return "not a rule: more than three fields (FOOTPRINT<TAB>REMARK<TAB>PART)";
    case RuleLineFault::kNoFootprint:
      return "not a rule: no footprint";
    case RuleLineFault::kNoPart:
      return "not a rule: no part";
    case RuleLineFault::kPartMarkedNew:
      return "not a rule: a part beginning with NEW would mark rows NEW";
  }
  return "a rule";
}

std::string DescribeKey(std::string_view footprint, std::string_view remark) {
  std::string text(footprint.empty() ? std::string_view("no footprint") : footprint);
  if (remark.empty()) return text + " with no remark";
  if (remark == kAnyRemark) return text + " with any remark";
  return text + " with remark " + std::string(remark);
}

std::string DescribeConflict(const RuleConflict& conflict) {
  return "lines " + std::to_string(conflict.first_line_number) + " and " +
         std::to_string(conflict.line_number) + " give " +
         DescribeKey(conflict.footprint, conflict.remark) +
         " different parts: " + conflict.first_part + ", " + conflict.part;
}

PartRules ReadPartRules(std::string_view bytes) {
  PartRules read;
  LineReader reader(WithoutByteOrderMark(bytes));
  std::string_view line;
  while (reader.NextWithoutLineFeed(line)) {
    if (IsBlankOrComment(line)) continue;
    RuleFields fields;
    if (const RuleLineFault fault = SplitRuleLine(line, fields); fault != RuleLineFault::kNone) {
      read.problems.push_back({reader.LineNumber(), fault});
      continue;
    }
    read.rules.push_back({std::string(fields.footprint), std::string(fields.remark),
                          std::string(fields.part), reader.LineNumber()});
  }

  // Once every rule is read: the index views their texts, which must no longer move.
  RuleKeyIndex index(read.rules.size());
  for (size_t i = 0; i < read.rules.size(); ++i) {
    const PartRule& rule = read.rules[i];
    // Insert gives back the place of the first rule with this key, which is `i` itself when the
    // key is new; such a rule is then compared with itself and reports nothing.
    const int first = index.Insert(rule.footprint, rule.remark, static_cast<int>(i));
    const PartRule& first_rule = read.rules[static_cast<size_t>(first)];
    if (first_rule.part != rule.part) {
      read.conflicts.push_back({first_rule.line_number, rule.line_number, rule.footprint,
                                rule.remark, first_rule.part, rule.part});
    }
  }
  return read;
}

std::vector<PartChange> ApplyPartRules(const ComponentTable& table,
                                       const std::vector<PartRule>& rules) {
  RuleKeyIndex index(rules.size());
  for (size_t i = 0; i < rules.size(); ++i) {
    index.Insert(rules[i].footprint, rules[i].remark, static_cast<int>(i));
  }

  std::vector<PartChange> changes;
  // A netlist lists the components of a footprint and value in runs: the rule found for one row
  // often serves the next.
  std::string_view last_footprint, last_remark;
  int last_rule = -1;
  // Tells the empty views at the start from a row whose footprint and remark are both blank, which
  // still needs its own lookup.
  bool has_last = false;
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string_view part = table.Cell(kPart, row);
    // A NEW row's footprint changed: a rule for its new footprint and value names it as well.
    if (!HasNoPart(part) && !IsMarkedNew(part)) continue;
    const std::string_view footprint = WithoutOuterBlanks(table.Cell(kFootPrint, row));
    const std::string_view remark = WithoutOuterBlanks(table.Cell(kRemark, row));
    if (!has_last || footprint != last_footprint || remark != last_remark) {
      last_rule = index.Find(footprint, remark);
      // The row's own remark is tried first, so file order does not matter here: with "*" giving A
      // and "10k" giving B, a 10k row gets B and a 22k row A. A miss leaves -1, which is kept for
      // the next rows of the same key too.
      if (last_rule < 0) last_rule = index.Find(footprint, kAnyRemark);
      last_footprint = footprint;
      last_remark = remark;
      has_last = true;
    }
    if (last_rule >= 0) {
      changes.push_back({row, std::string(part), rules[static_cast<size_t>(last_rule)].part});
    }
  }
  return changes;
}

}  // namespace tavrino
