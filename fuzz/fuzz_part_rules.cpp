// A table from a fuzzed netlist and fuzzed bytes as a rules file.
//
// The reader must give what a plain reading of the lines gives (each line a rule, a problem, or
// blank or a comment); applying the rules must give what scanning them for each row gives. The
// rules the table proves must hold for every row of their footprint and remark, saved as a new
// file they must read back as they were and give those rows their parts again, and saved over
// the fuzzed file they must replace exactly its rules they disprove.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/netlist/netlist_reader.h"
#include "core/rules/part_rules.h"
#include "core/rules/proven_rules.h"
#include "core/textfile/text_encoding.h"
#include "fuzz_checks.h"
#include "plain_lines.h"

using namespace tavrino;
using tavrino::fuzz::Check;

namespace {

// Takes away blanks only, no tabs, since tabs separate the fields. The result is a view into
// `text`, so whoever keeps it past the life of that text must copy it, as the rules and keys below
// do.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The reader done the plain way, line by line.
void PlainRead(std::string_view bytes, std::vector<PartRule>& rules,
               std::vector<RuleLineProblem>& problems) {
  const std::vector<std::string> lines = testing::PlainLines(WithoutByteOrderMark(bytes));
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    // Blank and comment lines count too, so the number is the line's place in the file and not the
    // rule's place in the list.
    const int number = static_cast<int>(i) + 1;
    // Tabs count as blank here, so a line of two tabs is skipped and not reported as three empty
    // fields. A '#' behind leading blanks or tabs still starts a comment.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    std::vector<std::string_view> fields;
    // Cuts at each tab and keeps empty fields: "F<tab><tab>P" gives "F", "" and "P", and a tab at
    // the end of the line adds an empty last field.
    for (size_t from = 0;;) {
      const size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    // The first fault found is the one reported, so the order of the tests matters: a line with an
    // empty footprint and the part "NEW" is kNoFootprint. An empty remark is no fault.
    RuleLineFault fault = RuleLineFault::kNone;
    if (fields.size() < 3) {
      fault = RuleLineFault::kTooFewFields;
    } else if (fields.size() > 3) {
      fault = RuleLineFault::kTooManyFields;
    } else if (Trimmed(fields[0]).empty()) {
      fault = RuleLineFault::kNoFootprint;
    } else if (Trimmed(fields[2]).empty()) {
      fault = RuleLineFault::kNoPart;
    } else if (Trimmed(fields[2]).starts_with("NEW")) {
      fault = RuleLineFault::kPartMarkedNew;
    }
    if (fault != RuleLineFault::kNone) {
      problems.push_back({number, fault});
    } else {
      rules.push_back({std::string(Trimmed(fields[0])), std::string(Trimmed(fields[1])),
                       std::string(Trimmed(fields[2])), number});
    }
  }
}

using Key = std::pair<std::string, std::string>;

// Trimmed as the fields of a rule are, so that the two compare equal: a remark of two blanks,
// which the netlist reader stores for an empty one, gives the same key as an empty remark field.
Key KeyOfRow(const ComponentTable& table, int row) {
  return {std::string(Trimmed(table.Cell(kFootPrint, row))),
          std::string(Trimmed(table.Cell(kRemark, row)))};
}

bool HasAPart(std::string_view part) { return !HasNoPart(part) && !IsMarkedNew(part); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view netlist, rules_bytes;
  fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size), netlist,
                   rules_bytes);
  ComponentTable table = fuzz::WindowTable();
  ReadNetlist(netlist, table);
  // Some rows with parts already, some NEW, so that the rules meet every kind of row.
  for (int row = 1; row < table.RowCount(); ++row) {
    if (row % 3 == 0) table.SetCell(kPart, row, table.Cell(kRefDes, row));
    if (row % 5 == 0) table.SetCell(kPart, row, "NEW");
  }

  // Reading.
  const PartRules read = ReadPartRules(rules_bytes);
  std::vector<PartRule> plain_rules;
  std::vector<RuleLineProblem> plain_problems;
  PlainRead(rules_bytes, plain_rules, plain_problems);
  Check(read.rules == plain_rules, "the reader gives the rules a plain reading gives");
  Check(read.problems == plain_problems, "the reader reports what a plain reading does");
  std::map<Key, const PartRule*> first_rule;
  std::vector<RuleConflict> plain_conflicts;
  for (const PartRule& rule : read.rules) {
    const auto [at, is_first] = first_rule.try_emplace({rule.footprint, rule.remark}, &rule);
    if (!is_first && at->second->part != rule.part) {
      plain_conflicts.push_back({at->second->line_number, rule.line_number, rule.footprint,
                                 rule.remark, at->second->part, rule.part});
    }
  }
  Check(read.conflicts == plain_conflicts, "conflicts are the rules a first rule contradicts");

  // Applying.
  const std::vector<PartChange> changes = ApplyPartRules(table, read.rules);
  std::vector<PartChange> scanned;
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string_view part = table.Cell(kPart, row);
    if (!HasNoPart(part) && !IsMarkedNew(part)) continue;
    const Key key = KeyOfRow(table, row);
    const PartRule* found = nullptr;
    for (const std::string& remark : {key.second, std::string(kAnyRemark)}) {
      for (const PartRule& rule : read.rules) {
        if (!found && rule.footprint == key.first && rule.remark == remark) found = &rule;
      }
    }
    if (found) scanned.push_back({row, std::string(part), found->part});
  }
  Check(changes == scanned, "applying gives what scanning the rules for each row gives");
  ApplyPartChanges(table, changes, /*undo=*/false);

  // Proving.
  const ProvenRules proven = ProveRules(table);
  std::map<Key, std::vector<int>> rows_of_key;
  for (int row = 1; row < table.RowCount(); ++row) {
    if (HasAPart(table.Cell(kPart, row))) rows_of_key[KeyOfRow(table, row)].push_back(row);
  }
  // A rule for any remark stands beside the rules of a footprint's values, when there are two
  // values or more, each proven, all with its part.
  std::vector<PartRule> value_rules;
  for (const PartRule& rule : proven.rules) {
    if (rule.remark != kAnyRemark) {
      value_rules.push_back(rule);
      continue;
    }
    int values = 0;
    for (const auto& [key, rows] : rows_of_key) {
      if (key.first != rule.footprint) continue;
      ++values;
      for (const int row : rows) {
        Check(Trimmed(table.Cell(kPart, row)) == rule.part,
              "every row of a footprint with a rule for any remark has its part");
      }
    }
    Check(values >= 2, "a rule for any remark is proven by two values or more");
  }
  Check(value_rules.size() + proven.left_out.size() == rows_of_key.size(),
        "every key of the rows with a part is proven or left out");
  for (const PartRule& rule : value_rules) {
    const auto rows = rows_of_key.find({rule.footprint, rule.remark});
    Check(rows != rows_of_key.end(), "a proven rule has rows");
    for (const int row : rows->second) {
      Check(Trimmed(table.Cell(kPart, row)) == rule.part,
            "every row of a proven rule has its part");
    }
  }
  for (const LeftOutRule& left_out : proven.left_out) {
    const auto rows = rows_of_key.find({left_out.footprint, left_out.remark});
    Check(rows != rows_of_key.end(), "a left-out key has rows");
    size_t told = 0;
    for (const PartUse& use : left_out.parts) told += use.references.size();
    Check(told == rows->second.size(), "a left-out key tells all its rows");
    Check(left_out.reason != LeftOutRule::kRowsDisagree || left_out.parts.size() > 1,
          "rows that disagree have more than one part");
  }

  // Saved as a new file, read back, applied to the rows with their parts taken away.
  std::string fresh;
  WriteRulesFile("", proven.rules, fresh);
  Check(fuzz::HasNoBareLineFeed(fresh), "the rules file has CR LF line ends only");
  PartRules reread = ReadPartRules(fresh);
  Check(reread.problems.empty() && reread.conflicts.empty(), "proven rules read back cleanly");
  for (PartRule& rule : reread.rules) rule.line_number = 0;
  Check(reread.rules == proven.rules, "proven rules read back as they were");
  ComponentTable cleared = table;
  for (const PartRule& rule : value_rules) {
    for (const int row : rows_of_key[{rule.footprint, rule.remark}]) {
      cleared.SetCell(kPart, row, " ");
    }
  }
  ApplyPartChanges(cleared, ApplyPartRules(cleared, reread.rules), /*undo=*/false);
  for (const PartRule& rule : value_rules) {
    for (const int row : rows_of_key[{rule.footprint, rule.remark}]) {
      Check(cleared.Cell(kPart, row) == rule.part, "saved rules give the rows their parts again");
    }
  }

  // Saved over the fuzzed file.
  std::string merged;
  const RulesFileUpdate update = WriteRulesFile(rules_bytes, proven.rules, merged);
  Check(fuzz::HasNoBareLineFeed(merged), "a merged rules file has CR LF line ends only");
  Check(!rules_bytes.starts_with(kUtf8ByteOrderMark) || merged.starts_with(kUtf8ByteOrderMark),
        "a byte-order mark is kept");
  const PartRules after = ReadPartRules(merged);
  Check(after.problems.size() == read.problems.size(), "lines that hold no rule are kept");
  Check(update.rules == static_cast<int>(after.rules.size()) &&
            update.rules == static_cast<int>(read.rules.size()) + update.added,
        "the old rules stay and the new ones are added");
  std::map<Key, std::string> proven_part;
  for (const PartRule& rule : proven.rules) proven_part[{rule.footprint, rule.remark}] = rule.part;
  size_t kept = 0;
  for (const PartRule& rule : after.rules) {
    const auto proof = proven_part.find({rule.footprint, rule.remark});
    if (proof != proven_part.end()) {
      Check(rule.part == proof->second, "a rule the table proves has the proven part");
    } else {
      ++kept;
    }
  }
  size_t unproven_before = 0;
  for (const PartRule& rule : read.rules) {
    unproven_before += proven_part.count({rule.footprint, rule.remark}) == 0;
  }
  Check(kept == unproven_before, "rules the table does not prove are all kept");
  return 0;
}
