#include "core/netlist/alt_writer.h"

#include <array>

#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

namespace {

// The ALT netlist around its part lines.
struct AltFrame {
  std::string head;  // up to and including the first "PARTS" line, as AppendText writes it
  bool found_parts = false;
  bool found_nets = false;
  std::string_view tail;      // the netlist from the "NETS" line behind it on
  bool as_it_stands = false;  // the tail has CR LF line ends and no Ctrl-Z: copied in one piece
};

AltFrame FrameOf(std::string_view netlist) {
  AltFrame frame;
  // Head: up to and including the first "PARTS" line, behind the byte-order mark the netlist
  // may begin with, which is copied as it is.
  const std::string_view text = WithoutByteOrderMark(netlist);
  frame.head.append(netlist.substr(0, netlist.size() - text.size()));
  LineReader reader(text);
  std::string_view line;
  while (!frame.found_parts && reader.Next(line)) {
    AppendText(frame.head, line);
    frame.found_parts = line.starts_with("PARTS");
  }
  if (!frame.found_parts) return frame;
  // The old component lines are dropped up to the "NETS" line; the tail is the netlist from it
  // on, up to the Ctrl-Z that ends the text.
  const std::string_view unread = reader.UnreadUncut();
  const size_t nets = FindLineStartingWith(unread, "NETS");
  frame.found_nets = nets != std::string_view::npos;
  if (frame.found_nets) {
    frame.tail = unread.substr(nets);
    const size_t as_it_stands = CrLfTextSize(frame.tail);
    frame.as_it_stands = as_it_stands != std::string_view::npos;
    if (frame.as_it_stands) frame.tail = frame.tail.substr(0, as_it_stands);
  }
  return frame;
}

// The pieces of the part line of each row. A function object, inlined where it is used.
struct PartLine {
  const ComponentTable& table;
  std::array<std::string_view, 5> operator()(int row) const {
    return {table.Cell(kPart, row), "  = ", table.Cell(kRefDes, row), ";",
            table.Cell(kRemark, row)};
  }
};

}  // namespace

void WriteAltNetlist(std::string_view netlist, const ComponentTable& table, std::string& alt) {
  const AltFrame frame = FrameOf(netlist);
  alt.append(frame.head);
  if (!frame.found_parts) return;
  // The buffer is sized once, for the nets too.
  AppendLines(
      alt, table.RowCount() - 1, [line = PartLine{table}](int i) { return line(i + 1); },
      frame.found_nets ? 2 + frame.tail.size() : 0);
  if (!frame.found_nets) return;
  alt += "\r\n";
  if (frame.as_it_stands) {
    alt.append(frame.tail);
  } else {
    AppendTextLines(alt, frame.tail);
  }
}

void WriteAltNetlist(std::string_view netlist, const ComponentTable& table,
                     const std::function<void(std::string_view)>& put) {
  const AltFrame frame = FrameOf(netlist);
  put(frame.head);
  if (!frame.found_parts) return;
  PutLines(
      table.RowCount() - 1, [line = PartLine{table}](int i) { return line(i + 1); }, put);
  if (!frame.found_nets) return;
  put("\r\n");
  if (frame.as_it_stands) {
    put(frame.tail);
  } else {
    std::string tail;
    AppendTextLines(tail, frame.tail);
    put(tail);
  }
}

}  // namespace tavrino
