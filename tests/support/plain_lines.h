#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrino::testing {

// The lines of a text file, found byte by byte: the text ends at the first Ctrl-Z, every
// carriage return is dropped, a line ends behind its line feed, and a last piece that is left
// empty makes no line. Slow, but what LineReader must give.
inline std::vector<std::string> PlainLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\r') continue;
    line += c;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// `lines` as AppendText writes them, byte by byte: every line feed as CR LF.
inline std::string PlainText(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    for (char c : line) {
      if (c == '\n') out += '\r';
      out += c;
    }
  }
  return out;
}

}  // namespace tavrino::testing
