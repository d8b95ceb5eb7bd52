#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mapfile/revision_report.h"
#include "core/revision/revision_comparison.h"
#include "core/rules/part_rules.h"
#include "core/rules/proven_rules.h"
#include "core/table/component_table.h"
#include "core/table/part_change.h"

// The steps of a board's commands that both front ends take the same way. Each returns what the
// step changes, for the caller to write (tavrino-cli at once, the window as a step of its
// history), and what the user is told of it.
namespace tavrino {

// Open NET: the netlist `bytes`, from the file the user knows as `file`, read into `table`, and
// how many components it lists. A netlist refused as a whole (UTF-16, no PARTS section: see
// RefuseNetlist) is not read: the table stays as it was and `refusal` says why.
struct NetlistReading {
  int components = 0;
  std::optional<std::string> refusal;
};
NetlistReading ReadBoardNetlist(std::string_view file, const SharedBytes& bytes,
                                ComponentTable& table);

// A map merged into the table, compared with the earlier netlist (the one the map was saved
// from: `earlier_bytes`, read from the file the user knows as `earlier_file`): `netlist` the
// bytes the table was read from, `table` with the merge's changes applied, `report` the merge's.
// An earlier netlist refused as a whole (RefuseNetlist) is not compared: `refusal` says why.
struct EarlierComparison {
  std::optional<RevisionComparison> comparison;
  std::optional<std::string> refusal;
};
EarlierComparison CompareRevision(std::string_view earlier_file, std::string_view earlier_bytes,
                                  std::string_view netlist, const ComponentTable& table,
                                  const RevisionReport& report);

// The revision report of a map merge as a file holds it, naming the netlist and the map by
// their paths as the user gave them (see ReportFileName); with the comparison with the earlier
// netlist at `earlier_path` when there is one, each renumbered component carried or not as
// `table` shows it.
std::string RevisionReportText(const RevisionReport& report, std::string_view netlist_path,
                               std::string_view map_path);
std::string RevisionReportText(const RevisionReport& report, std::string_view netlist_path,
                               std::string_view map_path, const RevisionComparison& comparison,
                               std::string_view earlier_path, const ComponentTable& table);

// Apply rules: the rules file `bytes` read, and the parts it gives the rows without one. Rules
// that give one footprint and remark different parts apply none: `conflicts` then holds them.
struct RulesApplication {
  std::vector<PartChange> changes;
  // How many of the rows named were marked NEW (their footprint changed).
  int marked_new = 0;
  std::vector<RuleLineProblem> problems;
  std::vector<RuleConflict> conflicts;
};
RulesApplication ApplyRulesFile(std::string_view bytes, const ComponentTable& table);

// Save rules: the rules file that replaces `existing` (its bytes; empty for a new file) with the
// rules `table` proves, what changed in it, and the footprint and remark pairs left out.
struct RulesSave {
  std::string bytes;
  RulesFileUpdate update;
  std::vector<LeftOutRule> left_out;
};
RulesSave SaveRulesFile(const ComponentTable& table, std::string_view existing);
// What Apply rules says beside the rows it named, of the `marked_new` that were NEW: ", 3 of
// them NEW"; nothing when none was.
std::string NamedNewSuffix(int marked_new);
// What a save of rules counts: "(3 new, 1 changed, 2 left out)".
std::string RulesSaveCounts(const RulesSave& save);

}  // namespace tavrino
