#include "textfile/text_lines.h"

#include <cstring>

namespace tavrino {

LineReader::LineReader(std::string_view bytes) : rest_(bytes) {
  if (const void* eof = std::memchr(rest_.data(), '\x1A', rest_.size())) {
    rest_ = rest_.substr(0, static_cast<const char*>(eof) - rest_.data());
  }
}

bool LineReader::Next(std::string_view& line) {
  while (!rest_.empty()) {
    const char* begin = rest_.data();
    const void* lf = std::memchr(begin, '\n', rest_.size());
    const size_t length = lf ? static_cast<const char*>(lf) - begin + 1 : rest_.size();
    std::string_view raw = rest_.substr(0, length);
    rest_.remove_prefix(length);

    // Most lines hold no carriage return and are handed out without a copy.
    const void* cr = std::memchr(raw.data(), '\r', raw.size());
    if (!cr) {
      line = raw;
      ++line_number_;
      return true;
    }
    scratch_.clear();
    const char* from = raw.data();
    const char* end = raw.data() + raw.size();
    for (const char* at = static_cast<const char*>(cr); at;) {
      scratch_.append(from, at);
      from = at + 1;
      at = static_cast<const char*>(std::memchr(from, '\r', end - from));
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
  while (const void* lf = std::memchr(from, '\n', end - from)) {
    const char* at = static_cast<const char*>(lf);
    out.append(from, at);
    out.append("\r\n", 2);
    from = at + 1;
  }
  out.append(from, end);
}

std::string_view WithoutLineFeed(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

}  // namespace tavrino
