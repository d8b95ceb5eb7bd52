#include "core/netlist/alt_writer.h"

#include <array>

#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

void WriteAltNetlist(std::string_view netlist, const ComponentTable& table, std::string& alt) {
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
  if (!found_parts) return;

  // The old component lines are dropped up to the "NETS" line; the tail is the netlist from it
  // on. It is found before the part lines are written, so that the buffer is sized once.
  std::string_view tail;
  bool found_nets = false;
  for (const char* line_begin = reader.Unread().data();
       !found_nets && reader.NextWithoutLineFeed(line); line_begin = reader.Unread().data()) {
    if (line.starts_with("NETS")) {
      const std::string_view unread = reader.Unread();
      tail = std::string_view(line_begin, unread.data() + unread.size());
      found_nets = true;
    }
  }

  AppendLines(
      alt, table.RowCount() - 1,
      [&table](int i) {
        const int row = i + 1;
        return std::array<std::string_view, 5>{table.Cell(kPart, row), "  = ",
                                               table.Cell(kRefDes, row), ";",
                                               table.Cell(kRemark, row)};
      },
      found_nets ? 2 + tail.size() : 0);
  if (!found_nets) return;
  // Copied in one piece where the netlist already has CR LF line ends.
  alt += "\r\n";
  AppendTextLines(alt, tail);
}

}  // namespace tavrino
