// Any bytes as a text file: LineReader gives the lines that the byte-by-byte reading of
// plain_lines.h gives, numbered from 1, whether it is asked for them with or without their line
// feeds, and AppendTextLines writes them as AppendText would, from the start and from behind
// any line; FindLineStartingWith finds the line that this reading has, and IsCrLfText tells the
// text that AppendTextLines copies as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/textfile/text_lines.h"
#include "fuzz_checks.h"
#include "plain_lines.h"

using namespace tavrino;
using tavrino::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> expected = testing::PlainLines(bytes);

  // The first byte picks the line behind which the rest is written in one piece.
  const size_t split = size == 0 ? 0 : data[0] % (expected.size() + 1);
  LineReader reader(bytes);
  std::string_view line;
  std::vector<std::string> lines;
  std::string rest = "kept";
  // Each line is asked for one way or the other, as the bits of the input say.
  for (size_t i = 0;; ++i) {
    const bool with_line_feed = size == 0 || (data[i % size] >> (i / size % 8) & 1) != 0;
    if (with_line_feed) {
      if (!reader.Next(line)) break;
      lines.emplace_back(line);
    } else {
      if (!reader.NextWithoutLineFeed(line)) break;
      const size_t index = lines.size();
      const bool has_line_feed = index < expected.size() && expected[index].ends_with('\n');
      lines.emplace_back(line);
      if (has_line_feed) lines.back() += '\n';
    }
    Check(reader.LineNumber() == static_cast<int>(lines.size()), "lines are numbered from 1");
    if (lines.size() == split) AppendTextLines(rest, reader.Unread());
  }
  Check(!reader.Next(line), "the end stays the end");
  Check(lines == expected, "the lines of the byte-by-byte reading");
  if (split == 0) AppendTextLines(rest, bytes);
  const std::vector<std::string> behind(expected.begin() + split, expected.end());
  Check(rest == "kept" + testing::PlainText(behind),
        "AppendTextLines writes the lines still to come, appended to what the buffer held");

  // The first line that begins with a prefix (one of the input's own lines, cut short) is found
  // where the byte-by-byte reading has it. The bytes end at their first Ctrl-Z, as a caller's do.
  const std::string_view text = LineReader(bytes).Unread();
  const std::vector<std::string> text_lines = testing::PlainLines(text);
  std::string prefix = text_lines.empty() ? std::string("NETS") : text_lines.back();
  while (!prefix.empty() && (prefix.back() == '\n' || prefix.size() > 4)) prefix.pop_back();
  for (const char c : prefix) {
    if (c == '\r') prefix.clear();
  }
  if (!prefix.empty()) {
    size_t expected_at = std::string_view::npos;
    size_t at = 0;
    for (const std::string& plain : text_lines) {
      // The plain lines drop carriage returns; the offset counts the bytes of the text.
      if (plain.starts_with(prefix)) {
        expected_at = at;
        break;
      }
      const size_t line_feed = text.find('\n', at);
      at = line_feed == std::string_view::npos ? text.size() : line_feed + 1;
    }
    Check(FindLineStartingWith(text, prefix) == expected_at,
          "the first line with a prefix, found where the lines begin");
  }
  // Copied as it is: the bytes where every line feed follows a carriage return and every carriage
  // return comes before a line feed, with no Ctrl-Z.
  bool crlf_only = true;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const bool cr_before = i > 0 && bytes[i - 1] == '\r';
    const bool lf_after = i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (bytes[i] == '\x1A' || (bytes[i] == '\n' && !cr_before) || (bytes[i] == '\r' && !lf_after)) {
      crlf_only = false;
    }
  }
  Check(IsCrLfText(bytes) == crlf_only, "text copied as it is holds CR LF line ends only");
  return 0;
}
