#include "core/netlist/netlist_reader.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>
#include <vector>

#include "core/textfile/byte_hash.h"
#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

namespace {

bool StartsPartsSection(std::string_view line) { return line.starts_with("PARTS"); }

// The "PARTS" sections of a netlist, each as the bytes of its lines: from behind its "PARTS"
// line up to its "NETS" line or the end of the text. Lines split the same way inside them.
struct PartsSections {
  std::vector<std::string_view> sections;
  int line_bound = 0;  // at least as many as the lines in them
};

// The bytes behind the line that begins at `line` of `text`: behind its line feed. None when the
// text ends first: at its end, or at a Ctrl-Z in the line.
std::string_view BehindLine(std::string_view text, size_t line) {
  const size_t line_feed = text.find('\n', line);
  if (line_feed == std::string_view::npos) return {};
  if (text.substr(line, line_feed - line).find('\x1A') != std::string_view::npos) return {};
  return text.substr(line_feed + 1);
}

// The sections end where the reader ends the text, at the first Ctrl-Z: FindLineStartingWith and
// BehindLine stop there, and so does the LineReader that reads a section.
PartsSections FindPartsSections(std::string_view netlist) {
  PartsSections found;
  std::string_view rest = WithoutByteOrderMark(netlist);
  for (;;) {
    const size_t parts = FindLineStartingWith(rest, "PARTS");
    if (parts == std::string_view::npos) break;
    const std::string_view section = BehindLine(rest, parts);
    const size_t nets = FindLineStartingWith(section, "NETS");
    found.sections.push_back(section.substr(0, nets));
    found.line_bound += static_cast<int>(CountLineFeeds(found.sections.back())) + 1;
    if (nets == std::string_view::npos) break;
    rest = BehindLine(section, nets);
  }
  return found;
}

bool EndsReference(char c) { return c == ',' || c == ';'; }

// Takes the reference of `line` from `pos`: the ',' and ';' at `pos` are passed over, the
// reference runs to the next of them (or the end of the line) and `pos` moves behind that one.
// Gives an empty reference when only those are left. `room` holds `line`, as FindEitherByte
// reads it.
std::string_view CutReference(std::string_view line, size_t& pos, std::string_view room) {
  const size_t size = line.size();
  while (pos < size && EndsReference(line[pos])) ++pos;
  const size_t begin = pos;
  const size_t end = FindEitherByte(line, pos, ',', ';', room);
  pos = end == std::string_view::npos ? size : end + 1;
  return line.substr(begin, (end == std::string_view::npos ? size : end) - begin);
}

// How many blanks `line` begins with. A continuation line's indent is some blanks wide: sixteen
// bytes are looked at together where `room`, which holds `line`, has them.
size_t LeadingBlanks(std::string_view line, std::string_view room) {
  size_t blanks = 0;
#if defined(__SSE2__)
  const char* const room_end = room.data() + room.size();
  while (blanks < line.size() && room_end - (line.data() + blanks) >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + blanks));
    const unsigned others =
        ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))) &
        0xFFFFu;
    if (others != 0) return std::min(line.size(), blanks + __builtin_ctz(others));
    blanks += 16;
  }
#else
  (void)room;
#endif
  while (blanks < line.size() && line[blanks] == ' ') ++blanks;
  return std::min(blanks, line.size());
}

// The fields of a component line (without its line feed), as offsets into it: the footprint
// before its first "=" (npos: a continuation line, which carries the footprint above it on),
// the reference, and the remark, which runs to the line's end.
struct ComponentFields {
  size_t equals = std::string_view::npos;
  size_t reference_begin = 0;
  size_t reference_end = 0;
  size_t remark_begin = 0;
};

// The fields of any line. `room` holds `line`, as FindEitherByte reads it.
ComponentFields FieldsOf(std::string_view line, std::string_view room) {
  ComponentFields fields;
  size_t pos;
  fields.equals = FindEitherByte(line, 0, '=', '=', room);
  if (fields.equals != std::string_view::npos) {
    pos = fields.equals + 1;
  } else {
    // The reference keeps exactly one of the leading blanks, however many there are.
    const size_t leading = LeadingBlanks(line, room);
    pos = leading == 0 ? 0 : leading - 1;
  }
  const std::string_view reference = CutReference(line, pos, room);
  fields.reference_begin = static_cast<size_t>(reference.data() - line.data());
  fields.reference_end = fields.reference_begin + reference.size();
  fields.remark_begin = pos;
  return fields;
}

// The fields of the next line of `rest` when it is a line as netlists mostly have them: at most
// 64 bytes, ended by a line feed or CR LF within `end`, with no other carriage return and no
// Ctrl-Z. Its bytes are looked at in one pass, sixteen at a time, for all the bytes that matter,
// and the fields taken from the marks as FieldsOf takes them. `line_size` is set to the line's
// size without, `size` with its line end. False for any other line, which is left to the reader.
// Loads stay within `room`, which holds `rest`.
bool CommonLineFields(std::string_view rest, const char* end, std::string_view room,
                      ComponentFields& fields, size_t& line_size, size_t& size) {
#if defined(__SSE2__)
  const char* const begin = rest.data();
  const char* const room_end = room.data() + room.size();
  // Four blocks, and the byte behind them for a line end that is a CR LF.
  if (rest.empty() || room_end - begin < 65) return false;
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  const __m128i ctrl_z = _mm_set1_epi8('\x1A');
  uint64_t stops = 0, equals = 0, separators = 0, blanks = 0;
  for (int block = 0; block < 4 && stops == 0; ++block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + 16 * block));
    const auto marks = [&bytes](__m128i a, __m128i b) {
      return static_cast<uint64_t>(static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, a), _mm_cmpeq_epi8(bytes, b)))));
    };
    const int shift = 16 * block;
    stops |= (marks(line_feed, carriage_return) |
              static_cast<uint64_t>(
                  static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, ctrl_z)))))
             << shift;
    equals |= marks(_mm_set1_epi8('='), _mm_set1_epi8('=')) << shift;
    separators |= marks(_mm_set1_epi8(','), _mm_set1_epi8(';')) << shift;
    blanks |= marks(_mm_set1_epi8(' '), _mm_set1_epi8(' ')) << shift;
  }
  if (stops == 0) return false;
  const size_t stop = static_cast<size_t>(__builtin_ctzll(stops));
  const bool crlf = begin[stop] == '\r' && begin[stop + 1] == '\n';
  if ((begin[stop] != '\n' && !crlf) || begin + stop + (crlf ? 2 : 1) > end) return false;
  line_size = stop;
  size = stop + (crlf ? 2 : 1);
  const uint64_t in_line = (uint64_t{1} << stop) - 1;  // stop < 64
  // The first mark at or after `from` in the line, or the line's end.
  const auto first_from = [in_line, stop](uint64_t marks, size_t from) {
    const uint64_t left = marks & in_line & (~uint64_t{0} << from);  // from <= stop < 64
    return left == 0 ? stop : static_cast<size_t>(__builtin_ctzll(left));
  };
  size_t pos;
  if ((equals & in_line) != 0) {
    fields.equals = first_from(equals, 0);
    pos = fields.equals + 1;
  } else {
    fields.equals = std::string_view::npos;
    const size_t leading = first_from(~blanks, 0);
    pos = leading == 0 ? 0 : leading - 1;
  }
  fields.reference_begin = first_from(~separators, pos);
  fields.reference_end = first_from(separators, fields.reference_begin);
  fields.remark_begin = fields.reference_end == stop ? stop : fields.reference_end + 1;
  return true;
#else
  (void)rest, (void)end, (void)room, (void)fields, (void)line_size, (void)size;
  return false;
#endif
}

const std::string_view kNoRemark = "  ";

}  // namespace

int ReadNetlist(std::string_view netlist, ComponentTable& table) {
  return ReadNetlist(SharedBytes(std::string(netlist)), table);
}

int ReadNetlist(SharedBytes netlist, ComponentTable& table) {
  // The sections are found first, so that the table is made once at its size and the nets, the
  // larger half of a netlist, are read only once.
  const PartsSections found = FindPartsSections(netlist.View());
  if (found.sections.empty()) return 0;
  const std::string_view bytes = netlist.View();
  ComponentTable read(found.line_bound + 1, std::move(netlist));
  for (int column = 0; column < kColumnCount; ++column) {
    read.SetCell(column, 0, table.Cell(column, 0));
  }

  const ComponentTable::TextId no_part = read.KeepPartText(kNoPartMarker);
  int row = 1;
  // The footprint of the last line that had one, as the table keeps it: a line that the reader
  // had to put together is gone at the next line.
  std::string_view carried;
  // Each footprint's text as the table first kept it: the rows of a footprint then share one
  // place in memory, where a search over the rows finds it in the cache.
  struct FootprintHash {
    size_t operator()(std::string_view footprint) const { return HashShortBytes(footprint); }
  };
  std::unordered_map<std::string_view, std::string_view, FootprintHash> footprints;
  for (std::string_view section : found.sections) {
    LineReader reader(section);
    const char* const section_end = section.data() + section.size();
    for (;;) {
      std::string_view line;
      ComponentFields fields;
      size_t line_size = 0;
      size_t size = 0;
      if (const std::string_view rest = reader.UnreadUncut();
          CommonLineFields(rest, section_end, bytes, fields, line_size, size)) {
        reader.PassOverLine(size);
        line = rest.substr(0, line_size);
        if (line.empty()) continue;
      } else {
        if (!reader.NextWithoutLineFeed(line)) break;
        if (line.empty()) continue;
        // A line the reader put together lies outside the netlist's bytes.
        fields = FieldsOf(line, LiesWithin(bytes, line) ? bytes : line);
      }
      if (fields.equals != std::string_view::npos) {
        const std::string_view footprint = line.substr(0, fields.equals);
        if (const auto known = footprints.find(footprint); known != footprints.end()) {
          read.SetCell(kFootPrint, row, known->second);
        } else {
          read.SetCell(kFootPrint, row, footprint);
          footprints.emplace(read.Cell(kFootPrint, row), read.Cell(kFootPrint, row));
        }
        carried = read.Cell(kFootPrint, row);
      } else {
        read.SetCell(kFootPrint, row, carried);
      }
      // Lines come without their line feeds: the remark is the rest of the line.
      const std::string_view remark = line.substr(fields.remark_begin);
      read.SetPartTextId(row, no_part);
      read.SetCell(kRefDes, row,
                   line.substr(fields.reference_begin,
                               fields.reference_end - fields.reference_begin));
      read.SetCell(kRemark, row, remark.empty() ? kNoRemark : remark);
      ++row;
    }
  }
  if (row == 1) return 0;
  read.SetRowCount(row);
  read.NumberRows();
  table = std::move(read);
  return row - 1;
}

bool HasPartsSection(std::string_view netlist) {
  LineReader reader(WithoutByteOrderMark(netlist));
  std::string_view line;
  while (reader.NextWithoutLineFeed(line)) {
    if (StartsPartsSection(line)) return true;
  }
  return false;
}

}  // namespace tavrino
