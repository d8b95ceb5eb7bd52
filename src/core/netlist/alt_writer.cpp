#include "core/netlist/alt_writer.h"

#include <algorithm>
#include <array>

#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

namespace {

// Rows a piece of part lines holds, when the ALT netlist is handed over in pieces: some hundred
// kilobytes, which stay in the cache between being written and being taken.
constexpr int kRowsAPiece = 4096;

// Writes the ALT netlist into `out`. `flush(out)` is called where a piece may end. Nets that can
// be taken as they stand go to `take_nets(nets)` when it is given (not null), all the rest into
// `out`.
template <class Flush, class TakeNets>
void WriteAlt(std::string_view netlist, const ComponentTable& table, std::string& out,
              int rows_a_piece, Flush flush, TakeNets* take_nets) {
  // Head: up to and including the first "PARTS" line, behind the byte-order mark the netlist
  // may begin with, which is copied as it is.
  const std::string_view text = WithoutByteOrderMark(netlist);
  out.append(netlist.substr(0, netlist.size() - text.size()));
  LineReader reader(text);
  std::string_view line;
  bool found_parts = false;
  while (!found_parts && reader.Next(line)) {
    AppendText(out, line);
    found_parts = line.starts_with("PARTS");
  }
  if (!found_parts) return;

  // The old component lines are dropped up to the "NETS" line; the tail is the netlist from it
  // on. It is found before the part lines are written, so that a buffer for all of them is sized
  // once.
  const std::string_view unread = reader.Unread();
  const size_t nets = FindLineStartingWith(unread, "NETS");
  const bool found_nets = nets != std::string_view::npos;
  const std::string_view tail = found_nets ? unread.substr(nets) : std::string_view();
  // Copied in one piece where the netlist already has CR LF line ends.
  const bool as_it_stands = found_nets && IsCrLfText(tail);
  const bool taken_apart = as_it_stands && take_nets != nullptr;

  const int rows = table.RowCount() - 1;
  for (int first = 0; first < rows; first += rows_a_piece) {
    const int count = std::min(rows_a_piece, rows - first);
    const bool last = first + count == rows;
    AppendLines(
        out, count,
        [&table, first](int i) {
          const int row = first + i + 1;
          return std::array<std::string_view, 5>{table.Cell(kPart, row), "  = ",
                                                 table.Cell(kRefDes, row), ";",
                                                 table.Cell(kRemark, row)};
        },
        last && found_nets ? 2 + (taken_apart ? 0 : tail.size()) : 0);
    if (!last) flush(out);
  }
  if (!found_nets) return;
  out += "\r\n";
  if (taken_apart) {
    (*take_nets)(tail);
  } else {
    AppendTextLines(out, tail);
  }
}

}  // namespace

void WriteAltNetlist(std::string_view netlist, const ComponentTable& table, std::string& alt) {
  const auto no_flush = [](std::string&) {};
  const std::function<void(std::string_view)>* no_taker = nullptr;
  WriteAlt(netlist, table, alt, std::max(table.RowCount(), 1), no_flush, no_taker);
}

void WriteAltNetlist(std::string_view netlist, const ComponentTable& table,
                     const std::function<void(std::string_view)>& put) {
  std::string buffer;
  const auto flush = [&put](std::string& out) {
    put(out);
    out.clear();
  };
  const auto take_nets = [&](std::string_view nets) {
    flush(buffer);
    put(nets);
  };
  WriteAlt(netlist, table, buffer, kRowsAPiece, flush, &take_nets);
  if (!buffer.empty()) put(buffer);
}

}  // namespace tavrino
