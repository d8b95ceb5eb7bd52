#include "netlist/netlist_reader.h"

#include <charconv>
#include <string>

#include "textfile/text_lines.h"

namespace tavrino {

namespace {

// Takes the next piece of `line` from `pos`: delimiters at `pos` are passed over, the piece runs
// to the next delimiter (or the end of the line) and `pos` moves behind that delimiter. Gives an
// empty piece when only delimiters are left.
std::string_view Cut(std::string_view line, size_t& pos, std::string_view delimiters) {
  const size_t begin = line.find_first_not_of(delimiters, pos);
  if (begin == std::string_view::npos) {
    pos = line.size();
    return {};
  }
  const size_t end = line.find_first_of(delimiters, begin);
  if (end == std::string_view::npos) {
    pos = line.size();
    return line.substr(begin);
  }
  pos = end + 1;
  return line.substr(begin, end - begin);
}

}  // namespace

int ReadNetlist(std::string_view netlist, ComponentTable& table) {
  LineReader reader(netlist);
  std::string_view line;
  bool inside = false;
  int row = 1;
  std::string carried;  // the footprint of the last line that had one
  char number[16];

  while (reader.Next(line)) {
    if (!inside) {
      inside = line.starts_with("PARTS");
      continue;
    }
    if (line.front() == '\n') continue;
    if (line.starts_with("NETS")) {
      inside = false;
      continue;
    }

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
    const std::string_view reference = Cut(line, pos, ",;\n");
    const std::string_view remark = Cut(line, pos, "\n");

    table.SetRowCount(row + 1);
    const char* number_end = std::to_chars(number, number + sizeof number, row).ptr;
    table.SetCell(kNo, row, std::string_view(number, number_end - number));
    table.SetCell(kFootPrint, row, carried);
    table.SetCell(kPart, row, " ");
    table.SetCell(kRefDes, row, reference);
    table.SetCell(kRemark, row, remark.empty() ? std::string_view("  ") : remark);
    ++row;
  }
  return row - 1;
}

}  // namespace tavrino
