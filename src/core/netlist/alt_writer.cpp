#include "core/netlist/alt_writer.h"

#include <array>

#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

void WriteAltNetlist(std::string_view netlist, const ComponentTable& table, std::string& alt) {
  alt.append(WriteAltNetlistBeforeNets(netlist, table, alt));
}

std::string_view WriteAltNetlistBeforeNets(std::string_view netlist, const ComponentTable& table,
                                           std::string& alt) {
  // Head: up to and including the first "PARTS" line, behind the byte-order mark the netlist
  // may begin with, which is copied as it is.
  const std::string_view text = WithoutByteOrderMark(netlist);
  alt.append(netlist.substr(0, netlist.size() - text.size()));
  LineReader reader(text);
  std::string_view line;
  bool found_parts = false;
  while (!found_parts && reader.Next(line)) {
    AppendText(alt, line);
    found_parts = line.starts_with("PARTS");
  }
  if (!found_parts) return {};

  // The old component lines are dropped up to the "NETS" line; the tail is the netlist from it
  // on. It is found before the part lines are written, so that the buffer is sized once.
  const std::string_view unread = reader.Unread();
  const size_t nets = FindLineStartingWith(unread, "NETS");
  const bool found_nets = nets != std::string_view::npos;
  const std::string_view tail = found_nets ? unread.substr(nets) : std::string_view();

  const bool copied_as_is = found_nets && IsCrLfText(tail);
  AppendLines(
      alt, table.RowCount() - 1,
      [&table](int i) {
        const int row = i + 1;
        return std::array<std::string_view, 5>{table.Cell(kPart, row), "  = ",
                                               table.Cell(kRefDes, row), ";",
                                               table.Cell(kRemark, row)};
      },
      found_nets ? 2 + (copied_as_is ? 0 : tail.size()) : 0);
  if (!found_nets) return {};
  alt += "\r\n";
  if (copied_as_is) return tail;
  AppendTextLines(alt, tail);
  return {};
}

}  // namespace tavrino
