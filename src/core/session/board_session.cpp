/*
 * Carries out the steps of a board's commands on bytes and tables in memory and hands back what
 * came of them. A netlist is tested before it is read or compared, and a refusal takes the place
 * of the result. Only reading a netlist is given a table it can change; the later steps take it
 * const, so the changes that rules bring are returned for the caller to apply.
 */
#include "core/session/board_session.h"

#include "core/netlist/netlist_reader.h"
#include "core/session/board_texts.h"

namespace tavrino {

NetlistReading ReadBoardNetlist(std::string_view file, const SharedBytes& bytes,
                                ComponentTable& table) {
  NetlistReading reading;
  // Tested before the read, which writes into `table`; after a refusal `components` stays 0.
  reading.refusal = RefuseNetlist(file, bytes.View());
  if (!reading.refusal) reading.components = ReadNetlist(bytes, table);
  return reading;
}

EarlierComparison CompareRevision(std::string_view earlier_file, std::string_view earlier_bytes,
                                  std::string_view netlist, const ComponentTable& table,
                                  const RevisionReport& report) {
  EarlierComparison compared;
  compared.refusal = RefuseNetlist(earlier_file, earlier_bytes);
  if (!compared.refusal)
    compared.comparison = CompareWithEarlier(earlier_bytes, netlist, table, report);
  return compared;
}

std::string RevisionReportText(const RevisionReport& report, std::string_view netlist_path,
                               std::string_view map_path) {
  std::string text;
  WriteRevisionReport(report, ReportFileName(netlist_path), ReportFileName(map_path), text);
  return text;
}

std::string RevisionReportText(const RevisionReport& report, std::string_view netlist_path,
                               std::string_view map_path, const RevisionComparison& comparison,
                               std::string_view earlier_path, const ComponentTable& table) {
  std::string text = RevisionReportText(report, netlist_path, map_path);
  WriteRevisionComparison(comparison, ReportFileName(earlier_path), table, text);
  return text;
}

RulesApplication ApplyRulesFile(std::string_view bytes, const ComponentTable& table) {
  PartRules rules = ReadPartRules(bytes);
  RulesApplication application;
  application.problems = std::move(rules.problems);
  application.conflicts = std::move(rules.conflicts);
  // One conflict holds back every rule, also those it does not touch. Line problems alone do not:
  // the rules that were read still apply.
  if (application.conflicts.empty()) application.changes = ApplyPartRules(table, rules.rules);
  for (const PartChange& change : application.changes) {
    if (IsMarkedNew(change.before)) ++application.marked_new;
  }
  return application;
}

std::string NamedNewSuffix(int marked_new) {
  if (marked_new == 0) return {};
  std::string suffix = ", ";
  suffix.append(std::to_string(marked_new)).append(" of them NEW");
  return suffix;
}

RulesSave SaveRulesFile(const ComponentTable& table, std::string_view existing) {
  ProvenRules proven = ProveRules(table);
  RulesSave save;
  // The new file's bytes come back through the last argument, the counts of what changed as the
  // result.
  save.update = WriteRulesFile(existing, proven.rules, save.bytes);
  save.left_out = std::move(proven.left_out);
  return save;
}

// The first two counts are of the file's update, the third of the pairs ProveRules left out.
std::string RulesSaveCounts(const RulesSave& save) {
  std::string text = "(";
  text.append(std::to_string(save.update.added)).append(" new, ");
  text.append(std::to_string(save.update.changed)).append(" changed, ");
  text.append(std::to_string(save.left_out.size())).append(" left out)");
  return text;
}

}  // namespace tavrino
