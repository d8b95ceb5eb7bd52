#include "mapfile/map_file.h"

#include <cstdint>
#include <functional>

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

namespace {

// The rows of each RefDes, so that a merge visits only the rows a line names. An open-addressing
// table (a std::unordered_map was two to three times slower on big boards) maps a reference to
// its first row; `next_row_` links each row to the next one with the same reference, in table
// order. References are compared in the table's own cells: the merge writes only Part cells.
class RefDesIndex {
 public:
  explicit RefDesIndex(const ComponentTable& table) : table_(table), next_row_(table.RowCount()) {
    size_t capacity = 16;
    while (capacity < 2 * next_row_.size()) capacity *= 2;
    slots_.resize(capacity);
    mask_ = capacity - 1;
    for (int row = table.RowCount() - 1; row >= 1; --row) {
      const std::string& refdes = table.Cell(kRefDes, row);
      if (refdes.empty()) continue;  // a split line never has an empty reference
      const size_t hash = hasher_(refdes);
      Slot& slot = slots_[Find(refdes, hash)];
      next_row_[row] = slot.row;
      slot = {static_cast<uint32_t>(hash), row};
    }
  }

  // First row with this RefDes; 0 when there is none.
  int FirstRow(std::string_view reference) const {
    return slots_[Find(reference, hasher_(reference))].row;
  }
  // Next row with the same RefDes; 0 after the last.
  int NextRow(int row) const { return next_row_[row]; }

 private:
  struct Slot {
    uint32_t hash = 0;
    int row = 0;  // 0: free
  };

  // The slot of `reference`, or the free slot where it would go.
  size_t Find(std::string_view reference, size_t hash) const {
    size_t i = hash & mask_;
    while (slots_[i].row != 0 && (slots_[i].hash != static_cast<uint32_t>(hash) ||
                                  table_.Cell(kRefDes, slots_[i].row) != reference)) {
      i = (i + 1) & mask_;
    }
    return i;
  }

  const ComponentTable& table_;
  std::hash<std::string_view> hasher_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  std::vector<int> next_row_;
};

}  // namespace

std::vector<MapLineProblem> MergeMapFile(std::string_view map, ComponentTable& table) {
  const RefDesIndex index(table);
  std::vector<MapLineProblem> problems;
  LineReader reader(map);
  std::string_view line;
  while (reader.Next(line)) {
    const std::optional<MapRecord> record = SplitMapLine(line);
    if (!record) {
      problems.push_back({reader.LineNumber(), MapLineProblem::kUnsplittable});
      continue;
    }
    const int first = index.FirstRow(record->reference);
    if (first == 0) {
      problems.push_back({reader.LineNumber(), MapLineProblem::kUnknownReference});
      continue;
    }
    for (int row = first; row != 0; row = index.NextRow(row)) {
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
