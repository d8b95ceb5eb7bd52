#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mapfile/map_file.h"
#include "core/table/component_table.h"
#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino::testing {

// The map merge done the plain way: every line scans the whole table from row 1. Slow, but its
// results are the ones MergeMapFile must give.
inline std::vector<MapLineProblem> ScanMergeMapFile(std::string_view map, ComponentTable& table) {
  std::vector<MapLineProblem> problems;
  LineReader reader(WithoutByteOrderMark(map));
  std::string_view line;
  while (reader.Next(line)) {
    const std::optional<MapRecord> record = SplitMapLine(line);
    if (!record) {
      problems.push_back({reader.LineNumber(), MapLineProblem::kUnsplittable, {}});
      continue;
    }
    bool named = false;
    for (int row = 1; row < table.RowCount(); ++row) {
      if (table.Cell(kRefDes, row) != record->reference) continue;
      named = true;
      if (table.Cell(kFootPrint, row) == record->footprint) {
        table.SetCell(kPart, row, record->part);
        break;
      }
      table.SetCell(kPart, row, "NEW");
    }
    if (!named) {
      problems.push_back(
          {reader.LineNumber(), MapLineProblem::kUnknownReference, std::string(record->reference)});
    }
  }
  return problems;
}

}  // namespace tavrino::testing
