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
  const auto has_row_named = [&table](std::string_view reference) {
    for (int row = 1; row < table.RowCount(); ++row) {
      if (table.Cell(kRefDes, row) == reference) return true;
    }
    return false;
  };
  // The bytes of a byte-order mark at the start are the first line's, when a row has the
  // reference that the line names with them.
  std::string first_with_mark;
  std::optional<MapRecord> first_record_with_mark;
  std::string_view line;
  LineReader with_mark(map);
  if (WithoutByteOrderMark(map).size() != map.size() && with_mark.Next(line)) {
    first_with_mark = line;
    first_record_with_mark = SplitMapLine(first_with_mark);
    if (first_record_with_mark && !has_row_named(first_record_with_mark->reference)) {
      first_record_with_mark.reset();
    }
  }

  std::vector<MapLineProblem> problems;
  LineReader reader(WithoutByteOrderMark(map));
  while (reader.Next(line)) {
    const std::optional<MapRecord> record = reader.LineNumber() == 1 && first_record_with_mark
                                                ? first_record_with_mark
                                                : SplitMapLine(line);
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
