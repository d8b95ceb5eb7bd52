#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrino {

// Clears the upper halves of the AVX registers, where the processor has them. The passes over
// bytes here are SSE2 code, built for every x86-64; while those halves are in use (left so by
// code built for AVX that did not clear them, as some of the window's libraries do), each of its
// instructions waits on the one before, and a pass takes three to four times as long. Long passes
// begin with this; it costs a cycle.
inline void ClearUpperVectorHalves() {
#if defined(__SSE2__) && !defined(__AVX__) && (defined(__GNUC__) || defined(__clang__))
  if (__builtin_cpu_supports("avx")) __asm__ volatile(".byte 0xc5, 0xf8, 0x77");  // vzeroupper
#endif
}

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
  std::string_view Unread() const {
    CutAtCtrlZ();
    return rest_;
  }
  // The same bytes, with the Ctrl-Z and what follows it, or without: for code that ends the text
  // at the Ctrl-Z itself as it goes, and never looks for it through all of them first.
  std::string_view UnreadUncut() const { return rest_; }
  // Passes over the next line, `size` bytes with its line feed, which the caller took from
  // UnreadUncut() as the next call would give it: without a Ctrl-Z, and without a carriage
  // return but one right before the line feed. For code that splits the common lines itself.
  void PassOverLine(size_t size) {
    rest_.remove_prefix(size);
    had_line_feed_ = true;
    ++line_number_;
  }

 private:
  // Ends the bytes at their first Ctrl-Z, if that is not done yet. The lines find it as they go,
  // so that a reader that stops early never looks through the rest.
  void CutAtCtrlZ() const;

  mutable std::string_view rest_;
  mutable bool cut_ = false;  // rest_ holds no Ctrl-Z
  std::string scratch_;
  bool had_line_feed_ = false;  // of the line returned last
  int line_number_ = 0;
};

// Appends `text` to `out` as a text file holds it: every line feed becomes CR LF, every other
// byte is written unchanged.
void AppendText(std::string& out, std::string_view text);

// The number of line feeds in `text`.
size_t CountLineFeeds(std::string_view text);

// Where the first byte of `text` at or after `from` that is `a` or `b` stands in `text`, or npos.
// Made for the fields of short lines, where a call of memchr per field costs more than the search:
// sixteen bytes are compared at a time, and the loads may read bytes around `text`, never outside
// `room`, the bytes that `text` lies within (the file it is a line of, or `text` itself).
inline size_t FindEitherByte(std::string_view text, size_t from, char a, char b,
                             std::string_view room) {
  const char* at = text.data() + from;
  const char* const end = text.data() + text.size();
#if defined(__SSE2__)
  if (room.size() >= 16) {
    const char* const last_load = room.data() + room.size() - 16;
    const __m128i byte_a = _mm_set1_epi8(a);
    const __m128i byte_b = _mm_set1_epi8(b);
    while (at < end) {
      const char* const load = at < last_load ? at : last_load;
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(load));
      const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                                _mm_cmpeq_epi8(bytes, byte_a), _mm_cmpeq_epi8(bytes, byte_b)))) >>
                            (at - load);  // the bits of the bytes from `at` on
      if (hits != 0) {
        const char* const hit = at + __builtin_ctz(hits);
        return hit < end ? static_cast<size_t>(hit - text.data()) : std::string_view::npos;
      }
      at = load + 16;
    }
    return std::string_view::npos;
  }
#else
  (void)room;
#endif
  for (; at < end; ++at) {
    if (*at == a || *at == b) return static_cast<size_t>(at - text.data());
  }
  return std::string_view::npos;
}

// Copies `bytes` to `to` and returns the end of the copy. Cells are short: a call of memcpy for
// each cost more than the copy, so up to 16 bytes are moved here, in two moves that may overlap.
inline char* PutBytes(char* to, std::string_view bytes) {
  const char* from = bytes.data();
  const size_t size = bytes.size();
  const auto put_words = [to, from, size](auto word) {
    constexpr size_t kWord = sizeof word;
    decltype(word) head;
    decltype(word) tail;
    std::memcpy(&head, from, kWord);
    std::memcpy(&tail, from + size - kWord, kWord);
    std::memcpy(to, &head, kWord);
    std::memcpy(to + size - kWord, &tail, kWord);
  };
  if (size > 16) {
    std::memcpy(to, from, size);
  } else if (size >= 8) {
    put_words(uint64_t{});
  } else if (size >= 4) {
    put_words(uint32_t{});
  } else {
    for (size_t i = 0; i < size; ++i) to[i] = from[i];
  }
  return to + size;
}

// Appends to `out` `count` lines: line i holds the pieces that `pieces_of(i)` gives (a range of
// string_views), each written as AppendText writes it, and ends with CR LF. Made for the rows of
// a table: the size of the whole is taken first and the pieces copied straight in. Leaves room
// for `room_after` more bytes, so that what the caller appends next needs no new buffer.
template <class PiecesOf>
void AppendLines(std::string& out, int count, PiecesOf pieces_of, size_t room_after = 0) {
  const size_t start = out.size();
  size_t length = 2 * static_cast<size_t>(count);
  for (int i = 0; i < count; ++i) {
    for (std::string_view piece : pieces_of(i)) length += piece.size();
  }
  out.reserve(start + length + room_after);
  out.resize(start + length);
  char* to = out.data() + start;
  for (int i = 0; i < count; ++i) {
    for (std::string_view piece : pieces_of(i)) to = PutBytes(to, piece);
    *to++ = '\r';
    *to++ = '\n';
  }
  // Each line ends with one line feed. Any more come from the pieces and must become CR LF:
  // those lines are written again, piece by piece.
  if (CountLineFeeds(std::string_view(out).substr(start)) == static_cast<size_t>(count)) return;
  out.resize(start);
  for (int i = 0; i < count; ++i) {
    for (std::string_view piece : pieces_of(i)) AppendText(out, piece);
    out.append("\r\n", 2);
  }
}

// Hands `put` the bytes that AppendLines would append for the lines, a piece of whole lines at a
// time: each made in a buffer of some hundred kilobytes, which stays in the cache while `put`
// takes it, in one pass over the pieces. A line longer than the buffer is a piece of its own.
template <class PiecesOf, class Put>
void PutLines(int count, PiecesOf pieces_of, Put put) {
  constexpr size_t kRoom = size_t{128} << 10;
  // Never cleared: every byte is written before it is read.
  const std::unique_ptr<char[]> buffer(new char[kRoom]);
  char* const start = buffer.get();
  char* to = start;
  int first = 0;  // the first line in the buffer
  // Each line ends with one line feed; any more come from the pieces and must become CR LF.
  const auto hand_over = [&](int end) {
    const std::string_view made(start, static_cast<size_t>(to - start));
    if (CountLineFeeds(made) == static_cast<size_t>(end - first)) {
      put(made);
    } else {
      std::string lines;
      AppendLines(lines, end - first, [&pieces_of, first](int i) { return pieces_of(first + i); });
      put(std::string_view(lines));
    }
    to = start;
    first = end;
  };
  // The texts of a line are asked for some lines before they are copied: the parts of a board
  // lie wherever the maps merged in had them.
  constexpr int kAhead = 8;
  for (int i = 0; i < count; ++i) {
    if (i + kAhead < count) {
      for (std::string_view piece : pieces_of(i + kAhead)) __builtin_prefetch(piece.data());
    }
    const auto pieces = pieces_of(i);
    size_t size = 2;
    for (std::string_view piece : pieces) size += piece.size();
    if (size > kRoom - static_cast<size_t>(to - start)) {
      if (to != start) hand_over(i);
      if (size > kRoom) {
        std::string line;
        AppendLines(line, 1, [&pieces_of, i](int) { return pieces_of(i); });
        put(std::string_view(line));
        first = i + 1;
        continue;
      }
    }
    for (std::string_view piece : pieces) to = PutBytes(to, piece);
    *to++ = '\r';
    *to++ = '\n';
  }
  if (to != start) hand_over(count);
}

// Appends to `out` every line a LineReader gives for `bytes`, each as AppendText writes it: the
// bytes up to the first Ctrl-Z with every carriage return dropped and every line feed as CR LF.
// Text that already has CR LF line ends and no other carriage return is copied as it is.
void AppendTextLines(std::string& out, std::string_view bytes);

// True when AppendTextLines would copy `bytes` as they are: every line feed comes right after a
// carriage return, every carriage return right before a line feed, and no Ctrl-Z is among them.
bool IsCrLfText(std::string_view bytes);

// How many bytes of `bytes` AppendTextLines copies as they stand, when it copies them so: those
// up to the first Ctrl-Z (or all), when they are text as IsCrLfText asks; npos when they are not.
size_t CrLfTextSize(std::string_view bytes);

// Where the first of the lines a LineReader gives for `bytes` that begins with `prefix` (no line
// feed, carriage return or Ctrl-Z in it) begins in `bytes`, or npos when none does; the lines end
// at the first Ctrl-Z, as the reader ends them. `bytes` must begin a line.
size_t FindLineStartingWith(std::string_view bytes, std::string_view prefix);

// The line without its final line feed, if it has one.
std::string_view WithoutLineFeed(std::string_view line);

}  // namespace tavrino
