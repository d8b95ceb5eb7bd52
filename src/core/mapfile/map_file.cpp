#include "core/mapfile/map_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>

#include "core/mapfile/map_merge.h"
#include "core/textfile/line_marks.h"
#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

namespace {

// The pieces of the map line of each row. A function object, inlined where it is used.
struct MapLine {
  const ComponentTable& table;
  std::array<std::string_view, 5> operator()(int row) const {
    return {table.Cell(kRefDes, row), "=", table.Cell(kPart, row), "  :",
            table.Cell(kFootPrint, row)};
  }
};

}  // namespace

void WriteMapFile(const ComponentTable& table, std::string& out) {
  AppendLines(out, table.RowCount() - 1, [line = MapLine{table}](int i) { return line(i + 1); });
}

void WriteMapFile(const ComponentTable& table, const std::function<void(std::string_view)>& put) {
  PutLines(
      table.RowCount() - 1, [line = MapLine{table}](int i) { return line(i + 1); }, put);
}

namespace {

// The bytes the fields of a map line are found by.
enum MapLineBytes : size_t { kEquals, kColons };
using MapLineMarks = ShortLineMarks<BytePair{'=', '='}, BytePair{':', ':'}>;
using MapLineSearch = LineSearch<BytePair{'=', '='}, BytePair{':', ':'}>;

// SplitMapLine, saying why a line that does not split does not. `line` is a MapLineMarks or
// MapLineSearch of the line without its line feed.
template <class Line>
MapLineFault SplitFields(const Line& line, MapRecord& record) {
  const std::string_view text = line.Line();
  const size_t size = text.size();
  if (size == 0) return MapLineFault::kEmpty;
  const size_t ref_begin = line.FindOther(kEquals, 0);
  if (ref_begin == size) return MapLineFault::kNoReference;
  const size_t ref_end = line.Find(kEquals, ref_begin);
  if (ref_end == size) return MapLineFault::kNoEquals;
  record.reference = text.substr(ref_begin, ref_end - ref_begin);
  const size_t rest = ref_end + 1;

  // The writer puts "  :" between part and footprint; splitting at the first gives the part back
  // exactly, blanks and colons included.
  for (size_t colon = line.Find(kColons, rest); colon != size;
       colon = line.Find(kColons, colon + 1)) {
    if (colon - rest >= 2 && text[colon - 1] == ' ' && text[colon - 2] == ' ') {
      record.part = text.substr(rest, colon - 2 - rest);
      record.footprint = text.substr(colon + 1);
      return record.footprint.empty() ? MapLineFault::kNoFootprint : MapLineFault::kNone;
    }
  }
  // Lines written by hand may use a bare ":".
  const size_t part_begin = line.FindOther(kColons, rest);
  if (part_begin == size) return MapLineFault::kNoPart;
  const size_t part_end = line.Find(kColons, part_begin);
  if (part_end == size) return MapLineFault::kNoColon;
  record.part = text.substr(part_begin, part_end - part_begin);
  record.footprint = text.substr(part_end + 1);
  return record.footprint.empty() ? MapLineFault::kNoFootprint : MapLineFault::kNone;
}

// The same, for any line (with or without its line feed); `room` holds it, as FindEitherByte
// reads it.
MapLineFault Split(std::string_view line, MapRecord& record, std::string_view room) {
  return SplitFields(MapLineSearch(WithoutLineFeed(line), room), record);
}

}  // namespace

std::optional<MapRecord> SplitMapLine(std::string_view line) {
  MapRecord record;
  if (Split(line, record, line) != MapLineFault::kNone) return std::nullopt;
  return record;
}

MapLineFault FaultOfMapLine(std::string_view line) {
  MapRecord record;
  return Split(line, record, line);
}

std::string_view DescribeFault(MapLineFault fault) {
  switch (fault) {
    case MapLineFault::kNone:
      break;
    case MapLineFault::kEmpty:
      return "empty line";
    case MapLineFault::kNoReference:
      return "no reference before \"=\"";
    case MapLineFault::kNoEquals:
      return "no \"=\" after the reference";
    case MapLineFault::kNoPart:
      return "no part after \"=\"";
    case MapLineFault::kNoColon:
      return "no \":\" after the part";
    case MapLineFault::kNoFootprint:
      return "no footprint after \":\"";
  }
  return "a map line";
}

namespace {

// The merge of MergeMapFile: writes the table as it goes.
struct WriteIntoTable : map_merge::ProblemList {
  ComponentTable& table;

  // Writing during the merge does not disturb it, because Merge reads only RefDes and FootPrint
  // cells.
  void Matched(int row, const MapRecord& record, int) { table.SetCell(kPart, row, record.part); }
  void MarkedNew(int row, const MapRecord&, int) { table.SetCell(kPart, row, kNewMark); }
};

}  // namespace

namespace map_merge {

// Call it once, last: the list is moved out, while the row index still holds positions in it that
// a later Write would use.
std::vector<PartChange> ChangeList::Finish() {
  // A row can end where it began: one line marks a "10k" cell NEW, a later line matches it and
  // writes "10k" again. Only the final text counts, so that row is dropped.
  std::erase_if(changes_, [](const PartChange& change) { return change.before == change.after; });
  // Changes stand in the order the map's lines first touched their rows. Each row has one entry,
  // so sorting by row leaves no ties.
  std::sort(changes_.begin(), changes_.end(),
            [](const PartChange& a, const PartChange& b) { return a.row < b.row; });
  return std::move(changes_);
}

}  // namespace map_merge

MapLineSplitter::MapLineSplitter(std::string_view map)
    : map_(WithoutByteOrderMark(map)), reader_(map_) {
  if (map_.size() >= UINT32_MAX) throw std::length_error("a map file of 4 GiB or more");
  if (map_.size() == map.size()) return;
  // The bytes of the mark lie before the map's first offset: the line with them is put together.
  LineReader first_line(map_);
  std::string_view text;
  if (!first_line.NextWithoutLineFeed(text)) return;
  put_together_.append(kUtf8ByteOrderMark).append(text);
  if (map_.size() + put_together_.size() >= UINT32_MAX) {
    throw std::length_error("a map file of 4 GiB or more");
  }
  MapRecord record;
  if (Split(put_together_, record, put_together_) != MapLineFault::kNone) return;
  const auto span_of = [this](std::string_view field) {
    return Span{static_cast<uint32_t>(map_.size() + (field.data() - put_together_.data())),
                static_cast<uint32_t>(field.size())};
  };
  first_line_with_mark_ = {span_of(record.reference), span_of(record.part),
                           span_of(record.footprint),
                           map_merge::RefDesIndex::Hash(record.reference)};
}

bool MapLineSplitter::FirstRecordWithMark(MapRecord& record, uint32_t& hash) const {
  if (!IsSplit(first_line_with_mark_)) return false;
  record = Record(first_line_with_mark_);
  hash = first_line_with_mark_.hash;
  return true;
}

size_t MapLineSplitter::LineBound() const { return CountLineFeeds(map_) + 1; }

bool MapLineSplitter::Next(Line& line) {
  std::string_view text;
  std::string_view room = map_;
  MapRecord record;
  MapLineFault fault;
  if (MapLineMarks marks; marks.Mark(reader_.UnreadUncut(), map_.data() + map_.size(), map_)) {
    reader_.PassOverLine(marks.SizeWithEnd());
    text = marks.Line();
    fault = SplitFields(marks, record);
  } else {
    if (!reader_.NextWithoutLineFeed(text)) return false;
    // A line the reader had to put together is gone at its next line.
    const std::less<const char*> before;
    if (before(text.data(), map_.data()) || !before(text.data(), map_.data() + map_.size())) {
      const size_t at = put_together_.size();
      put_together_.append(text);
      if (map_.size() + put_together_.size() >= UINT32_MAX) {
        throw std::length_error("a map file of 4 GiB or more");
      }
      room = put_together_;
      text = room.substr(at);
    }
    fault = SplitFields(MapLineSearch(text, room), record);
  }
  // The offset of `room`'s first byte: the map's bytes come first, then those put together.
  const size_t room_offset = room.data() == map_.data() ? 0 : map_.size();
  const auto span_of = [&room, room_offset](std::string_view field) {
    return Span{
        static_cast<uint32_t>(room_offset + static_cast<size_t>(field.data() - room.data())),
        static_cast<uint32_t>(field.size())};
  };
  if (fault != MapLineFault::kNone) {
    line = {span_of(text), {}, {}, 0};
    return true;
  }
  line = {span_of(record.reference), span_of(record.part), span_of(record.footprint),
          map_merge::RefDesIndex::Hash(record.reference)};
  return true;
}

map_merge::MapLines::MapLines(std::string_view map) : splitter_(map) {
  lines_.reserve(splitter_.LineBound());
  MapLineSplitter::Line line;
  while (splitter_.Next(line)) lines_.push_back(line);
}

std::vector<MapLineProblem> MergeMapFile(std::string_view map, ComponentTable& table) {
  WriteIntoTable merge{{}, table};
  map_merge::StreamedMapLines lines(map);
  map_merge::Merge(lines, table, merge);
  return std::move(merge.problems);
}

std::string DescribeProblem(const MapLineProblem& problem) {
  std::string out;
  DescribeProblem(problem, out);
  return out;
}

void DescribeProblem(const MapLineProblem& problem, std::string& out) {
  if (problem.kind == MapLineProblem::kUnsplittable) {
    out.append("skipped, not a map line");
  } else {
    // Named as the revision report names a gone component: as the designer knows it.
    out.append(ReferenceAsShown(problem.reference)).append(" gone from the netlist");
  }
}

}  // namespace tavrino
