#include "core/netlist/netlist_reader.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

namespace {

bool StartsPartsSection(std::string_view line) { return line.starts_with("PARTS"); }

// The "PARTS" sections of a netlist, each as the bytes of its lines: from behind its "PARTS"
// line up to its "NETS" line or the end of the text. Lines split the same way inside them.
struct PartsSections {
  std::vector<std::string_view> sections;
  int component_lines = 0;  // the lines in them that are not empty
};

PartsSections FindPartsSections(std::string_view netlist) {
  PartsSections found;
  LineReader reader(WithoutByteOrderMark(netlist));
  std::string_view text;
  const char* section = nullptr;  // where the open section begins
  const char* line_begin = reader.Unread().data();
  while (reader.NextWithoutLineFeed(text)) {
    if (!section) {
      if (StartsPartsSection(text)) section = reader.Unread().data();
    } else if (text.starts_with("NETS")) {
      found.sections.emplace_back(section, line_begin);
      section = nullptr;
    } else if (!text.empty()) {
      ++found.component_lines;
    }
    line_begin = reader.Unread().data();
  }
  if (section) found.sections.emplace_back(section, line_begin);
  return found;
}

// Takes the next piece of `line` from `pos`: delimiters at `pos` are passed over, the piece runs
// to the next delimiter (or the end of the line) and `pos` moves behind that delimiter. Gives an
// empty piece when only delimiters are left. A plain loop: find_first_of would call memchr on the
// delimiter set for every byte.
template <class IsDelimiter>
std::string_view Cut(std::string_view line, size_t& pos, IsDelimiter is_delimiter) {
  const size_t size = line.size();
  while (pos < size && is_delimiter(line[pos])) ++pos;
  const size_t begin = pos;
  while (pos < size && !is_delimiter(line[pos])) ++pos;
  const std::string_view piece = line.substr(begin, pos - begin);
  if (pos < size) ++pos;
  return piece;
}

// Kept in strings, not literals: GCC 12 warns (-Wrestrict) about a copy of a literal into a
// string that it cannot prove apart from the string's own bytes.
const std::string kNoPartCell(kNoPartMarker);
const std::string kNoRemark = "  ";

bool EndsReference(char c) { return c == ',' || c == ';'; }

}  // namespace

int ReadNetlist(std::string_view netlist, ComponentTable& table) {
  // The sections are found first, so that the table grows once (growing it row by row moved
  // every row several times) and the nets, the larger half of a netlist, are read only once.
  const PartsSections found = FindPartsSections(netlist);
  if (found.component_lines == 0) return 0;
  table.SetRowCount(found.component_lines + 1);

  int row = 1;
  std::string carried;  // the footprint of the last line that had one
  char number[16];
  for (std::string_view section : found.sections) {
    LineReader reader(section);
    std::string_view line;
    while (reader.NextWithoutLineFeed(line)) {
      if (line.empty()) continue;
      size_t pos;
      const size_t equals = line.find('=');
      if (equals != std::string_view::npos) {
        carried.assign(line.substr(0, equals));
        pos = equals + 1;
      } else {
        // The reference keeps exactly one of the leading blanks, however many there are.
        const size_t blanks = line.find_first_not_of(' ');
        const size_t leading = blanks == std::string_view::npos ? line.size() : blanks;
        pos = leading == 0 ? 0 : leading - 1;
      }
      // Lines come without their line feeds: the remark is the rest of the line.
      const std::string_view reference = Cut(line, pos, EndsReference);
      const std::string_view remark = line.substr(pos);

      const char* number_end = std::to_chars(number, number + sizeof number, row).ptr;
      table.SetCell(kNo, row, std::string_view(number, number_end - number));
      table.SetCell(kFootPrint, row, carried);
      table.SetCell(kPart, row, kNoPartCell);
      table.SetCell(kRefDes, row, reference);
      table.SetCell(kRemark, row, remark.empty() ? std::string_view(kNoRemark) : remark);
      ++row;
    }
  }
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
