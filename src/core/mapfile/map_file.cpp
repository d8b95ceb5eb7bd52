#include "core/mapfile/map_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/mapfile/map_merge.h"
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

// The first "  :" in `text`, or npos; `room` holds `text`, as FindEitherByte reads it.
size_t FindPartEnd(std::string_view text, std::string_view room) {
  for (size_t colon = FindEitherByte(text, 0, ':', ':', room); colon != std::string_view::npos;
       colon = FindEitherByte(text, colon + 1, ':', ':', room)) {
    if (colon >= 2 && text[colon - 1] == ' ' && text[colon - 2] == ' ') return colon - 2;
  }
  return std::string_view::npos;
}

// SplitMapLine, saying why a line that does not split does not. `room` holds `line`, as
// FindEitherByte reads it.
MapLineFault Split(std::string_view line, MapRecord& record, std::string_view room) {
  line = WithoutLineFeed(line);
  if (line.empty()) return MapLineFault::kEmpty;
  size_t ref_begin = 0;
  while (ref_begin < line.size() && line[ref_begin] == '=') ++ref_begin;
  if (ref_begin == line.size()) return MapLineFault::kNoReference;
  const size_t ref_end = FindEitherByte(line, ref_begin, '=', '=', room);
  if (ref_end == std::string_view::npos) return MapLineFault::kNoEquals;

  record.reference = line.substr(ref_begin, ref_end - ref_begin);
  const std::string_view rest = line.substr(ref_end + 1);

  // The writer puts "  :" between part and footprint; splitting there gives the part back
  // exactly, blanks and colons included.
  const size_t separator = FindPartEnd(rest, room);
  if (separator != std::string_view::npos) {
    record.part = rest.substr(0, separator);
    record.footprint = rest.substr(separator + 3);
  } else {
    // Lines written by hand may use a bare ":".
    const size_t part_begin = rest.find_first_not_of(':');
    if (part_begin == std::string_view::npos) return MapLineFault::kNoPart;
    const size_t part_end = rest.find(':', part_begin);
    if (part_end == std::string_view::npos) return MapLineFault::kNoColon;
    record.part = rest.substr(part_begin, part_end - part_begin);
    record.footprint = rest.substr(part_end + 1);
  }
  if (record.footprint.empty()) return MapLineFault::kNoFootprint;
  return MapLineFault::kNone;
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

  void Matched(int row, const MapRecord& record, int) { table.SetCell(kPart, row, record.part); }
  void MarkedNew(int row, const MapRecord&, int) { table.SetCell(kPart, row, kNewMark); }
};

// The merge of MergeMapFileChanges: the table is only read.
struct CollectChanges : map_merge::ProblemList {
  map_merge::ChangeList changes;

  void Matched(int row, const MapRecord& record, int) { changes.Write(row, record.part); }
  void MarkedNew(int row, const MapRecord&, int) { changes.Write(row, kNewMark); }
};

}  // namespace

namespace map_merge {

std::vector<PartChange> ChangeList::Finish() {
  std::erase_if(changes_, [](const PartChange& change) { return change.before == change.after; });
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

bool MapLineSplitter::FirstLineWithMark(Line& line) const {
  if (!IsSplit(first_line_with_mark_)) return false;
  line = first_line_with_mark_;
  return true;
}

size_t MapLineSplitter::LineBound() const { return CountLineFeeds(map_) + 1; }

bool MapLineSplitter::SplitCommonLine(Line& line) {
#if defined(__SSE2__)
  // The line's bytes are looked at sixteen at a time, for the bytes that end it, its first "="
  // and its colons, in one pass; a line longer than some blocks is left to the reader.
  constexpr size_t kBlock = 16;
  constexpr size_t kMostBlocks = 8;
  const std::string_view rest = reader_.UnreadUncut();
  if (rest.empty() || rest.front() == '=') return false;
  const char* const begin = rest.data();
  const char* const map_end = map_.data() + map_.size();
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  const __m128i ctrl_z = _mm_set1_epi8('\x1A');
  const __m128i equals_sign = _mm_set1_epi8('=');
  const __m128i colon_sign = _mm_set1_epi8(':');
  const char* equals = nullptr;  // the first "=" of the line
  const char* colon = nullptr;   // the first ":" behind it after two blanks
  const char* at = begin;
  for (size_t block = 0; block < kMostBlocks && map_end - at >= static_cast<ptrdiff_t>(kBlock);
       ++block, at += kBlock) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, line_feed), _mm_cmpeq_epi8(bytes, carriage_return)),
        _mm_cmpeq_epi8(bytes, ctrl_z))));
    // Only the bytes before the first stop are the line's.
    const unsigned in_line = stops == 0 ? 0xFFFFu : (1u << __builtin_ctz(stops)) - 1;
    if (equals == nullptr) {
      const unsigned hits =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, equals_sign))) & in_line;
      if (hits != 0) equals = at + __builtin_ctz(hits);
    }
    if (equals != nullptr && colon == nullptr) {
      for (unsigned hits =
               static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, colon_sign))) &
               in_line;
           hits != 0; hits &= hits - 1) {
        const char* const candidate = at + __builtin_ctz(hits);
        if (candidate - equals >= 3 && candidate[-1] == ' ' && candidate[-2] == ' ') {
          colon = candidate;
          break;
        }
      }
    }
    if (stops == 0) continue;
    const char* const stop = at + __builtin_ctz(stops);
    const bool crlf = *stop == '\r' && map_end - stop >= 2 && stop[1] == '\n';
    if ((*stop != '\n' && !crlf) || colon == nullptr || stop - colon < 2) return false;
    const auto span_of = [this](const char* from, const char* to) {
      return Span{static_cast<uint32_t>(from - map_.data()), static_cast<uint32_t>(to - from)};
    };
    const std::string_view reference(begin, static_cast<size_t>(equals - begin));
    line = {span_of(begin, equals), span_of(equals + 1, colon - 2), span_of(colon + 1, stop),
            map_merge::RefDesIndex::Hash(reference)};
    reader_.PassOverLine(static_cast<size_t>(stop + (crlf ? 2 : 1) - begin));
    return true;
  }
#else
  (void)line;
#endif
  return false;
}

bool MapLineSplitter::Next(Line& line) {
  if (SplitCommonLine(line)) return true;
  std::string_view text;
  if (!reader_.NextWithoutLineFeed(text)) return false;
  // A line the reader had to put together is gone at its next line.
  const std::less<const char*> before;
  std::string_view room = map_;
  if (before(text.data(), map_.data()) || !before(text.data(), map_.data() + map_.size())) {
    const size_t at = put_together_.size();
    put_together_.append(text);
    if (map_.size() + put_together_.size() >= UINT32_MAX) {
      throw std::length_error("a map file of 4 GiB or more");
    }
    room = put_together_;
    text = room.substr(at);
  }
  // The offset of `room`'s first byte: the map's bytes come first, then those put together.
  const size_t room_offset = room.data() == map_.data() ? 0 : map_.size();
  const auto span_of = [&room, room_offset](std::string_view field) {
    return Span{
        static_cast<uint32_t>(room_offset + static_cast<size_t>(field.data() - room.data())),
        static_cast<uint32_t>(field.size())};
  };
  MapRecord record;
  if (Split(text, record, room) != MapLineFault::kNone) {
    line = {span_of(text), {}, {}, 0};
    return true;
  }
  line = {span_of(record.reference), span_of(record.part), span_of(record.footprint),
          map_merge::RefDesIndex::Hash(record.reference)};
  return true;
}

MapLines::MapLines(std::string_view map) : splitter_(map) {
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

std::vector<MapLineProblem> MergeMapFile(const MapLines& map, ComponentTable& table) {
  WriteIntoTable merge{{}, table};
  map_merge::Merge(map, table, merge);
  return std::move(merge.problems);
}

MapMerge MergeMapFileChanges(std::string_view map, const ComponentTable& table) {
  CollectChanges merge{{}, map_merge::ChangeList(table)};
  map_merge::StreamedMapLines lines(map);
  map_merge::Merge(lines, table, merge);
  return {merge.changes.Finish(), std::move(merge.problems)};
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
