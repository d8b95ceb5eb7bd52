#pragma once

#include <string_view>

#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

// Hands `member(net, reference, pin)` every member of the "NETS" sections of an OrCAD netlist
// (the bytes of the whole file, read behind a UTF-8 byte-order mark at their start, by the line
// rules of ReadNetlist), in netlist order; `net` counts the nets from 0. Returns the number of
// nets.
//
// A NETS section runs from a line beginning "NETS" that comes after a "PARTS" line up to the next
// line beginning "PARTS" or the end. In it, a line beginning with a byte other than a blank or a
// tab begins a net: its name runs up to a blank, a tab or "="; a line beginning with a blank or a
// tab goes on with the net above it (none above it right after the NETS line). The members are the
// words of those lines behind the name, separated by blanks, tabs, "," and "=", that hold a ".";
// each is split at its last "." into the reference and the pin ("U1.3" is pin 3 of U1). The views
// are valid during the call only.
template <class Member>
int ReadNets(std::string_view netlist, Member member) {
  LineReader reader(WithoutByteOrderMark(netlist));
  const auto is_separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '='; };
  bool after_parts = false;
  bool in_nets = false;
  bool in_net = false;  // a line that goes on with a net has one to go on with
  int nets = 0;
  std::string_view line;
  while (reader.NextWithoutLineFeed(line)) {
    if (line.starts_with("PARTS")) {
      after_parts = true;
      in_nets = in_net = false;
      continue;
    }
    if (line.starts_with("NETS") && after_parts) {
      in_nets = true;
      in_net = false;
      continue;
    }
    if (!in_nets || line.empty()) continue;
    size_t at = 0;
    if (line[0] != ' ' && line[0] != '\t') {
      ++nets;
      in_net = true;
      while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '=') ++at;
    } else if (!in_net) {
      continue;
    }
    while (at < line.size()) {
      while (at < line.size() && is_separator(line[at])) ++at;
      const size_t begin = at;
      size_t dot = std::string_view::npos;
      for (; at < line.size() && !is_separator(line[at]); ++at) {
        if (line[at] == '.') dot = at;
      }
      if (dot == std::string_view::npos) continue;
      member(nets - 1, line.substr(begin, dot - begin), line.substr(dot + 1, at - dot - 1));
    }
  }
  return nets;
}

}  // namespace tavrino
