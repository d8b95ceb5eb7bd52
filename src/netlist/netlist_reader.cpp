#include "netlist/netlist_reader.h"

#include <charconv>
#include <string>

#include "textfile/text_lines.h"

namespace tavrino {

namespace {

bool StartsPartsSection(std::string_view line) { return line.starts_with("PARTS"); }

// Calls `on_component(line)` for every component line of the "PARTS" sections, in order.
template <class OnComponent>
void ForEachComponentLine(std::string_view netlist, OnComponent on_component) {
  LineReader reader(netlist);
  std::string_view line;
  bool inside = false;
  while (reader.Next(line)) {
    if (!inside) {
      inside = StartsPartsSection(line);
    } else if (line.starts_with("NETS")) {
      inside = false;
    } else if (line.front() != '\n') {
      on_component(line);
    }
  }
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
const std::string kNoPartMarker = " ";
const std::string kNoRemark = "  ";

bool EndsReference(char c) { return c == ',' || c == ';' || c == '\n'; }
bool EndsRemark(char c) { return c == '\n'; }

}  // namespace

int ReadNetlist(std::string_view netlist, ComponentTable& table) {
  // Counting first lets the table grow once instead of moving every row each time it grows.
  int count = 0;
  ForEachComponentLine(netlist, [&count](std::string_view) { ++count; });
  if (count == 0) return 0;
  table.ReserveRows(count + 1);

  int row = 1;
  std::string carried;  // the footprint of the last line that had one
  char number[16];
  ForEachComponentLine(netlist, [&](std::string_view line) {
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
    const std::string_view reference = Cut(line, pos, EndsReference);
    const std::string_view remark = Cut(line, pos, EndsRemark);

    table.SetRowCount(row + 1);
    const char* number_end = std::to_chars(number, number + sizeof number, row).ptr;
    table.SetCell(kNo, row, std::string_view(number, number_end - number));
    table.SetCell(kFootPrint, row, carried);
    table.SetCell(kPart, row, kNoPartMarker);
    table.SetCell(kRefDes, row, reference);
    table.SetCell(kRemark, row, remark.empty() ? std::string_view(kNoRemark) : remark);
    ++row;
  });
  return row - 1;
}

bool HasPartsSection(std::string_view netlist) {
  LineReader reader(netlist);
  std::string_view line;
  while (reader.Next(line)) {
    if (StartsPartsSection(line)) return true;
  }
  return false;
}

}  // namespace tavrino
