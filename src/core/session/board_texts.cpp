/*
 * Words what the user is told of a board, each function building a new string from its arguments
 * and keeping no state. Functions for a list end each entry with a line end, so an empty list
 * gives an empty string; those for a single line or note leave the line end to the caller.
 * Refusals are worded by functions of their own, which RefuseText and RefuseNetlist call once a
 * test of the bytes fails.
 */
#include "core/session/board_texts.h"

#include "core/netlist/netlist_reader.h"
#include "core/textfile/file_names.h"
#include "core/textfile/text_encoding.h"

namespace tavrino {

std::string ComponentsCount(int components) { return "Components : " + std::to_string(components); }

std::string NoPartsCount(int no_part) { return "No parts :" + std::to_string(no_part); }

std::string NewCount(int marked_new) { return "New :" + std::to_string(marked_new); }

std::string SavedNote(std::string_view file, int components, PartCounts counts) {
  std::string note(file);
  note.append(" saved: ").append(Counted(components, "component"));
  // A count of 0 drops its clause: 304 components with both counts 0 give only "saved: 304
  // components" after the file name.
  if (counts.no_part > 0)
    note.append(", ").append(std::to_string(counts.no_part)).append(" without a part");
  if (counts.marked_new > 0)
    note.append(", ").append(std::to_string(counts.marked_new)).append(" NEW");
  return note;
}

// Zeros are kept here, unlike in SavedNote: 1, 0 and 0 give "1 part back, 0 NEW, 0 unused".
std::string MapMergeNote(int parts_back, int marked_new, size_t unused_lines) {
  std::string note = Counted(parts_back, "part");
  note.append(" back, ").append(std::to_string(marked_new)).append(" NEW, ");
  note.append(std::to_string(unused_lines)).append(" unused");
  return note;
}

std::string Counted(long long count, std::string_view noun) {
  std::string text = std::to_string(count);
  text.append(" ").append(noun);
  // 0 takes the plural as well, "0 parts". The noun must be one that needs no more than an "s".
  if (count != 1) text.append("s");
  return text;
}

std::string ProblemLine(std::string_view file, int line_number, std::string_view reason) {
  std::string line(file);
  line.append(":").append(std::to_string(line_number)).append(": ").append(reason);
  return line;
}

std::string MapProblemLines(std::string_view file, const std::vector<MapLineProblem>& problems) {
  std::string lines;
  for (const MapLineProblem& problem : problems) {
    lines.append(ProblemLine(file, problem.line_number, DescribeProblem(problem))).append("\n");
  }
  return lines;
}

std::string RuleProblemLines(std::string_view file, const std::vector<RuleLineProblem>& problems) {
  std::string lines;
  for (const RuleLineProblem& problem : problems) {
    lines.append(ProblemLine(file, problem.line_number, DescribeFault(problem.fault))).append("\n");
  }
  return lines;
}

std::string RuleConflictLines(std::string_view prefix, std::string_view file,
                              const std::vector<RuleConflict>& conflicts) {
  std::string lines;
  for (const RuleConflict& conflict : conflicts) {
    // `prefix` is joined to the file name as it is, so it must bring its own space or separator.
    // No line number is given, unlike in ProblemLine.
    lines.append(prefix).append(file).append(": ").append(DescribeConflict(conflict)).append("\n");
  }
  return lines;
}

std::string LeftOutLine(const LeftOutRule& left_out) {
  return "left out: " + DescribeLeftOut(left_out);
}

// Tested against kNamed alone, so a state added to PartState later would count as still to do.
bool IsStillToDo(PartState state) { return state != PartState::kNamed; }

std::string RowToDoLine(const ComponentTable& table, int row) {
  // A remark of blanks only becomes empty here and counts as none, which leaves the footprint as
  // its cell holds it. Footprint " SO8 " with remark " 10k " is shown as "SO8 (10k)", but with a
  // blank remark it keeps its outer blanks.
  const std::string_view remark = WithoutOuterBlanks(table.Cell(kRemark, row));
  const std::string_view footprint = remark.empty()
                                         ? table.Cell(kFootPrint, row)
                                         : WithoutOuterBlanks(table.Cell(kFootPrint, row));
  // Any state but kMarkedNew is worded as "no part", so callers should pass only rows for which
  // IsStillToDo holds.
  std::string line(table.PartStateOf(row) == PartState::kMarkedNew ? "NEW: row " : "no part: row ");
  line.append(std::to_string(row)).append(" ");
  line.append(ReferenceAsShown(table.Cell(kRefDes, row))).append(" ");
  line.append(footprint);
  if (!remark.empty()) line.append(" (").append(remark).append(")");
  return line;
}

std::string Utf16Refusal(std::string_view file) {
  return std::string(file).append(": ").append(kUtf16TextMessage);
}

std::string NoPartsSectionRefusal(std::string_view file) {
  return std::string(file).append(": no PARTS section");
}

std::string OverNetlistRefusal(std::string_view output) {
  return std::string("refusing to write over the netlist: ").append(output);
}

std::string OneFileRefusal(std::string_view first, std::string_view second, std::string_view file) {
  std::string text("refusing to write ");
  text.append(first).append(" and ").append(second).append(" into one file: ").append(file);
  return text;
}

std::optional<std::string> RefuseText(std::string_view file, std::string_view bytes) {
  if (IsUtf16Text(bytes)) return Utf16Refusal(file);
  return std::nullopt;
}

std::optional<std::string> RefuseNetlist(std::string_view file, std::string_view bytes) {
  // The encoding is tested first, so bytes that fail both tests are refused as UTF-16 and not for
  // a missing section.
  if (IsUtf16Text(bytes)) return Utf16Refusal(file);
  if (!HasPartsSection(bytes)) return NoPartsSectionRefusal(file);
  return std::nullopt;
}

std::string EarlierNotCompared(std::string_view reason) {
  return std::string("earlier netlist not compared: ").append(reason);
}

std::string ValueChangedCount(const RevisionComparison& comparison) {
  return "Value changed :" + std::to_string(comparison.value_changes.size());
}

std::string RenumberedCount(const RevisionComparison& comparison) {
  return "Renumbered :" + std::to_string(comparison.renumbered.size());
}

std::string ComparisonLines(const RevisionComparison& comparison, const ComponentTable& table) {
  std::string lines;
  const auto add = [&lines](std::string_view title, const std::string& entry) {
    lines.append(title).append(": ").append(entry).append("\n");
  };
  for (const ValueChange& change : comparison.value_changes) {
    add(kValueChangesTitle, DescribeEntry(change));
  }
  for (const Renumbering& renumbering : comparison.renumbered) {
    // Whether a part was carried is asked of the table at each call and not kept in the
    // comparison, so the line can change once the table does.
    add(kRenumberedTitle, DescribeEntry(renumbering, IsCarried(table, renumbering)));
  }
  for (const AmbiguousRenumbering& ambiguous : comparison.ambiguous) {
    add(kAmbiguousTitle, DescribeEntry(ambiguous));
  }
  return lines;
}

std::string DescribeComparisonCounts(const RevisionComparison& comparison) {
  // Only "value" has a plural to form; the other counts stand before words that stay the same: "1
  // value changed, 0 renumbered, 0 ambiguous".
  std::string text = Counted(static_cast<long long>(comparison.value_changes.size()), "value");
  text.append(" changed, ");
  text.append(std::to_string(comparison.renumbered.size())).append(" renumbered, ");
  text.append(std::to_string(comparison.ambiguous.size())).append(" ambiguous");
  return text;
}

std::string ReportFileName(std::string_view path) {
  // Compared as a whole path, before any name is cut from it. For other paths the directories are
  // dropped, so old/board.net and new/board.net read alike in a report.
  if (path == "-") return "standard input";
  return std::string(NamePart(path));
}

}  // namespace tavrino
