#include "mapfile/map_file.h"

#include <unordered_map>

#include "textfile/text_lines.h"

namespace tavrino {

void WriteMapFile(const ComponentTable& table, std::string& out) {
  for (int row = 1; row < table.RowCount(); ++row) {
    AppendText(out, table.Cell(kRefDes, row));
    out += '=';
    AppendText(out, table.Cell(kPart, row));
    out += "  :";
    AppendText(out, table.Cell(kFootPrint, row));
    out += "\r\n";
  }
}

std::optional<MapRecord> SplitMapLine(std::string_view line) {
  line = WithoutLineFeed(line);
  const size_t ref_begin = line.find_first_not_of('=');
  if (ref_begin == std::string_view::npos) return std::nullopt;
  const size_t ref_end = line.find('=', ref_begin);
  if (ref_end == std::string_view::npos) return std::nullopt;

  MapRecord record;
  record.reference = line.substr(ref_begin, ref_end - ref_begin);
  const std::string_view rest = line.substr(ref_end + 1);

  // The writer puts "  :" between part and footprint; splitting there gives the part back
  // exactly, blanks and colons included.
  const size_t separator = rest.find("  :");
  if (separator != std::string_view::npos) {
    record.part = rest.substr(0, separator);
    record.footprint = rest.substr(separator + 3);
  } else {
    // Lines written by hand may use a bare ":".
    const size_t part_begin = rest.find_first_not_of(':');
    if (part_begin == std::string_view::npos) return std::nullopt;
    const size_t part_end = rest.find(':', part_begin);
    if (part_end == std::string_view::npos) return std::nullopt;
    record.part = rest.substr(part_begin, part_end - part_begin);
    record.footprint = rest.substr(part_end + 1);
  }
  if (record.footprint.empty()) return std::nullopt;
  return record;
}

std::vector<MapLineProblem> MergeMapFile(std::string_view map, ComponentTable& table) {
  // Rows by RefDes: the first row of each reference, then each row's next one in table order.
  // The views stay valid because the merge writes only Part cells.
  const int row_count = table.RowCount();
  std::unordered_map<std::string_view, int> first_row;
  first_row.reserve(row_count);
  std::vector<int> next_row(row_count, 0);
  for (int row = row_count - 1; row >= 1; --row) {
    const std::string& refdes = table.Cell(kRefDes, row);
    if (refdes.empty()) continue;  // a split line never has an empty reference
    auto [it, inserted] = first_row.try_emplace(refdes, row);
    if (!inserted) {
      next_row[row] = it->second;
      it->second = row;
    }
  }

  std::vector<MapLineProblem> problems;
  LineReader reader(map);
  std::string_view line;
  while (reader.Next(line)) {
    const std::optional<MapRecord> record = SplitMapLine(line);
    if (!record) {
      problems.push_back({reader.LineNumber(), MapLineProblem::kUnsplittable});
      continue;
    }
    const auto found = first_row.find(record->reference);
    if (found == first_row.end()) {
      problems.push_back({reader.LineNumber(), MapLineProblem::kUnknownReference});
      continue;
    }
    for (int row = found->second; row != 0; row = next_row[row]) {
      if (table.Cell(kFootPrint, row) == record->footprint) {
        table.SetCell(kPart, row, record->part);
        break;
      }
      table.SetCell(kPart, row, "NEW");
    }
  }
  return problems;
}

}  // namespace tavrino
