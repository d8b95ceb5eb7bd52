#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/textfile/byte_hash.h"
#include "core/textfile/file_names.h"
#include "core/textfile/line_marks.h"
#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {
namespace {

using namespace std::string_literals;

// Reads to the end and keeps each line with its line feed, if it had one. Lines are copied because
// a view is only counted on until the next call. LineNumber must be 1 after the first line and
// grow by one with each further line.
std::vector<std::string> ReadLines(std::string_view bytes) {
  std::vector<std::string> lines;
  LineReader reader(bytes);
  std::string_view line;
  while (reader.Next(line)) {
    lines.emplace_back(line);
    EXPECT_EQ(reader.LineNumber(), static_cast<int>(lines.size()));
  }
  EXPECT_FALSE(reader.Next(line)) << "the end stays the end";
  return lines;
}

// The same lines without their line feeds, through NextWithoutLineFeed.
std::vector<std::string> ReadTexts(std::string_view bytes) {
  std::vector<std::string> texts;
  LineReader reader(bytes);
  std::string_view text;
  while (reader.NextWithoutLineFeed(text)) {
    texts.emplace_back(text);
    EXPECT_EQ(reader.LineNumber(), static_cast<int>(texts.size()));
  }
  EXPECT_FALSE(reader.NextWithoutLineFeed(text)) << "the end stays the end";
  return texts;
}

TEST(LineReaderTest, SplitsDropsCarriageReturnsAndStopsAtCtrlZ) {
  const std::string long_line = std::string(1000, 'x') + "\n";
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a\n"}},
      {"a\nb", {"a\n", "b"}},
      {"\n\n", {"\n", "\n"}},
      {"a\r\nb\r\n", {"a\n", "b\n"}},
      {"\r\n", {"\n"}},
      {"a\rb\r\r\nc\rd", {"ab\n", "cd"}},
      {"a\n\r", {"a\n"}},
      {"\r\r", {}},
      {"a\x1A"
       "b\n",
       {"a"}},
      {"\x1A"
       "a\n",
       {}},
      {"a\n\x1A\nb\n", {"a\n"}},
      {"a\r\x1A\r\n", {"a"}},
      {"a\rb\x1A"
       "c\n",
       {"ab"}},
      {"a\rb\nc\x1A", {"ab\n", "c"}},
      {std::string(20, 'x') + "\x1A" + "y\n", {std::string(20, 'x')}},
      {"a\nb\rc\n" + std::string(40, 'y') + "\x1A\rz\n", {"a\n", "bc\n", std::string(40, 'y')}},
      {long_line + "b", {long_line, "b"}},
      {"x\0\xFF\x80\n\0"s, {"x\0\xFF\x80\n"s, "\0"s}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadLines(c.bytes), c.lines) << "bytes: " << c.bytes;
    std::vector<std::string> texts;
    for (const std::string& line : c.lines) texts.emplace_back(WithoutLineFeed(line));
    EXPECT_EQ(ReadTexts(c.bytes), texts) << "bytes: " << c.bytes;
  }
}

// A default string_view has no buffer at all. Handing its null pointer to memchr, even with a
// size of 0, is undefined; the sanitizer build stops on it.
TEST(LineReaderTest, TextWithoutBufferHasNoLineAndWritesNothing) {
  EXPECT_EQ(ReadLines(std::string_view()), std::vector<std::string>{});
  std::string out = "old";
  AppendText(out, std::string_view());
  EXPECT_EQ(out, "old");
}

// Lines that need no carriage return taken out are views of the bytes, which outlive the reader.
TEST(LineReaderTest, TextWithoutStrayCarriageReturnIsAViewOfTheBytes) {
  const std::string bytes = "ab\r\ncd\ne\rf\r\ngh";
  std::string_view texts[4];
  {
    LineReader reader(bytes);
    for (std::string_view& text : texts) ASSERT_TRUE(reader.NextWithoutLineFeed(text));
    // "e\rf" has to lose a carriage return in its middle, so "ef" cannot be a view of the bytes.
    // It is therefore compared while the reader still lives, and left out of the checks below.
    EXPECT_EQ(texts[2], "ef");
  }
  EXPECT_EQ(texts[0].data(), bytes.data());
  EXPECT_EQ(texts[0], "ab");
  // "ab\r\n" takes offsets 0 to 3, so "cd" starts at 4; "cd\n" and "e\rf\r\n" fill 4 to 11, which
  // puts "gh" at 12.
  EXPECT_EQ(texts[1].data(), bytes.data() + 4);
  EXPECT_EQ(texts[1], "cd");
  EXPECT_EQ(texts[3].data(), bytes.data() + 12);
  EXPECT_EQ(texts[3], "gh");
}

// With its line feed kept, "ab\n" is not a contiguous run of "ab\r\n", so it cannot be a plain
// view of the input. Each line is compared before the next call, as nothing promises that it holds
// any longer.
TEST(LineReaderTest, LineWithCarriageReturnStaysValidUntilNextCall) {
  LineReader reader("ab\r\ncd\r\nef");
  std::string_view first, second, third;
  ASSERT_TRUE(reader.Next(first));
  EXPECT_EQ(first, "ab\n");
  ASSERT_TRUE(reader.Next(second));
  EXPECT_EQ(second, "cd\n");
  ASSERT_TRUE(reader.Next(third));
  EXPECT_EQ(third, "ef");
}

TEST(AppendTextTest, WritesLineFeedsAsCrLfAndKeepsEveryOtherByte) {
  // A carriage return already in the text is kept, so "a\r\n" comes out as "a\r\r\n": callers
  // should pass lines that end in a bare line feed. Unlike in reading, Ctrl-Z does not stop
  // anything here.
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"", ""},
      {"a", "a"},
      {"a\n", "a\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"a\nb", "a\r\nb"},
      {"a\r\n", "a\r\r\n"},
      {"\0\x1A\xFF\x80\n"s, "\0\x1A\xFF\x80\r\n"s},
  };
  for (const auto& c : cases) {
    std::string out = "old";
    AppendText(out, c.text);
    EXPECT_EQ(out, "old" + c.written) << "text: " << c.text;
  }
}

TEST(CountLineFeedsTest, CountsEveryLineFeed) {
  EXPECT_EQ(CountLineFeeds(std::string_view()), 0u);
  EXPECT_EQ(CountLineFeeds("\r\r"), 0u);
  EXPECT_EQ(CountLineFeeds("a\n\r\n\n"), 3u);
  std::string long_text;
  for (int i = 0; i < 100; ++i) long_text += std::string(i % 19, 'x') + "\r\n";
  EXPECT_EQ(CountLineFeeds(long_text), 100u);
  EXPECT_EQ(CountLineFeeds(std::string_view(long_text).substr(1, long_text.size() - 2)), 99u);
  // Far more line feeds than a byte counts, at every offset of the vector loads.
  const std::string line_feeds(10000, '\n');
  for (size_t from = 0; from < 17; ++from) {
    EXPECT_EQ(CountLineFeeds(std::string_view(line_feeds).substr(from)), 10000 - from);
  }
}

// The search of a line's fields finds the first of its two bytes from `from` on, whatever the
// line's place in the bytes around it: loads that start before the line or run past its end
// find nothing of theirs, and never leave those bytes.
TEST(FindEitherByteTest, FindsWithinTheTextOnly) {
  const std::string room = "=,;a=b;c,d==;;xyz,,,,,,,,,,,,,,,,";
  for (size_t begin = 0; begin <= room.size(); ++begin) {
    for (size_t end = begin; end <= room.size(); ++end) {
      const std::string_view text = std::string_view(room).substr(begin, end - begin);
      for (size_t from = 0; from <= text.size(); ++from) {
        const size_t plain = text.find_first_of(",;", from);
        EXPECT_EQ(FindEitherByte(text, from, ',', ';', room), plain) << begin << " " << end;
        EXPECT_EQ(FindEitherByte(text, from, ',', ';', text), plain) << begin << " " << end;
        EXPECT_EQ(FindEitherByte(text, from, '=', '=', room), text.find('=', from));
      }
    }
  }
}

// The two forms of a line's marks answer alike, and the short form takes exactly the lines it
// is made for: up to 63 bytes before a line feed or CR LF within the end, nothing else stopping
// the line, and 65 bytes of room behind its start.
TEST(LineMarksTest, ShortMarksAnswerAsTheSearchAndTakeOnlyShortLines) {
  using Marks = ShortLineMarks<BytePair{'=', '='}, BytePair{',', ';'}, BytePair{' ', ' '}>;
  using Search = LineSearch<BytePair{'=', '='}, BytePair{',', ';'}, BytePair{' ', ' '}>;
  const std::string padding(80, 'x');
  const std::string longest(63, ',');
  struct Case {
    std::string line;  // with its line end, or what stops it
    bool marked;
  };
  const std::vector<Case> cases = {
      {"\n", true},
      {"\r\n", true},
      {"   ,;U1,R2 = a;b , =\r\n", true},
      {"==  ;;,,\n", true},
      {longest + "\r\n", true},
      {longest + "\n", true},
      {longest + "x\n", false},  // 64 bytes
      {"R1\rR2\n", false},       // a stray carriage return
      {"R1\r\r\n", false},
      {"R1\x1A\n", false},  // a Ctrl-Z ends the text
      {"R1 = no line end", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string bytes = c.line + padding;
    Marks marks;
    ASSERT_EQ(marks.Mark(bytes, bytes.data() + bytes.size(), bytes), c.marked);
    if (!c.marked) continue;
    const size_t line_size = c.line.size() - (c.line.ends_with("\r\n") ? 2 : 1);
    EXPECT_EQ(marks.Line(), std::string_view(bytes).substr(0, line_size));
    EXPECT_EQ(marks.SizeWithEnd(), c.line.size());
    const Search search(marks.Line(), bytes);
    for (size_t pair = 0; pair < 3; ++pair) {
      for (size_t from = 0; from <= line_size; ++from) {
        EXPECT_EQ(marks.Find(pair, from), search.Find(pair, from)) << pair << " " << from;
        EXPECT_EQ(marks.FindOther(pair, from), search.FindOther(pair, from)) << pair << " " << from;
      }
    }
    // The search itself, against the plain one.
    const std::string_view line = marks.Line();
    const auto or_size = [&line](size_t at) {
      return at == std::string_view::npos ? line.size() : at;
    };
    EXPECT_EQ(search.Find(1, 0), or_size(line.find_first_of(",;")));
    EXPECT_EQ(search.FindOther(2, 0), or_size(line.find_first_not_of(' ')));
    // A line end beyond `end`, and too little room behind the line's start, leave it unmarked.
    EXPECT_FALSE(marks.Mark(bytes, bytes.data() + c.line.size() - 1, bytes));
    const std::string_view short_room = std::string_view(bytes).substr(0, 64);
    EXPECT_FALSE(marks.Mark(short_room, short_room.data() + short_room.size(), short_room));
  }
}

// The cells' own copy and compare, at every length around their word sizes: each byte counts,
// and the copy writes nothing beyond its end.
TEST(ShortBytesTest, CopiesAndComparesEveryByteOfEveryLength) {
  for (size_t size = 0; size <= 40; ++size) {
    std::string text;
    for (size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
    std::string copy(size + 8, '#');
    EXPECT_EQ(PutBytes(copy.data(), text), copy.data() + size);
    EXPECT_EQ(copy, text + std::string(8, '#')) << size;

    EXPECT_TRUE(SameBytes(text, std::string(text))) << size;
    EXPECT_FALSE(SameBytes(text, text + "x")) << size;
    for (size_t i = 0; i < size; ++i) {
      std::string other = text;
      other[i] = '\xFF';
      EXPECT_FALSE(SameBytes(text, other)) << size << " differing at " << i;
    }
  }
}

// Lines of five pieces, as the writers give them: the cells of a row and what stands between
// them. With a line feed in any piece every line still comes out as AppendText writes it.
TEST(AppendLinesTest, WritesEachPieceAsAppendTextDoesThenCrLf) {
  const std::array<std::string, 5> lines[] = {
      {"74HC00", "  = ", " U1", ";", "quad NAND"},
      {"", "=", "", "  :", ""},
      {"a\r", "\r\n", "\0\x1A\xFF"s, "", "\r"},
      {std::string(300, 'p'), ";", std::string(40, 'r'), "", ""},
      {"a\nb", "=", "\n", ";", "c\n"},
  };
  // Returns views into `lines`, not copies, so the array must outlive the call to AppendLines.
  const auto pieces_of = [&lines](int i) {
    const std::array<std::string, 5>& p = lines[i];
    return std::array<std::string_view, 5>{p[0], p[1], p[2], p[3], p[4]};
  };
  for (int count = 0; count <= 5; ++count) {  // the last line brings the line feeds
    // The expected text is built the slow way, one AppendText per piece and a CR LF per line. In
    // the last row "a\nb", "=", "\n", ";", "c\n" becomes "a\r\nb=\r\n;c\r\n\r\n". With a count of
    // 0 the output stays "old".
    std::string expected = "old";
    for (int i = 0; i < count; ++i) {
      for (const std::string& piece : lines[i]) AppendText(expected, piece);
      expected += "\r\n";
    }
    std::string out = "old";
    AppendLines(out, count, pieces_of);
    EXPECT_EQ(out, expected) << count << " lines";
  }
}

// Handed over a piece at a time, the lines are the bytes AppendLines writes, each piece of whole
// lines: across the pieces' edges, with a line longer than a piece, and with line feeds in a
// piece of a line on either side of an edge.
TEST(PutLinesTest, HandsOverWholeLinesAsAppendLinesWritesThem) {
  std::vector<std::array<std::string, 3>> lines;
  for (int i = 0; i < 30'000; ++i) {
    lines.push_back({" R" + std::to_string(i), "=", std::string(static_cast<size_t>(i % 23), 'p')});
  }
  lines[7] = {std::string(300'000, 'x'), "", ""};  // longer than a piece
  lines[8] = {"a\nb", "", ""};
  lines[9'000] = {"", "\n", ""};
  lines[29'999] = {"last\n", "", "\n"};
  const auto pieces_of = [&lines](int i) {
    const std::array<std::string, 3>& p = lines[static_cast<size_t>(i)];
    return std::array<std::string_view, 3>{p[0], p[1], p[2]};
  };
  for (const int count : {0, 1, 9, 8'999, 30'000}) {
    std::string expected;
    AppendLines(expected, count, pieces_of);
    std::string put;
    int pieces = 0;
    PutLines(count, pieces_of, [&](std::string_view piece) {
      EXPECT_TRUE(piece.ends_with("\r\n")) << "piece " << pieces << " of " << count << " lines";
      put.append(piece);
      ++pieces;
    });
    EXPECT_EQ(put, expected) << count << " lines";
    if (count == 30'000) {
      EXPECT_GT(pieces, 3);
    }
  }
}

// Written in one piece, the lines of the bytes come out as AppendText writes them line by line;
// text with CR LF line ends only comes out unchanged.
TEST(AppendTextLinesTest, WritesTheLinesOfTheBytes) {
  // A bare line feed gains its carriage return, a stray carriage return goes, and Ctrl-Z ends the
  // text. A last line without a line feed does not get one: "a\rb\r\r\nc\rd" becomes "ab\r\ncd".
  const struct {
    std::string bytes;
    std::string written;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\r\nb", "a\r\nb"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n"},
      {"a\rb\r\r\nc\rd", "ab\r\ncd"},
      {"\n\r\n\r", "\r\n\r\n"},
      {"a\r", "a"},
      {"\r\r", ""},
      {"a\r\n\x1A"
       "b\r\n",
       "a\r\n"},
      {"a\r\x1A\nb", "a"},
      {"x\0\xFF\r\n\0"s, "x\0\xFF\r\n\0"s},
      {std::string(40, 'x') + "\r\n" + std::string(40, 'y') + "\r",
       std::string(40, 'x') + "\r\n" + std::string(40, 'y')},
  };
  for (const auto& c : cases) {
    std::string out = "old";
    AppendTextLines(out, c.bytes);
    EXPECT_EQ(out, "old" + c.written) << "bytes: " << c.bytes;
    // The second check does not rely on the table: reading the same bytes with LineReader and
    // writing line by line must give the same output.
    std::string line_by_line = "old";
    for (const std::string& line : ReadLines(c.bytes)) AppendText(line_by_line, line);
    EXPECT_EQ(out, line_by_line) << "bytes: " << c.bytes;
  }
  std::string out = "old";
  AppendTextLines(out, std::string_view());
  EXPECT_EQ(out, "old");
}

// Text is checked sixteen bytes at a time: a lone carriage return or line feed at any place of a
// long CR LF text, before, on and across the edges of those blocks, must still be found.
TEST(AppendTextLinesTest, FindsALoneLineEndByteAnywhere) {
  std::string crlf_text;
  for (int line = 0; line < 6; ++line) crlf_text += "line " + std::to_string(line) + "\r\n";
  for (const char lone : {'\r', '\n'}) {
    for (size_t at = 0; at <= crlf_text.size(); ++at) {
      std::string bytes = crlf_text;
      bytes.insert(at, 1, lone);
      std::string out;
      AppendTextLines(out, bytes);
      std::string line_by_line;
      for (const std::string& line : ReadLines(bytes)) AppendText(line_by_line, line);
      EXPECT_EQ(out, line_by_line) << "a lone " << (lone == '\r' ? "CR" : "LF") << " at " << at;
    }
  }
}

// Where the first line beginning with a prefix begins, as a LineReader would find it.
size_t LineStartingWith(std::string_view bytes, std::string_view prefix) {
  LineReader reader(bytes);
  std::string_view line;
  for (const char* begin = bytes.data(); reader.NextWithoutLineFeed(line);
       begin = reader.Unread().data()) {
    if (line.starts_with(prefix)) return static_cast<size_t>(begin - bytes.data());
  }
  return std::string_view::npos;
}

TEST(FindLineStartingWithTest, FindsTheLineALineReaderWouldGive) {
  const std::string parts = "DIP14 = U1;NETS\r\n  U2;xNETS\r\n";
  const struct {
    std::string bytes;
    size_t found;
  } cases[] = {
      {"", std::string_view::npos},
      {"NETS", 0},
      {parts, std::string_view::npos},
      {parts + "NETS\r\n( net 1 )\r\nNETS\r\n", parts.size()},
      {parts + "NETS", parts.size()},
      {"a\nNETS\n", 2},
      {"a\rNETS\r\n", std::string_view::npos},  // one line, "aNETS"
      {"a\r\nNE\rTS\r\nNETS\r\n", 3},           // the line "NETS" put together
      {"a\r\n\rNETS\r\n", 3},
      {"NET\r\nNETS\r", 5},
      {"a\r\nNETS\x1A", 3},
      {"a\r\n\x1ANETS\r\n", std::string_view::npos},  // the text ends before the line
      {"a\r\nNE\x1ATS\r\nNETS\r\n", std::string_view::npos},
      {"\x1A\rNETS", std::string_view::npos},
      {std::string(40, 'x') + "\r\n" + std::string(40, 'y') + "\r\r\nNETS\r\n", 85},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindLineStartingWith(c.bytes, "NETS"), c.found) << "bytes: " << c.bytes;
    EXPECT_EQ(LineStartingWith(c.bytes, "NETS"), c.found) << "bytes: " << c.bytes;
  }
  // A lone carriage return anywhere in a long text changes where the lines begin; a Ctrl-Z
  // anywhere ends them.
  const std::string text = parts + parts + "NETS\r\n( net 1 )\r\n" + parts + "NETS\r\n";
  for (const char inserted : {'\r', '\x1A'}) {
    for (size_t at = 0; at <= text.size(); ++at) {
      std::string bytes = text;
      bytes.insert(at, 1, inserted);
      EXPECT_EQ(FindLineStartingWith(bytes, "NETS"), LineStartingWith(bytes, "NETS"))
          << (inserted == '\r' ? "CR" : "Ctrl-Z") << " at " << at;
    }
  }
}

TEST(LineReaderTest, UnreadHoldsTheBytesBehindTheLastLine) {
  LineReader reader(
      "a\r\nb\rc\n\r\x1A"
      "d");
  std::string_view line;
  EXPECT_EQ(reader.Unread(), "a\r\nb\rc\n\r");
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(reader.Unread(), "b\rc\n\r");
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(reader.Unread(), "\r");
  EXPECT_FALSE(reader.Next(line));
  EXPECT_EQ(reader.Unread(), "");

  // Asked for only after some lines, the rest still ends at the Ctrl-Z.
  const std::string bytes = "a\nb\n" + std::string(30, 'c') + "\x1A\nd\n";
  LineReader later(bytes);
  ASSERT_TRUE(later.Next(line));
  EXPECT_EQ(later.Unread(), "b\n" + std::string(30, 'c'));
}

// Text with CR LF line ends and nothing else to mend, up to its end: every carriage return before
// a line feed, every line feed after one, no Ctrl-Z; wherever the fault stands in the long runs.
TEST(IsCrLfTextTest, OnlyCrLfLineEndsAndNoCtrlZ) {
  EXPECT_TRUE(IsCrLfText(""));
  EXPECT_TRUE(IsCrLfText("a\r\nb"));
  EXPECT_TRUE(IsCrLfText("a\r\n\r\n"));
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  EXPECT_TRUE(IsCrLfText(text));
  for (const std::string fault : {"\n", "\r", "\x1A", "\r\r\n"}) {
    for (size_t at = 0; at <= text.size(); at += 7) {
      const std::string faulty = text.substr(0, at) + "x" + fault + "y" + text.substr(at);
      EXPECT_FALSE(IsCrLfText(faulty)) << "fault at " << at;
    }
    EXPECT_FALSE(IsCrLfText(fault));
    EXPECT_FALSE(IsCrLfText(text + fault));
  }
}

// The bytes up to the first Ctrl-Z when those are CR LF text; wherever the Ctrl-Z or a fault
// before it stands in the long runs.
TEST(CrLfTextSizeTest, CrLfTextUpToTheFirstCtrlZ) {
  constexpr size_t npos = std::string_view::npos;
  const struct {
    std::string bytes;
    size_t size;
  } cases[] = {
      {"", 0},
      {"a\r\nb", 4},
      {"a\r\n\x1A", 3},
      {"a\r\n\x1A\nb\r", 3},  // nothing behind the Ctrl-Z counts
      {"\x1A", 0},
      {"a\r\x1A\n", npos},  // a lone carriage return before it
      {"a\nb\x1A", npos},
      {"\nb", npos},
  };
  for (const auto& c : cases) EXPECT_EQ(CrLfTextSize(c.bytes), c.size) << "bytes: " << c.bytes;
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(CrLfTextSize(text), text.size());
  for (size_t at = 0; at <= text.size(); ++at) {
    const std::string ended = text.substr(0, at) + "\x1A\n\r" + text.substr(at);
    const bool line_end_split = at > 0 && text[at - 1] == '\r';
    EXPECT_EQ(CrLfTextSize(ended), line_end_split ? npos : at) << "Ctrl-Z at " << at;
    const std::string faulty = text.substr(0, at) + "x\ny" + text.substr(at) + "\x1A";
    EXPECT_EQ(CrLfTextSize(faulty), npos) << "fault at " << at;
  }
}

// IsCrLfText byte by byte.
bool PlainIsCrLfText(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1A') return false;
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

// CrLfTextSize byte by byte.
size_t PlainCrLfTextSize(std::string_view bytes) {
  const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
  return PlainIsCrLfText(text) ? text.size() : std::string_view::npos;
}

// Views cut from a larger buffer, as a netlist's tail is: the bytes behind a view are no part of
// it, whatever they are. Every length from 1 to 200 ends once in a carriage return whose line
// feed stands just behind the view; then the views of a text with a few faults in it.
TEST(CrLfTextSizeTest, ViewsOfALargerBufferEndWhereTheyEnd) {
  const auto expect_as_plain = [](std::string_view view) {
    EXPECT_EQ(IsCrLfText(view), PlainIsCrLfText(view))
        << "view of " << view.size() << " bytes: " << view;
    EXPECT_EQ(CrLfTextSize(view), PlainCrLfTextSize(view))
        << "view of " << view.size() << " bytes: " << view;
  };
  for (size_t size = 1; size <= 200; ++size) {
    for (size_t start = 0; start < 3; ++start) {
      // CR LF text of size - 1 bytes that ends in no carriage return, then a lone one.
      std::string text(size - 1, 'x');
      for (size_t i = 7; i + 1 < text.size(); i += 9) text.replace(i, 2, "\r\n");
      const std::string buffer = std::string(start, 'y') + text + "\r\n" + text;
      const std::string_view view = std::string_view(buffer).substr(start, size);
      ASSERT_EQ(view.back(), '\r');
      EXPECT_FALSE(IsCrLfText(view)) << "view of " << size << " bytes";
      EXPECT_EQ(CrLfTextSize(view), std::string_view::npos) << "view of " << size << " bytes";
      expect_as_plain(view);
    }
  }
  std::string buffer;
  for (int line = 0; buffer.size() < 600; ++line) {
    buffer += std::string(static_cast<size_t>(line * 7 % 23), 'a') + "\r\n";
    if (line % 11 == 5) buffer += "\x1A";
    if (line % 17 == 9) buffer += "b\nc";
    if (line % 19 == 3) buffer += "d\re";
  }
  const std::string_view all = buffer;
  for (size_t start = 0; start < 64; ++start) {
    for (size_t size = 1; size <= 200 && start + size < all.size(); ++size) {
      expect_as_plain(all.substr(start, size));
    }
  }
}

TEST(WithoutLineFeedTest, DropsOneFinalLineFeed) {
  EXPECT_EQ(WithoutLineFeed("a\n"), "a");
  EXPECT_EQ(WithoutLineFeed("a"), "a");
  EXPECT_EQ(WithoutLineFeed("\n"), "");
  EXPECT_EQ(WithoutLineFeed(""), "");
  EXPECT_EQ(WithoutLineFeed("a\n\n"), "a\n");
}

// `text` as UTF-16, two bytes per character: its bytes are ASCII or Latin-1 characters.
std::string Utf16(std::string_view text, bool big_endian) {
  // Adds no byte-order mark; the cases put one in front where they want it. 'P' becomes P, NUL in
  // little-endian order and NUL, P in big-endian order.
  std::string out;
  for (char c : text) {
    if (big_endian) out += '\0';
    out += c;
    if (!big_endian) out += '\0';
  }
  return out;
}

TEST(IsUtf16TextTest, TellsUtf16NetlistsAndMapsFromEightBitText) {
  const std::string netlist = "PARTS\r\nDIP14 = U1;74HC00\r\nNETS\r\n";
  const std::string map = " U1=7400  :DIP14 \r\n";
  // A byte-order mark settles the matter, even alone. Without one, the first line decides: each
  // pair of bytes up to its line feed, or to the end if there is none, must hold one NUL, on the
  // same side throughout. "P\0A\0RTS\n\0" breaks that at "TS", and "P\0A\0R" ends in half a pair.
  const struct {
    const char* name;
    std::string bytes;
    bool utf16;
  } cases[] = {
      {"netlist, little-endian", "\xFF\xFE" + Utf16(netlist, false), true},
      {"netlist, big-endian", "\xFE\xFF" + Utf16(netlist, true), true},
      {"map, little-endian", "\xFF\xFE" + Utf16(map, false), true},
      {"map, big-endian", "\xFE\xFF" + Utf16(map, true), true},
      {"a byte-order mark alone", "\xFF\xFE", true},
      {"netlist without byte-order mark, little-endian", Utf16(netlist, false), true},
      {"netlist without byte-order mark, big-endian", Utf16(netlist, true), true},
      {"map without byte-order mark, little-endian", Utf16(map, false), true},
      {"map without byte-order mark, big-endian", Utf16(map, true), true},
      {"first line with Latin-1 letters", Utf16("( \xC4nderung )\n", false), true},
      {"one line without line feed", Utf16(" U1=7400  :DIP14 ", false), true},
      {"empty first line", Utf16("\r\nPARTS\r\n", true), true},
      // 8-bit text, however many NUL bytes it holds behind its first line.
      {"netlist", netlist, false},
      {"map", map, false},
      {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + netlist, false},
      {"NUL bytes in the cells of later lines", "PARTS\nA\0 = U\0;\0\n"s + Utf16(map, false),
       false},
      {"NUL bytes only", std::string(64, '\0'), false},
      {"a character with a NUL in both bytes", "P\0\0\0\n\0"s, false},
      {"a NUL first, then 8-bit text", "\0=X  :F\r\n"s, false},
      {"the pattern broken before the line feed", "P\0A\0RTS\n\0"s, false},
      {"little-endian cut in the middle of a character", "P\0A\0R"s, false},
      {"one byte", "P", false},
      {"one byte of a byte-order mark", "\xFF", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUtf16Text(c.bytes), c.utf16) << c.name;
  }
  EXPECT_FALSE(IsUtf16Text(std::string_view()));
}

TEST(EncodingOfNetlistTest, Utf8OnlyForWellFormedUtf8WithAHighByte) {
  const struct {
    const char* name;
    std::string bytes;
    CellEncoding encoding;
  } cases[] = {
      {"plain ASCII", "PARTS\r\nDIP14 = U1\r\n", CellEncoding::kCodePage},
      {"empty", "", CellEncoding::kCodePage},
      {"NUL bytes", "PARTS\0\n"s, CellEncoding::kCodePage},
      {"byte-order mark", "\xEF\xBB\xBFPARTS\r\n", CellEncoding::kUtf8},
      {"two-byte letter", "( \xC3\x84nderung )", CellEncoding::kUtf8},
      {"three- and four-byte characters", "\xE2\x82\xAC \xF0\x9F\x98\x80", CellEncoding::kUtf8},
      {"highest code point", "\xF4\x8F\xBF\xBF", CellEncoding::kUtf8},
      {"Latin-1 letter", "( \xC4nderung )", CellEncoding::kCodePage},
      {"lone continuation byte",
       "a\x80"
       "b",
       CellEncoding::kCodePage},
      {"cut at the end", "\xE2\x82", CellEncoding::kCodePage},
      {"cut by an ASCII byte",
       "\xE2\x82"
       "A",
       CellEncoding::kCodePage},
      {"overlong slash", "\xC0\xAF", CellEncoding::kCodePage},
      {"overlong three bytes", "\xE0\x80\xAF", CellEncoding::kCodePage},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", CellEncoding::kCodePage},
      {"surrogate", "\xED\xA0\x80", CellEncoding::kCodePage},
      {"above U+10FFFF", "\xF4\x90\x80\x80", CellEncoding::kCodePage},
      {"lead byte F5", "\xF5\x80\x80\x80", CellEncoding::kCodePage},
      {"Windows-1251 text", "\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0", CellEncoding::kCodePage},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodingOfNetlist(c.bytes), c.encoding) << c.name;
  }
  // Long text is looked at many bytes at a time: one letter anywhere in it still counts.
  const std::string ascii(200, 'a');
  EXPECT_EQ(EncodingOfNetlist(ascii), CellEncoding::kCodePage);
  for (size_t at = 0; at <= ascii.size(); ++at) {
    std::string bytes = ascii;
    bytes.insert(at, "\xC3\x84");
    EXPECT_EQ(EncodingOfNetlist(bytes), CellEncoding::kUtf8) << "at " << at;
  }
}

TEST(WithoutByteOrderMarkTest, TakesOneUtf8MarkFromTheStartOnly) {
  const std::string mark = "\xEF\xBB\xBF";
  EXPECT_EQ(WithoutByteOrderMark(mark + "PARTS\n"), "PARTS\n");
  EXPECT_EQ(WithoutByteOrderMark(mark), "");
  // Only the first of two marks goes; the second stays as part of the text.
  EXPECT_EQ(WithoutByteOrderMark(mark + mark + "x"), mark + "x");
  EXPECT_EQ(WithoutByteOrderMark("PARTS\n" + mark), "PARTS\n" + mark);
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
  // A UTF-16 mark is left in place, as is the incomplete UTF-8 mark above.
  EXPECT_EQ(WithoutByteOrderMark("\xFF\xFEP\0"s), "\xFF\xFEP\0"s);
  EXPECT_EQ(WithoutByteOrderMark(std::string_view()), "");
  // A named string keeps the buffer alive, so that the view's address can be compared with it.
  const std::string bytes = mark + "x";
  EXPECT_EQ(WithoutByteOrderMark(bytes).data(), bytes.data() + 3) << "a view of the bytes";
}

TEST(FileNamesTest, FolderNameBaseAndPartName) {
  // The folder runs through the last slash, backslash or drive colon, and folder and name together
  // give the path back. The part name ends at the first dot of the name, so "SO8.V2.prt" gives
  // "SO8". Dots in the folder do not count, and a name without a dot gives an empty part name.
  const struct {
    std::string_view path, folder, name, part;
  } cases[] = {
      {"C:\\LIB\\SO8.prt", "C:\\LIB\\", "SO8.prt", "SO8"},
      {"C:\\LIB\\SO8.V2.prt", "C:\\LIB\\", "SO8.V2.prt", "SO8"},
      {"C:SO8.prt", "C:", "SO8.prt", "SO8"},
      {"/home/u/lib/SO8.prt", "/home/u/lib/", "SO8.prt", "SO8"},
      {"C:\\LIB.X\\SO8", "C:\\LIB.X\\", "SO8", ""},
      {"SO8", "", "SO8", ""},
      {".prt", "", ".prt", ""},
      {"board.v2.net", "", "board.v2.net", "board"},
      {"C:\\LIB\\", "C:\\LIB\\", "", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(NamePart(c.path), c.name) << c.path;
    EXPECT_EQ(PartNameOfFile(c.path), c.part) << c.path;
  }
  // BaseName cuts at the first dot too, and gives nothing, rather than the whole name, when there
  // is no dot.
  EXPECT_EQ(BaseName("board.v2.net"), "board");
  EXPECT_EQ(BaseName("board"), "");
}

}  // namespace
}  // namespace tavrino
