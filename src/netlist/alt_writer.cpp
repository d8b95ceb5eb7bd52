#include "netlist/alt_writer.h"

#include <array>

#include "textfile/text_lines.h"

namespace tavrino {

void WriteAltNetlist(std::string_view netlist, const ComponentTable& table, std::string& alt) {
  alt.reserve(alt.size() + netlist.size() + netlist.size() / 16);
  LineReader reader(netlist);
  std::string_view line;

  // Head: up to and including the first "PARTS" line.
  bool found_parts = false;
  while (!found_parts && reader.Next(line)) {
    AppendText(alt, line);
    found_parts = line.starts_with("PARTS");
  }
  if (!found_parts) return;

  AppendLines(alt, table.RowCount() - 1, [&table](int i) {
    const int row = i + 1;
    return std::array<std::string_view, 5>{table.Cell(kPart, row), "  = ",
                                           table.Cell(kRefDes, row), ";",
                                           table.Cell(kRemark, row)};
  });

  // The old component lines are dropped up to the "NETS" line; the tail is copied from it on,
  // in one piece where the netlist already has CR LF line ends.
  const char* line_begin = reader.Unread().data();
  while (reader.NextWithoutLineFeed(line)) {
    if (line.starts_with("NETS")) {
      const std::string_view unread = reader.Unread();
      alt += "\r\n";
      AppendTextLines(alt, std::string_view(line_begin, unread.data() + unread.size()));
      return;
    }
    line_begin = reader.Unread().data();
  }
}

}  // namespace tavrino
