#include "core/netlist/netlist_reader.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/textfile/byte_hash.h"
#include "core/textfile/line_marks.h"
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

// The fields of a component line (without its line feed), as offsets into it: the footprint
// before its first "=" (npos: a continuation line, which carries the footprint above it on),
// the reference, and the remark, which runs to the line's end.
struct ComponentFields {
  size_t equals = std::string_view::npos;
  size_t reference_begin = 0;
  size_t reference_end = 0;
  size_t remark_begin = 0;
};

// The bytes the fields of a component line are found by.
enum ComponentLineBytes : size_t { kEquals, kSeparators, kBlanks };
using ComponentLineMarks =
    ShortLineMarks<BytePair{'=', '='}, BytePair{',', ';'}, BytePair{' ', ' '}>;
using ComponentLineSearch = LineSearch<BytePair{'=', '='}, BytePair{',', ';'}, BytePair{' ', ' '}>;

// The fields of a line, found through `line`, a ComponentLineMarks or ComponentLineSearch of it.
template <class Line>
ComponentFields FieldsOf(const Line& line) {
  const size_t size = line.Line().size();
  ComponentFields fields;
  size_t pos;
  if (const size_t equals = line.Find(kEquals, 0); equals != size) {
    fields.equals = equals;
    pos = equals + 1;
  } else {
    // The reference keeps exactly one of the leading blanks, however many there are.
    const size_t leading = line.FindOther(kBlanks, 0);
    pos = leading == 0 ? 0 : leading - 1;
  }
  // The reference runs from behind the "," and ";" there to the next of them or the line's end.
  fields.reference_begin = line.FindOther(kSeparators, pos);
  fields.reference_end = line.Find(kSeparators, fields.reference_begin);
  fields.remark_begin = fields.reference_end == size ? size : fields.reference_end + 1;
  return fields;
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
  // The footprint of the last line that had one, by the id of its text in the table.
  ComponentTable::TextId carried = 0;
  // Each footprint's text as the table first kept it (a line that the reader had to put together
  // is gone at the next line), with its id: every row of a footprint, wherever its lines stand,
  // shares one text, which takes no memory per line and where a search over the rows finds it in
  // the cache.
  struct FootprintHash {
    size_t operator()(std::string_view footprint) const { return HashShortBytes(footprint); }
  };
  std::unordered_map<std::string_view, ComponentTable::TextId, FootprintHash> footprints;
  for (std::string_view section : found.sections) {
    LineReader reader(section);
    const char* const section_end = section.data() + section.size();
    for (;;) {
      std::string_view line;
      ComponentFields fields;
      if (ComponentLineMarks marks; marks.Mark(reader.UnreadUncut(), section_end, bytes)) {
        reader.PassOverLine(marks.SizeWithEnd());
        line = marks.Line();
        if (line.empty()) continue;
        fields = FieldsOf(marks);
      } else {
        if (!reader.NextWithoutLineFeed(line)) break;
        if (line.empty()) continue;
        // A line the reader put together lies outside the netlist's bytes.
        fields = FieldsOf(ComponentLineSearch(line, LiesWithin(bytes, line) ? bytes : line));
      }
      if (fields.equals != std::string_view::npos) {
        const std::string_view footprint = line.substr(0, fields.equals);
        if (const auto known = footprints.find(footprint); known != footprints.end()) {
          carried = known->second;
        } else {
          read.SetCell(kFootPrint, row, footprint);
          carried = read.FootprintTextId(row);
          footprints.emplace(read.Cell(kFootPrint, row), carried);
        }
      }
      read.SetFootprintTextId(row, carried);
      // Lines come without their line feeds: the remark is the rest of the line.
      const std::string_view remark = line.substr(fields.remark_begin);
      read.SetPartTextId(row, no_part);
      read.SetCell(
          kRefDes, row,
          line.substr(fields.reference_begin, fields.reference_end - fields.reference_begin));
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
