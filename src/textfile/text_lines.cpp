#include "textfile/text_lines.h"

#include <cstring>

namespace tavrino {

namespace {

// The first `c` in [from, end), or nullptr. An empty range may have no buffer at all (the bytes
// of a default string_view), and memchr must never be given a null pointer, whatever the size.
const char* Find(const char* from, const char* end, char c) {
  if (from == end) return nullptr;
  return static_cast<const char*>(std::memchr(from, c, end - from));
}

}  // namespace

LineReader::LineReader(std::string_view bytes) : rest_(bytes) {
  if (const char* eof = Find(rest_.data(), rest_.data() + rest_.size(), '\x1A')) {
    rest_ = rest_.substr(0, eof - rest_.data());
  }
}

bool LineReader::Next(std::string_view& line) {
  while (!rest_.empty()) {
    const char* begin = rest_.data();
    const char* lf = Find(begin, begin + rest_.size(), '\n');
    const size_t length = lf ? lf - begin + 1 : rest_.size();
    std::string_view raw = rest_.substr(0, length);
    rest_.remove_prefix(length);

    // Most lines hold no carriage return and are handed out without a copy.
    const char* from = raw.data();
    const char* end = raw.data() + raw.size();
    const char* cr = Find(from, end, '\r');
    if (!cr) {
      line = raw;
      ++line_number_;
      return true;
    }
    scratch_.clear();
    for (const char* at = cr; at;) {
      scratch_.append(from, at);
      from = at + 1;
      at = Find(from, end, '\r');
    }
    scratch_.append(from, end);
    // Carriage returns alone after the last line feed make no line.
    if (scratch_.empty()) continue;
    line = scratch_;
    ++line_number_;
    return true;
  }
  return false;
}

void AppendText(std::string& out, std::string_view text) {
  const char* from = text.data();
  const char* end = text.data() + text.size();
  while (const char* lf = Find(from, end, '\n')) {
    out.append(from, lf);
    out.append("\r\n", 2);
    from = lf + 1;
  }
  out.append(from, end);
}

std::string_view WithoutLineFeed(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

}  // namespace tavrino
