#include "core/rules/proven_rules.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "core/rules/rule_key_index.h"
#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

namespace {

// What a new rules file begins with, for whoever opens it in an editor.
constexpr std::string_view kNewFileComment =
    "# Part rules: FOOTPRINT<TAB>REMARK<TAB>PART, one a line; a REMARK of * matches any remark";

constexpr size_t kReferencesShown = 4;

// The byte 0x1A counts as a line break because LineReader ends the text at the first one, so a
// rule holding it would be cut there.
bool HasTabOrLineBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\t\n\r\x1A", 4)) != std::string_view::npos;
}

// Why rows of this footprint, remark and part could prove no rule, even all alike: a rule line
// written for them would read back as something else, or as nothing.
std::optional<LeftOutRule::Reason> WhyNoRuleLine(std::string_view footprint,
                                                 std::string_view remark, std::string_view part) {
  // This test comes first, so a footprint that begins with # and also holds a tab is reported as
  // kTabOrLineBreak.
  if (HasTabOrLineBreak(footprint) || HasTabOrLineBreak(remark) || HasTabOrLineBreak(part)) {
    return LeftOutRule::kTabOrLineBreak;
  }
  if (footprint.empty()) return LeftOutRule::kNoFootprint;
  if (footprint.front() == '#') return LeftOutRule::kCommentFootprint;
  if (remark == kAnyRemark) return LeftOutRule::kAnyRemarkText;
  return std::nullopt;
}

// Serves both lists of ProvenRules. A key occurs once in them, so comparing footprint and remark
// is enough to fix the order.
template <class Keyed>
bool KeyBefore(const Keyed& a, const Keyed& b) {
  return std::tie(a.footprint, a.remark) < std::tie(b.footprint, b.remark);
}

// An empty remark still gets its tab, so the line has two tabs in a row and the part stays the
// third field.
void AppendRuleLine(const PartRule& rule, std::string& out) {
  out.append(rule.footprint).append("\t").append(rule.remark).append("\t").append(rule.part);
  out.append("\r\n");
}

}  // namespace

ProvenRules ProveRules(const ComponentTable& table) {
  // The rows of each footprint and remark, as views of the table's cells.
  struct Group {
    std::string_view footprint;
    std::string_view remark;
    std::string_view part;  // of its first row
    bool rows_disagree = false;
    std::optional<LeftOutRule::Reason> no_rule_line;
    int left_out = -1;  // its place in the list of left-out keys
  };
  std::vector<Group> groups;
  std::vector<int> group_of_row(static_cast<size_t>(table.RowCount()), -1);
  RuleKeyIndex index;
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string_view cell = table.Cell(kPart, row);
    if (HasNoPart(cell) || IsMarkedNew(cell)) continue;
    const std::string_view part = WithoutOuterBlanks(cell);
    const std::string_view footprint = WithoutOuterBlanks(table.Cell(kFootPrint, row));
    const std::string_view remark = WithoutOuterBlanks(table.Cell(kRemark, row));
    const int g = index.Insert(footprint, remark, static_cast<int>(groups.size()));
    if (g == static_cast<int>(groups.size())) {
      groups.push_back({footprint, remark, part, false, std::nullopt, -1});
    }
    Group& group = groups[static_cast<size_t>(g)];
    if (!group.no_rule_line) group.no_rule_line = WhyNoRuleLine(footprint, remark, part);
    if (part != group.part) group.rows_disagree = true;
    group_of_row[static_cast<size_t>(row)] = g;
  }

  ProvenRules proven;
  for (Group& group : groups) {
    if (!group.no_rule_line && !group.rows_disagree) {
      proven.rules.push_back(
          {std::string(group.footprint), std::string(group.remark), std::string(group.part), 0});
      continue;
    }
    group.left_out = static_cast<int>(proven.left_out.size());
    proven.left_out.push_back({std::string(group.footprint),
                               std::string(group.remark),
                               group.no_rule_line.value_or(LeftOutRule::kRowsDisagree),
                               {}});
  }
  // A footprint whose rows carry two values or more, all with one part, proves that its part
  // does not depend on the value: a rule for any remark names a new value of it too. One value
  // alone proves nothing of the kind.
  struct FootprintParts {
    std::string_view part;
    int values = 0;
    bool proves = true;
  };
  std::unordered_map<std::string_view, FootprintParts> footprints;
  for (const Group& group : groups) {
    auto [it, first] = footprints.try_emplace(group.footprint, FootprintParts{group.part, 0, true});
    FootprintParts& parts = it->second;
    ++parts.values;
    if (group.rows_disagree || group.no_rule_line || group.part != parts.part) parts.proves = false;
  }
  for (const auto& [footprint, parts] : footprints) {
    if (parts.proves && parts.values >= 2) {
      proven.rules.push_back(
          {std::string(footprint), std::string(kAnyRemark), std::string(parts.part), 0});
    }
  }
  // Only the left-out keys, a few, are told with their rows.
  if (!proven.left_out.empty()) {
    for (int row = 1; row < table.RowCount(); ++row) {
      const int g = group_of_row[static_cast<size_t>(row)];
      if (g < 0 || groups[static_cast<size_t>(g)].left_out < 0) continue;
      LeftOutRule& left_out =
          proven.left_out[static_cast<size_t>(groups[static_cast<size_t>(g)].left_out)];
      const std::string_view part = WithoutOuterBlanks(table.Cell(kPart, row));
      auto use = std::find_if(left_out.parts.begin(), left_out.parts.end(),
                              [part](const PartUse& u) { return u.part == part; });
      if (use == left_out.parts.end()) {
        use = left_out.parts.insert(left_out.parts.end(), {std::string(part), {}});
      }
      use->references.emplace_back(ReferenceAsShown(table.Cell(kRefDes, row)));
    }
  }
  std::sort(proven.rules.begin(), proven.rules.end(), KeyBefore<PartRule>);
  std::sort(proven.left_out.begin(), proven.left_out.end(), KeyBefore<LeftOutRule>);
  return proven;
}

std::string DescribeLeftOut(const LeftOutRule& left_out) {
  std::string text = DescribeKey(left_out.footprint, left_out.remark) + ": ";
  switch (left_out.reason) {
    case LeftOutRule::kRowsDisagree:
      text += "the rows disagree: ";
      break;
    case LeftOutRule::kNoFootprint:
      text += "a rule needs a footprint: ";
      break;
    case LeftOutRule::kCommentFootprint:
      text += "a footprint beginning with # would read as a comment: ";
      break;
    case LeftOutRule::kAnyRemarkText:
      text += "a remark of * would match any remark: ";
      break;
    case LeftOutRule::kTabOrLineBreak:
      text += "a tab or line break cannot stand in a rule: ";
      break;
  }
  for (size_t i = 0; i < left_out.parts.size(); ++i) {
    const PartUse& use = left_out.parts[i];
    if (i > 0) text += ", ";
    text += use.part + " (";
    // With six references, shown is 4 and the text ends in " and 2 more"; with four or fewer
    // nothing is added.
    const size_t shown = std::min(use.references.size(), kReferencesShown);
    for (size_t r = 0; r < shown; ++r) {
      if (r > 0) text += ", ";
      text += use.references[r];
    }
    if (use.references.size() > shown) {
      text += " and " + std::to_string(use.references.size() - shown) + " more";
    }
    text += ")";
  }
  return text;
}

RulesFileUpdate WriteRulesFile(std::string_view existing, const std::vector<PartRule>& proven,
                               std::string& out) {
  RulesFileUpdate update;
  RuleKeyIndex index(proven.size());
  for (size_t i = 0; i < proven.size(); ++i) {
    index.Insert(proven[i].footprint, proven[i].remark, static_cast<int>(i));
  }
  // Marks the proven rules whose key the old text already has, whether or not the part differs, so
  // that the last loop appends just the others.
  std::vector<bool> in_file(proven.size(), false);

  const std::string_view text = WithoutByteOrderMark(existing);
  LineReader reader(text);
  std::string_view line;
  bool has_lines = false;
  while (reader.NextWithoutLineFeed(line)) {
    // A mark at the start is written again; so is one in front of a first line that begins with
    // the mark's bytes (a carriage return among them kept them from being one), so that they
    // stay the line's when the file is read again.
    if (!has_lines && (text.size() != existing.size() || line.starts_with(kUtf8ByteOrderMark))) {
      out.append(kUtf8ByteOrderMark);
    }
    has_lines = true;
    RuleFields fields;
    // Comments, blank lines and lines that do not split into a rule skip this block and are copied
    // below.
    if (!IsBlankOrComment(line) && SplitRuleLine(line, fields) == RuleLineFault::kNone) {
      ++update.rules;
      // Every line with a proven key is handled, so a key that stands twice in the file can be
      // changed, and counted, twice.
      if (const int p = index.Find(fields.footprint, fields.remark); p >= 0) {
        in_file[static_cast<size_t>(p)] = true;
        if (proven[static_cast<size_t>(p)].part != fields.part) {
          AppendRuleLine(proven[static_cast<size_t>(p)], out);
          ++update.changed;
          continue;
        }
      }
    }
    // The last line gets a line end even if it had none, so an appended rule starts on a line of
    // its own. The reader stops at a 0x1A byte, so that byte is not copied and appended rules
    // never land behind it.
    AppendText(out, line);
    out.append("\r\n");
  }
  // Reached with empty input, a lone byte-order mark or nothing but carriage returns. The loop did
  // not run then, so the mark is written here.
  if (!has_lines) {
    if (text.size() != existing.size()) out.append(kUtf8ByteOrderMark);
    out.append(kNewFileComment).append("\r\n");
  }
  // For a file of three rules and two proven ones, of which one is in the file with another part,
  // the counts end as changed 1, added 1 and rules 4.
  for (size_t i = 0; i < proven.size(); ++i) {
    if (in_file[i]) continue;
    AppendRuleLine(proven[i], out);
    ++update.added;
    ++update.rules;
  }
  return update;
}

}  // namespace tavrino
