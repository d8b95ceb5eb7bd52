#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mapfile/map_file.h"
#include "core/revision/revision_comparison.h"
#include "core/rules/part_rules.h"
#include "core/rules/proven_rules.h"
#include "core/table/component_table.h"

// What the window and tavrino-cli tell the user of a board, in one place: each text is written
// here once and shown by both front ends (the window in its status bar and message boxes, the
// batch tool on its standard output and error). Texts are bytes: names from files stand as the
// files hold them.
namespace tavrino {

// The counts: "Components : 304", "No parts :8", "New :3".
std::string ComponentsCount(int components);
std::string NoPartsCount(int no_part);
std::string NewCount(int marked_new);

// What a save wrote of the board: "board.alt saved: 304 components, 8 without a part", with the
// NEW rows when there are any (", 3 NEW").
std::string SavedNote(std::string_view file, int components, PartCounts counts);

// What a map merge did: "12 parts back, 1 NEW, 2 unused" (the lines it could not use).
std::string MapMergeNote(int parts_back, int marked_new, size_t unused_lines);

// "1 row", "2 rows": `count` and `noun`, with the plural's "s" when it is not 1.
std::string Counted(long long count, std::string_view noun);

// A line of a file that was not used, as editors and CI logs jump to it: "board.mpf:4: reason".
std::string ProblemLine(std::string_view file, int line_number, std::string_view reason);
// Those of a map file and of a rules file, one a line, each with its line end.
std::string MapProblemLines(std::string_view file, const std::vector<MapLineProblem>& problems);
std::string RuleProblemLines(std::string_view file, const std::vector<RuleLineProblem>& problems);
// Rules that give one footprint and remark different parts, one a line: "parts.rules: ...".
std::string RuleConflictLines(std::string_view prefix, std::string_view file,
                              const std::vector<RuleConflict>& conflicts);
// A footprint and remark pair that proves no rule: "left out: ...".
std::string LeftOutLine(const LeftOutRule& left_out);

// Whether a row is still to be done: without a part, or NEW.
bool IsStillToDo(PartState state);
// A row still to do: "no part: row 3 U3 SO8" or "NEW: row 4 U4 DIP8", with the remark in
// brackets when there is one (the footprint then without its blanks, as a rule gives it).
std::string RowToDoLine(const ComponentTable& table, int row);

// Why a file is refused as a whole, after its name (or path) and ": ": UTF-16 text, which no
// reader takes line by line; a netlist without a PARTS section, which would pass as a board of
// no components; an output that would replace the netlist the run reads, or another output.
std::string Utf16Refusal(std::string_view file);
std::string NoPartsSectionRefusal(std::string_view file);
std::string OverNetlistRefusal(std::string_view output);
// Two outputs (`first`, `second`: how the user named them, "--alt") that name one file, where
// the second would replace the first.
std::string OneFileRefusal(std::string_view first, std::string_view second, std::string_view file);
// The refusal of `bytes`, read from `file`, as a netlist (UTF-16, no PARTS section), or as
// another text file (a map, rules: UTF-16); nothing when they may be read.
std::optional<std::string> RefuseNetlist(std::string_view file, std::string_view bytes);
std::optional<std::string> RefuseText(std::string_view file, std::string_view bytes);

// Why the earlier netlist of a revision was not compared, the merge going on without it:
// "earlier netlist not compared: " and the reason (a refusal, a file that could not be read).
std::string EarlierNotCompared(std::string_view reason);
// What the comparison with the earlier netlist found, as the summary counts it ("Value changed
// :2", "Renumbered :3": the renumbered components found, carried or not) and lists it, one
// entry a line with its list's title: "Value changed: U3 LM358 -> LM393, part LM358_SO8 kept",
// "Renumbered: R12 -> R15 (part RES_0805 carried)", "Renumbered, ambiguous: ...". Each
// renumbered component is carried or not as `table` shows it.
std::string ValueChangedCount(const RevisionComparison& comparison);
std::string RenumberedCount(const RevisionComparison& comparison);
std::string ComparisonLines(const RevisionComparison& comparison, const ComponentTable& table);
// The same counts in a sentence, for the window: "2 values changed, 3 renumbered, 1 ambiguous".
std::string DescribeComparisonCounts(const RevisionComparison& comparison);

// How a revision report names a file: by its name part, so that both front ends write the same
// bytes for the same files; standard input ("-") as such.
std::string ReportFileName(std::string_view path);

}  // namespace tavrino
