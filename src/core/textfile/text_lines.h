#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tavrino {

// Splits the bytes of a text file into lines. Every carriage return is dropped wherever it
// stands, and the first Ctrl-Z (0x1A) ends the text. A line is returned whole, whatever its
// length, with its line feed when it has one; only the last line of a text can lack it. Every
// other byte, NUL and 0x80..0xFF included, is kept as it is.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes);

  // Sets `line` to the next line and returns true; returns false at the end of the text.
  // `line` stays valid until the next call or the end of the reader or of the bytes.
  bool Next(std::string_view& line);

  // As Next, but `text` is the line without its line feed. A line without carriage returns, or
  // whose only one stands right before its line feed, is given as a view of the bytes, valid as
  // long as they are; any other stays valid until the next call or the end of the reader.
  bool NextWithoutLineFeed(std::string_view& text);

  // Number of the line returned last, counted from 1 (0 before the first).
  int LineNumber() const { return line_number_; }

  // The bytes behind the line returned last, up to the first Ctrl-Z: the lines still to come are
  // made of them. Valid as long as the bytes.
  std::string_view Unread() const { return rest_; }

 private:
  std::string_view rest_;
  std::string scratch_;
  bool had_line_feed_ = false;  // of the line returned last
  int line_number_ = 0;
};

// Appends `text` to `out` as a text file holds it: every line feed becomes CR LF, every other
// byte is written unchanged.
void AppendText(std::string& out, std::string_view text);

// The number of line feeds in `text`.
size_t CountLineFeeds(std::string_view text);

// Copies `bytes` to `to` and returns the end of the copy. Cells are short: a call of memcpy for
// each cost more than the copy, so up to 16 bytes are moved here, in two moves that may overlap.
inline char* PutBytes(char* to, std::string_view bytes) {
  const char* from = bytes.data();
  const size_t size = bytes.size();
  if (size > 16) {
    std::memcpy(to, from, size);
  } else if (size >= 8) {
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + size - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + size - 8, &tail, 8);
  } else if (size >= 4) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + size - 4, &tail, 4);
  } else {
    for (size_t i = 0; i < size; ++i) to[i] = from[i];
  }
  return to + size;
}

// Appends to `out` `count` lines: line i holds the pieces that `pieces_of(i)` gives (a range of
// string_views), each written as AppendText writes it, and ends with CR LF. Made for the rows of
// a table: the size of the whole is taken first and the pieces are copied straight in. Leaves
// room for `room_after` more bytes, so that what the caller appends next needs no new buffer.
template <class PiecesOf>
void AppendLines(std::string& out, int count, PiecesOf pieces_of, size_t room_after = 0) {
  size_t length = 2 * static_cast<size_t>(count);
  for (int i = 0; i < count; ++i) {
    for (std::string_view piece : pieces_of(i)) length += piece.size();
  }
  const size_t start = out.size();
  out.reserve(start + length + room_after);
  out.resize(start + length);
  char* to = out.data() + start;
  for (int i = 0; i < count; ++i) {
    for (std::string_view piece : pieces_of(i)) to = PutBytes(to, piece);
    *to++ = '\r';
    *to++ = '\n';
  }
  // Each line ends with one line feed. Any more come from the pieces and must become CR LF:
  // rare enough to write the lines again, piece by piece.
  if (CountLineFeeds(std::string_view(out).substr(start)) != static_cast<size_t>(count)) {
    out.resize(start);
    for (int i = 0; i < count; ++i) {
      for (std::string_view piece : pieces_of(i)) AppendText(out, piece);
      out.append("\r\n", 2);
    }
  }
}

// Appends to `out` every line a LineReader gives for `bytes`, each as AppendText writes it: the
// bytes up to the first Ctrl-Z with every carriage return dropped and every line feed as CR LF.
// Text that already has CR LF line ends and no other carriage return is copied as it is.
void AppendTextLines(std::string& out, std::string_view bytes);

// True when AppendTextLines would copy `bytes` as they are: every line feed comes right after a
// carriage return, every carriage return right before a line feed, and no Ctrl-Z is among them.
bool IsCrLfText(std::string_view bytes);

// Where the first of the lines a LineReader gives for `bytes` that begins with `prefix` (no line
// feed or carriage return in it) begins in `bytes`, or npos when none does. `bytes` must begin a
// line and hold no Ctrl-Z.
size_t FindLineStartingWith(std::string_view bytes, std::string_view prefix);

// The line without its final line feed, if it has one.
std::string_view WithoutLineFeed(std::string_view line);

}  // namespace tavrino
