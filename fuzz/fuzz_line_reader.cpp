// Any bytes as a text file: LineReader gives the lines that the byte-by-byte reading of
// plain_lines.h gives, numbered from 1, whether it is asked for them with or without their line
// feeds, and AppendTextLines writes them as AppendText would, from the start and from behind
// any line.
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
  return 0;
}
