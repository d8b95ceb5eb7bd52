// A fuzzed map merged with its revision report into the table of a fuzzed netlist, then compared
// with a fuzzed earlier netlist. The input is the earlier netlist, a NUL, the netlist, a NUL and
// the map (SplitInput, twice: the map behind the last NUL, the netlist behind the one before).
//
// Each renumbering pairs one gone map line with a part and one new row still without one, of
// the same footprint; an ambiguous entry has at least one of each and more than one on a side;
// no row and no gone line is in two entries of those lists. The carrying changes only rows
// without a part, gives each the gone line's part, and once applied leaves nothing to carry. A
// value change names a row with a part whose remark is another than the one it lists as old.
// The same inputs give the same comparison; a netlist compared with itself has nothing
// renumbered; the text has CR LF line ends only.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/mapfile/revision_report.h"
#include "core/netlist/netlist_reader.h"
#include "core/revision/revision_comparison.h"
#include "fuzz_checks.h"

using namespace tavrino;
using tavrino::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view netlists, map, earlier, netlist;
  fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size), netlists, map);
  fuzz::SplitInput(netlists, earlier, netlist);
  ComponentTable table = fuzz::WindowTable();
  ReadNetlist(netlist, table);
  const RevisionMerge revision = MergeMapFileWithReport(map, table);
  ApplyPartChanges(table, revision.merge.changes, /*undo=*/false);
  const RevisionReport& report = revision.report;

  const RevisionComparison comparison = CompareWithEarlier(earlier, netlist, table, report);
  Check(CompareWithEarlier(earlier, netlist, table, report) == comparison,
        "the same inputs give the same comparison");

  std::set<int> new_rows, gone_lines;
  for (const NewComponent& added : report.new_components) new_rows.insert(added.row);
  for (const GoneComponent& gone : report.gone_components) gone_lines.insert(gone.line_number);
  const auto line_of = [&report](int line_number) -> const GoneComponent& {
    for (const GoneComponent& gone : report.gone_components) {
      if (gone.line_number == line_number) return gone;
    }
    Check(false, "a renumbered component's line is a gone line");
    std::abort();
  };
  const auto is_named = [](std::string_view part) {
    return !HasNoPart(part) && !IsMarkedNew(part);
  };
  std::set<int> rows_listed, lines_listed;
  const auto list_row = [&](int row) {
    Check(new_rows.count(row) == 1, "a renumbered row is a new component's");
    Check(HasNoPart(table.Cell(kPart, row)), "a renumbered row has no part yet");
    Check(rows_listed.insert(row).second, "no row is listed twice");
  };
  const auto list_line = [&](int line_number) {
    Check(gone_lines.count(line_number) == 1, "a renumbered line is a gone component's");
    Check(is_named(line_of(line_number).part), "a renumbered line has a part");
    Check(lines_listed.insert(line_number).second, "no gone line is listed twice");
  };
  int last_row = 0;
  for (const Renumbering& renumbering : comparison.renumbered) {
    list_row(renumbering.row);
    list_line(renumbering.line_number);
    Check(renumbering.row > last_row, "the renumbered components are in row order");
    last_row = renumbering.row;
    const GoneComponent& gone = line_of(renumbering.line_number);
    Check(renumbering.part == gone.part && renumbering.old_reference == gone.reference,
          "a renumbering carries its gone line's part");
    Check(renumbering.footprint == gone.footprint &&
              renumbering.footprint == WithoutOuterBlanks(table.Cell(kFootPrint, renumbering.row)),
          "a renumbering keeps its footprint");
  }
  for (const AmbiguousRenumbering& ambiguous : comparison.ambiguous) {
    Check(!ambiguous.rows.empty() && !ambiguous.line_numbers.empty() &&
              ambiguous.rows.size() + ambiguous.line_numbers.size() > 2,
          "an ambiguous entry has more than one on a side");
    Check(ambiguous.rows.size() == ambiguous.new_references.size() &&
              ambiguous.line_numbers.size() == ambiguous.old_references.size() &&
              ambiguous.parts.size() == ambiguous.old_references.size(),
          "an ambiguous entry names each of its components");
    for (const int row : ambiguous.rows) list_row(row);
    for (const int line_number : ambiguous.line_numbers) list_line(line_number);
  }
  last_row = 0;
  for (const ValueChange& change : comparison.value_changes) {
    Check(change.row > last_row && change.row < table.RowCount(),
          "the value changes are rows, in row order");
    last_row = change.row;
    Check(is_named(table.Cell(kPart, change.row)) && change.part == table.Cell(kPart, change.row),
          "a value changed under a part");
    Check(change.new_remark == WithoutOuterBlanks(table.Cell(kRemark, change.row)) &&
              change.old_remark != change.new_remark,
          "a value change names another value");
  }

  ComponentTable carried = table;
  const std::vector<PartChange> changes = CarryRenumbered(carried, comparison);
  Check(changes.size() == comparison.renumbered.size(), "every renumbered row is carried to");
  for (const PartChange& change : changes) {
    Check(HasNoPart(change.before) && change.before == table.Cell(kPart, change.row),
          "the carrying changes only rows without a part");
  }
  ApplyPartChanges(carried, changes, /*undo=*/false);
  for (const Renumbering& renumbering : comparison.renumbered) {
    Check(IsCarried(carried, renumbering), "a carried part is in its row");
  }
  Check(CarryRenumbered(carried, comparison).empty(), "once carried, nothing is left to carry");

  Check(CompareWithEarlier(netlist, netlist, table, report).renumbered.empty(),
        "a netlist compared with itself has nothing renumbered");

  std::string text;
  WriteRevisionReport(report, "board.net", "board.mpf", text);
  WriteRevisionComparison(comparison, "board_rev1.net", carried, text);
  Check(fuzz::HasNoBareLineFeed(text), "the report has CR LF line ends only");
  return 0;
}
