// A table from a fuzzed netlist, its parts from a fuzzed map, written as an ALT netlist.
//
// The ALT must be the netlist's lines up to its first "PARTS" line, then exactly one part line
// per table row ("<Part>  = <RefDes>;<Remark>"), then, when a "NETS" line follows, an empty line
// and the netlist from that line on; every line end CR LF. Lines are compared as the line reader
// gives them, so the netlist's own line ends and anything behind a Ctrl-Z do not count. A UTF-8
// byte-order mark at the netlist's start is not part of its first line and comes first as it is.
// Written a piece at a time, the ALT and the map file are the same bytes as written whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/mapfile/map_file.h"
#include "core/netlist/alt_writer.h"
#include "core/netlist/netlist_reader.h"
#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"
#include "fuzz_checks.h"

using namespace tavrino;
using tavrino::fuzz::Check;

namespace {

// The ALT as its layout describes it, with LF line ends.
std::string ExpectedAlt(std::string_view netlist, const ComponentTable& table) {
  std::string out;
  if (netlist.starts_with(kUtf8ByteOrderMark)) {
    out.append(kUtf8ByteOrderMark);
    netlist.remove_prefix(kUtf8ByteOrderMark.size());
  }
  LineReader reader(netlist);
  std::string_view line;
  bool found_parts = false;
  while (!found_parts && reader.Next(line)) {
    out.append(line);
    found_parts = line.starts_with("PARTS");
  }
  if (!found_parts) return out;
  for (int row = 1; row < table.RowCount(); ++row) {
    out.append(table.Cell(kPart, row)).append("  = ").append(table.Cell(kRefDes, row));
    out.append(";").append(table.Cell(kRemark, row)).append("\n");
  }
  bool in_tail = false;
  while (reader.Next(line)) {
    if (!in_tail && line.starts_with("NETS")) {
      in_tail = true;
      out += '\n';
    }
    if (in_tail) out.append(line);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view netlist, map;
  fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size), netlist, map);
  ComponentTable table = fuzz::WindowTable();
  ReadNetlist(netlist, table);
  MergeMapFile(map, table);

  std::string alt = "kept";
  WriteAltNetlist(netlist, table, alt);
  Check(alt.starts_with("kept"), "the ALT is appended to what the buffer held");
  alt.erase(0, 4);
  Check(fuzz::HasNoBareLineFeed(alt), "the ALT has CR LF line ends only");

  // Every CR stands before an LF (no line or cell holds one), so dropping them gives the lines.
  std::string lines;
  for (size_t i = 0; i < alt.size(); ++i) {
    if (alt[i] != '\r') {
      lines += alt[i];
    } else {
      Check(i + 1 < alt.size() && alt[i + 1] == '\n', "a carriage return only ends a line");
    }
  }
  Check(lines == ExpectedAlt(netlist, table),
        "head, one part line per table row, an empty line and the tail");

  // Written a piece at a time, as a program writes a big file, the bytes are the same; so are
  // the map file's.
  std::string in_pieces;
  WriteAltNetlist(netlist, table,
                  [&in_pieces](std::string_view piece) { in_pieces.append(piece); });
  Check(in_pieces == alt, "the ALT written in pieces is the ALT");
  std::string map_file;
  WriteMapFile(table, map_file);
  std::string map_in_pieces;
  WriteMapFile(table, [&map_in_pieces](std::string_view piece) { map_in_pieces.append(piece); });
  Check(map_in_pieces == map_file, "the map file written in pieces is the map file");
  return 0;
}
