#pragma once

// Where some bytes stand in one line of a text, for the rule of a format to find its fields by.
// Both forms below answer the same questions; a format writes its rule once, as a template over
// the form, and reads its common short lines with ShortLineMarks, every other with LineSearch.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/textfile/text_lines.h"

namespace tavrino {

// Two bytes looked for together; the same byte twice to look for one.
struct BytePair {
  char first;
  char second;
};

// One line of a text looked at once, sixteen bytes at a time, for its line end and for each of
// `kPairs` where its bytes stand: a bit for each byte of the line. (Without SSE2 the sixteen bytes
// are looked at one by one, with the same marks.)
template <BytePair... kPairs>
class ShortLineMarks {
 public:
  // The most bytes a short line has before its line end.
  static constexpr size_t kMostBytes = 63;

  // Marks the line at the start of `rest` when it is short: at most kMostBytes bytes, then a line
  // feed or CR LF that ends within `end`, and no other carriage return and no Ctrl-Z before it.
  // False for any other line, and where `room`, the bytes that `rest` lies within, has fewer than
  // 65 bytes from the start of `rest`: the marks read that many, never outside `room`.
  bool Mark(std::string_view rest, const char* end, std::string_view room) {
    const char* const begin = rest.data();
    if (rest.empty() || room.data() + room.size() - begin < 65) return false;
    marks_ = {};
    const uint64_t stops = MarkBlocks(begin);
    if (stops == 0) return false;
    const size_t stop = static_cast<size_t>(__builtin_ctzll(stops));
    const bool crlf = begin[stop] == '\r' && begin[stop + 1] == '\n';
    if ((begin[stop] != '\n' && !crlf) || begin + stop + (crlf ? 2 : 1) > end) return false;
    line_ = rest.substr(0, stop);
    size_with_end_ = stop + (crlf ? 2 : 1);
    in_line_ = (uint64_t{1} << stop) - 1;  // stop < 64
    return true;
  }

  // The line marked last, without its line end; a view of the bytes.
  std::string_view Line() const { return line_; }
  // Its size with its line end.
  size_t SizeWithEnd() const { return size_with_end_; }
  // The first byte of the line at or after `from` (at most the line's size) that is one of pair
  // number `pair`, or the line's size when none is.
  size_t Find(size_t pair, size_t from) const { return First(marks_[pair], from); }
  // The first byte at or after `from` that is neither byte of the pair, or the line's size.
  size_t FindOther(size_t pair, size_t from) const { return First(~marks_[pair], from); }

 private:
  // Marks the pairs' bytes in blocks of sixteen from `begin` on, up to the block with the first
  // line feed, carriage return or Ctrl-Z, at most four; returns where those stand.
  uint64_t MarkBlocks(const char* begin) {
    uint64_t stops = 0;
    for (int block = 0; block < 4 && stops == 0; ++block) {
      const int shift = 16 * block;
#if defined(__SSE2__)
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + shift));
      const auto marks = [&bytes](char a, char b) {
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(bytes, _mm_set1_epi8(a)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(b))))));
      };
      stops |= (marks('\n', '\r') | marks('\x1A', '\x1A')) << shift;
      size_t pair = 0;
      ((marks_[pair++] |= marks(kPairs.first, kPairs.second) << shift), ...);
#else
      for (int i = 0; i < 16; ++i) {
        const char c = begin[shift + i];
        const uint64_t bit = uint64_t{1} << (shift + i);
        if (c == '\n' || c == '\r' || c == '\x1A') stops |= bit;
        size_t pair = 0;
        ((marks_[pair++] |= (c == kPairs.first || c == kPairs.second) ? bit : 0), ...);
      }
#endif
    }
    return stops;
  }

  size_t First(uint64_t marks, size_t from) const {
    const uint64_t left = marks & in_line_ & (~uint64_t{0} << from);  // from <= size < 64
    return left == 0 ? line_.size() : static_cast<size_t>(__builtin_ctzll(left));
  }

  std::array<uint64_t, sizeof...(kPairs)> marks_{};
  std::string_view line_;
  size_t size_with_end_ = 0;
  uint64_t in_line_ = 0;
};

// The questions of ShortLineMarks for any line, each answered by a search of it.
template <BytePair... kPairs>
class LineSearch {
 public:
  // `line` is the line without its line end; `room` holds it, as FindEitherByte reads it.
  LineSearch(std::string_view line, std::string_view room) : line_(line), room_(room) {}

  std::string_view Line() const { return line_; }
  size_t Find(size_t pair, size_t from) const {
    const BytePair bytes = kPairList[pair];
    const size_t at = FindEitherByte(line_, from, bytes.first, bytes.second, room_);
    return at == std::string_view::npos ? line_.size() : at;
  }
  size_t FindOther(size_t pair, size_t from) const {
    const BytePair bytes = kPairList[pair];
    while (from < line_.size() && (line_[from] == bytes.first || line_[from] == bytes.second)) {
      ++from;
    }
    return from;
  }

 private:
  static constexpr std::array<BytePair, sizeof...(kPairs)> kPairList = {kPairs...};

  std::string_view line_;
  std::string_view room_;
};

}  // namespace tavrino
