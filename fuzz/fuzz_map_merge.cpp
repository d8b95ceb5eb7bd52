// A table from a fuzzed netlist, merged with a fuzzed map, then saved as a map and merged back.
//
// The merge must give what the plain scan of every row gives (scan_merge.h) and change only Part
// cells. Saving a map, then loading it into the table with its Part cells cleared, must give back
// the Part of every row r for which all of this holds:
//   - its RefDes R is not empty and holds no '=' (the first '=' of a map line ends its
//     reference, and '=' at its start are passed over);
//   - no other row's map line is read as naming R. A map line names the text from its first byte
//     other than '=' up to the next '=': for example the line of another row with RefDes R, or
//     "=R", or one beginning "R=", or of a row with an empty RefDes and a Part beginning "R=";
//   - its Part holds no "  :" (the first one in the rest of a line ends the part);
//   - no cell holds a line feed, carriage return or Ctrl-Z, so that the map holds one line per
//     row as written. Tables read from netlists and merged from maps never do; checked below.
// Its line then splits back into R, its Part and its FootPrint and gives it that Part again, or,
// when the FootPrint is empty, cannot be split and leaves the cell cleared. That holds for an R
// that begins with the bytes of a byte-order mark, too, when its line is the first of the map.
//
// The saved map with a byte-order mark put before it, as a Windows editor saves it, must merge as
// the map without it, unless the first line read with the mark names a component (it is then
// that component's), or the first line begins with the mark's bytes and names none with them (it
// is then read behind them).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/mapfile/map_file.h"
#include "core/mapfile/revision_report.h"
#include "core/netlist/netlist_reader.h"
#include "core/textfile/text_encoding.h"
#include "fuzz_checks.h"
#include "scan_merge.h"

using namespace tavrino;
using tavrino::fuzz::Check;

namespace {

// The reference a map line is read under, or nothing when it has none.
bool NameOfLine(std::string_view line, std::string_view& name) {
  const size_t begin = line.find_first_not_of('=');
  if (begin == std::string_view::npos) return false;
  const size_t end = line.find('=', begin);
  if (end == std::string_view::npos) return false;
  name = line.substr(begin, end - begin);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view netlist, map;
  fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size), netlist, map);
  ComponentTable read = fuzz::WindowTable();
  ReadNetlist(netlist, read);

  // A fuzzed map: the indexed merge against the plain scan.
  ComponentTable table = read;
  const std::vector<MapLineProblem> problems = MergeMapFile(map, table);
  ComponentTable scanned = read;
  const std::vector<MapLineProblem> scanned_problems = testing::ScanMergeMapFile(map, scanned);
  Check(fuzz::SameCells(table, scanned), "the merge gives what the plain scan gives");
  Check(problems == scanned_problems, "the merge reports what the plain scan does");
  // The form that leaves the table alone, reports the revision and returns its changes, applied.
  ComponentTable changed = read;
  const RevisionMerge revision = MergeMapFileWithReport(map, changed);
  const MapMerge& merge = revision.merge;
  Check(fuzz::SameCells(changed, read), "the changes form only reads the table");
  Check(merge.problems == problems, "the changes form reports what the merge does");
  ApplyPartChanges(changed, merge.changes, /*undo=*/false);
  Check(fuzz::SameCells(changed, table), "the changes applied give the merged table");
  ApplyPartChanges(changed, merge.changes, /*undo=*/true);
  Check(fuzz::SameCells(changed, read), "the changes undone give the table back");
  // The changes as a history keeps them, by the table's text ids, undone and done again.
  ComponentTable kept = read;
  const std::vector<KeptPartChange> kept_changes = KeepPartChanges(kept, merge.changes);
  Check(fuzz::SameCells(kept, read), "keeping the changes writes no cell");
  for (int round = 0; round < 3; ++round) {
    ApplyPartChanges(kept, kept_changes, /*undo=*/false);
    Check(fuzz::SameCells(kept, table), "the kept changes give the merged table");
    ApplyPartChanges(kept, kept_changes, /*undo=*/true);
    Check(fuzz::SameCells(kept, read), "the kept changes undone give the table back");
  }
  // The report agrees with the merge.
  const RevisionReport& report = revision.report;
  std::vector<int> gone_lines, unread_lines;
  for (const MapLineProblem& problem : problems) {
    (problem.kind == MapLineProblem::kUnknownReference ? gone_lines : unread_lines)
        .push_back(problem.line_number);
  }
  std::vector<int> reported_gone, reported_unread;
  for (const GoneComponent& gone : report.gone_components) {
    reported_gone.push_back(gone.line_number);
  }
  for (const UnreadLine& unread : report.unread_lines) {
    reported_unread.push_back(unread.line_number);
    Check(unread.fault != MapLineFault::kNone, "an unread line says why");
  }
  Check(reported_gone == gone_lines && reported_unread == unread_lines,
        "gone and unread lines are the merge's problems, in file order");
  for (const FootprintChange& change : report.footprint_changes) {
    Check(IsMarkedNew(table.Cell(kPart, change.row)), "a footprint change leaves its row NEW");
  }
  for (const NewComponent& added : report.new_components) {
    Check(table.Cell(kPart, added.row) == read.Cell(kPart, added.row),
          "no line writes the Part cell of a new row");
  }
  Check(report.parts_back + report.footprint_changes.size() + report.new_components.size() <=
            static_cast<size_t>(read.RowCount() - 1),
        "each row is reported once at most");
  Check(report.FitsExactly() ==
            (report.footprint_changes.empty() && report.new_components.empty() && problems.empty()),
        "a map fits when no list has an entry");
  std::string report_text;
  WriteRevisionReport(report, "board.net", "board.mpf", report_text);
  Check(fuzz::HasNoBareLineFeed(report_text), "the report has CR LF line ends only");

  for (int row = 0; row < table.RowCount(); ++row) {
    for (int col = 0; col < kColumnCount; ++col) {
      const std::string_view cell = table.Cell(col, row);
      if (col != kPart) Check(cell == read.Cell(col, row), "the merge changes only Part cells");
      Check(fuzz::HasNoLineBytes(cell), "no cell holds a line feed, carriage return or Ctrl-Z");
    }
    if (row > 0) {
      Check(table.Cell(kPart, row).find("  :") == std::string::npos,
            "a merged Part never holds the map's separator");
    }
  }

  // Saved and merged back.
  std::string saved;
  WriteMapFile(table, saved);
  Check(fuzz::HasNoBareLineFeed(saved), "the map file has CR LF line ends only");

  std::vector<std::string> lines;
  std::unordered_map<std::string_view, int> lines_naming;
  for (int row = 1; row < table.RowCount(); ++row) {
    lines.push_back(std::string(table.Cell(kRefDes, row)) + "=" +
                    std::string(table.Cell(kPart, row)) + "  :" +
                    std::string(table.Cell(kFootPrint, row)));
  }
  for (const std::string& line : lines) {
    std::string_view name;
    if (NameOfLine(line, name)) ++lines_naming[name];
  }
  std::string expected_map;
  for (const std::string& line : lines) expected_map += line + "\r\n";
  Check(saved == expected_map, "one map line per row, as the table holds it");

  // The parts are cleared first: merged into the table that has them, a line read as naming no
  // row would lose a part unseen.
  constexpr std::string_view kCleared = "\x01cleared";
  ComponentTable cleared = table;
  for (int row = 1; row < cleared.RowCount(); ++row) cleared.SetCell(kPart, row, kCleared);
  ComponentTable reloaded = cleared;
  const std::vector<MapLineProblem> reloaded_problems = MergeMapFile(saved, reloaded);
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string_view refdes = table.Cell(kRefDes, row);
    if (refdes.empty() || refdes.find('=') != std::string::npos) continue;
    if (lines_naming[refdes] != 1) continue;
    const std::string_view part = table.Cell(kPart, row);
    const std::string_view footprint = table.Cell(kFootPrint, row);
    Check(reloaded.Cell(kPart, row) == (footprint.empty() ? kCleared : part),
          "a saved map merged back gives this row its Part");
    const auto record = SplitMapLine(lines[row - 1]);
    if (footprint.empty()) {
      Check(!record, "a line without footprint cannot be split");
    } else {
      Check(record && record->reference == refdes && record->part == part &&
                record->footprint == footprint,
            "the row's map line splits back into its cells");
    }
  }

  if (!lines.empty()) {
    const auto names_a_component = [&table](std::string_view line) {
      const std::optional<MapRecord> record = SplitMapLine(line);
      if (!record) return false;
      for (int row = 1; row < table.RowCount(); ++row) {
        if (table.Cell(kRefDes, row) == record->reference) return true;
      }
      return false;
    };
    const std::string mark(kUtf8ByteOrderMark);
    if (!names_a_component(mark + lines[0]) &&
        (!lines[0].starts_with(mark) || names_a_component(lines[0]))) {
      ComponentTable with_mark = cleared;
      Check(MergeMapFile(mark + saved, with_mark) == reloaded_problems,
            "a saved map with a byte-order mark before it reports what it does without");
      Check(fuzz::SameCells(with_mark, reloaded),
            "a saved map with a byte-order mark before it merges as it does without");
    }
  }
  return 0;
}
