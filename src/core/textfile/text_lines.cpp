#include "core/textfile/text_lines.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrino {

namespace {

// The first `c` in [from, end), or nullptr. An empty range may have no buffer at all (the bytes
// of a default string_view), and memchr must never be given a null pointer, whatever the size.
const char* Find(const char* from, const char* end, char c) {
  if (from == end) return nullptr;
  return static_cast<const char*>(std::memchr(from, c, end - from));
}

// The first line feed or carriage return in [from, end) (or, when `with_ctrl_z`, Ctrl-Z), or
// `end`. Lines are short: a call of memchr per line and per byte sought cost more than the
// search itself, so sixteen bytes are compared at a time here, inline.
template <bool with_ctrl_z>
const char* FindLineEndByte(const char* from, const char* end) {
#if defined(__SSE2__)
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  const __m128i ctrl_z = _mm_set1_epi8('\x1A');
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    __m128i found =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, line_feed), _mm_cmpeq_epi8(bytes, carriage_return));
    if (with_ctrl_z) found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, ctrl_z));
    const int hits = _mm_movemask_epi8(found);
    if (hits != 0) return from + __builtin_ctz(static_cast<unsigned>(hits));
  }
#endif
  while (from != end && *from != '\n' && *from != '\r' && (!with_ctrl_z || *from != '\x1A')) {
    ++from;
  }
  return from;
}

// The first byte of [from, end) that keeps it from being text with CR LF line ends read to its
// end: a carriage return not right before a line feed, a line feed not right after one, or a
// Ctrl-Z. Gives `end` when there is none; for a line feed without its carriage return, the byte
// before it (or the line feed, when it comes first). Whatever is found, the bytes before it are
// CR LF text, and it is a Ctrl-Z only where the text ends there with CR LF line ends. Sixteen
// bytes at a time, each byte against the next one, and four times that between two looks at
// the result.
const char* FirstNonCrLfByte(const char* from, const char* end) {
  if (from == end) return end;
  ClearUpperVectorHalves();
  if (*from == '\n') return from;
#if defined(__SSE2__)
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  const __m128i ctrl_z = _mm_set1_epi8('\x1A');
  const auto wrong_at = [&](const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const __m128i cr = _mm_cmpeq_epi8(bytes, carriage_return);
    const __m128i lf_next = _mm_cmpeq_epi8(next, line_feed);
    return _mm_or_si128(_mm_xor_si128(cr, lf_next), _mm_cmpeq_epi8(bytes, ctrl_z));
  };
  const auto first_of = [](const char* at, __m128i wrong) -> const char* {
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(wrong));
    return hits != 0 ? at + __builtin_ctz(hits) : nullptr;
  };
  for (; end - from >= 65; from += 64) {
    const __m128i wrong[4] = {wrong_at(from), wrong_at(from + 16), wrong_at(from + 32),
                              wrong_at(from + 48)};
    const __m128i any =
        _mm_or_si128(_mm_or_si128(wrong[0], wrong[1]), _mm_or_si128(wrong[2], wrong[3]));
    if (_mm_movemask_epi8(any) == 0) continue;
    for (int block = 0; block < 4; ++block) {
      if (const char* found = first_of(from + 16 * block, wrong[block])) return found;
    }
  }
  for (; end - from >= 17; from += 16) {
    if (const char* found = first_of(from, wrong_at(from))) return found;
  }
#endif
  for (; end - from >= 2; ++from) {
    const bool cr = from[0] == '\r';
    const bool lf_next = from[1] == '\n';
    if (from[0] == '\x1A' || cr != lf_next) return from;
  }
  return *from == '\r' || *from == '\x1A' ? from : end;
}

}  // namespace

size_t CrLfTextSize(std::string_view bytes) {
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  const char* wrong = FirstNonCrLfByte(begin, end);
  return wrong == end || *wrong == '\x1A' ? static_cast<size_t>(wrong - begin)
                                            : std::string_view::npos;
}

bool IsCrLfText(std::string_view bytes) {
  const char* end = bytes.data() + bytes.size();
  return FirstNonCrLfByte(bytes.data(), end) == end;
}

namespace {

// What FindLineStartingWith finds as it goes through the bytes: a line that begins with the
// prefix, the Ctrl-Z that ends the text before one does, or a carriage return that stands alone
// (the lines must then be read one by one).
enum class LineSearch { kFound, kEnded, kLoneCarriageReturn, kNone };

}  // namespace

size_t FindLineStartingWith(std::string_view bytes, std::string_view prefix) {
  // Wherever no carriage return stands alone, the lines begin behind line feeds: the prefix is
  // looked for there, in one pass through the bytes that stops at the first Ctrl-Z, sixteen
  // bytes at a time. A lone carriage return joins two lines: from there on, the lines are read.
  ClearUpperVectorHalves();
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const auto starts_line = [&](const char* line) {
    return static_cast<size_t>(end - line) >= prefix.size() &&
           std::memcmp(line, prefix.data(), prefix.size()) == 0;
  };
  size_t found = std::string_view::npos;
  LineSearch search = LineSearch::kNone;
  if (prefix.empty()) {
    search = LineSearch::kLoneCarriageReturn;  // the first line has it, if there is one: read
  } else if (starts_line(begin)) {
    return 0;
  }
  const char* at = begin;
#if defined(__SSE2__)
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  const __m128i ctrl_z = _mm_set1_epi8('\x1A');
  const __m128i first = _mm_set1_epi8(prefix.empty() ? '\0' : prefix.front());
  // The bytes of a block that stop the search (a lone carriage return, a Ctrl-Z) and the line
  // feeds before a line that may begin with the prefix.
  struct Marks {
    __m128i stops;
    __m128i line_starts;
  };
  const auto marks_at = [&](const char* block) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 1));
    const __m128i lf_next = _mm_cmpeq_epi8(next, line_feed);
    return Marks{_mm_or_si128(_mm_andnot_si128(lf_next, _mm_cmpeq_epi8(here, carriage_return)),
                              _mm_cmpeq_epi8(here, ctrl_z)),
                 _mm_and_si128(_mm_cmpeq_epi8(here, line_feed), _mm_cmpeq_epi8(next, first))};
  };
  // In the order of the bytes: a line feed before its line, each stop where it stands.
  const auto look_at = [&](const char* block, const Marks& marks) {
    const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(marks.stops));
    const unsigned line_starts = static_cast<unsigned>(_mm_movemask_epi8(marks.line_starts));
    for (unsigned bits = stops | line_starts; bits != 0; bits &= bits - 1) {
      const int lane = __builtin_ctz(bits);
      if ((stops >> lane & 1) != 0) {
        search = block[lane] == '\x1A' ? LineSearch::kEnded : LineSearch::kLoneCarriageReturn;
        return;
      }
      if (starts_line(block + lane + 1)) {
        found = static_cast<size_t>(block + lane + 1 - begin);
        search = LineSearch::kFound;
        return;
      }
    }
  };
  // Four blocks between two looks at the marks: most of them have none.
  for (; search == LineSearch::kNone && end - at >= 65; at += 64) {
    const Marks marks[4] = {marks_at(at), marks_at(at + 16), marks_at(at + 32), marks_at(at + 48)};
    __m128i any = _mm_or_si128(marks[0].stops, marks[0].line_starts);
    for (int block = 1; block < 4; ++block) {
      any = _mm_or_si128(any, _mm_or_si128(marks[block].stops, marks[block].line_starts));
    }
    if (_mm_movemask_epi8(any) == 0) continue;
    for (int block = 0; block < 4 && search == LineSearch::kNone; ++block) {
      look_at(at + 16 * block, marks[block]);
    }
  }
  for (; search == LineSearch::kNone && end - at >= 17; at += 16) look_at(at, marks_at(at));
#endif
  for (; search == LineSearch::kNone && at != end; ++at) {
    if (*at == '\x1A') {
      search = LineSearch::kEnded;
    } else if (*at == '\r' && (end - at < 2 || at[1] != '\n')) {
      search = LineSearch::kLoneCarriageReturn;
    } else if (*at == '\n' && starts_line(at + 1)) {
      found = static_cast<size_t>(at + 1 - begin);
      search = LineSearch::kFound;
    }
  }
  if (search != LineSearch::kLoneCarriageReturn) return found;

  LineReader reader(bytes);
  std::string_view line;
  for (const char* line_begin = begin; reader.NextWithoutLineFeed(line);
       line_begin = reader.Unread().data()) {
    if (line.starts_with(prefix)) return static_cast<size_t>(line_begin - begin);
  }
  return std::string_view::npos;
}

LineReader::LineReader(std::string_view bytes) : rest_(bytes) { ClearUpperVectorHalves(); }

void LineReader::CutAtCtrlZ() const {
  if (cut_) return;
  if (const char* eof = Find(rest_.data(), rest_.data() + rest_.size(), '\x1A')) {
    rest_ = rest_.substr(0, eof - rest_.data());
  }
  cut_ = true;
}

bool LineReader::Next(std::string_view& line) {
  std::string_view text;
  if (!NextWithoutLineFeed(text)) return false;
  const bool in_bytes = text.data() != scratch_.data();
  if (!had_line_feed_) {
    line = text;
  } else if (in_bytes && text.data()[text.size()] == '\n') {
    line = std::string_view(text.data(), text.size() + 1);
  } else {
    if (in_bytes) scratch_.assign(text);
    scratch_ += '\n';
    line = scratch_;
  }
  return true;
}

bool LineReader::NextWithoutLineFeed(std::string_view& text) {
  while (!rest_.empty()) {
    const char* begin = rest_.data();
    const char* end = begin + rest_.size();

    // The common lines are views of the bytes, found with one search: those that end in a bare
    // line feed (or none, at the end), and those that end in CR LF without any other carriage
    // return.
    const char* stop =
        cut_ ? FindLineEndByte<false>(begin, end) : FindLineEndByte<true>(begin, end);
    if (stop != end && *stop == '\x1A') {  // the end of the text
      rest_ = std::string_view(begin, stop);
      cut_ = true;
      continue;
    }
    if (stop == end) {
      text = rest_;
      rest_.remove_prefix(rest_.size());
      had_line_feed_ = false;
      ++line_number_;
      return true;
    }
    const bool crlf = *stop == '\r' && end - stop >= 2 && stop[1] == '\n';
    if (*stop == '\n' || crlf) {
      text = std::string_view(begin, stop);
      rest_.remove_prefix(stop - begin + (crlf ? 2 : 1));
      had_line_feed_ = true;
      ++line_number_;
      return true;
    }

    // A carriage return elsewhere: the line is put together without its carriage returns, from
    // bytes that end at the first Ctrl-Z.
    if (!cut_) {
      CutAtCtrlZ();
      continue;
    }
    const char* lf = Find(stop, end, '\n');
    const char* line_end = lf ? lf : end;
    rest_.remove_prefix((lf ? lf + 1 : end) - begin);
    scratch_.clear();
    const char* from = begin;
    for (const char* at = stop; at;) {
      scratch_.append(from, at);
      from = at + 1;
      at = Find(from, line_end, '\r');
    }
    scratch_.append(from, line_end);
    // Carriage returns alone after the last line feed make no line.
    if (!lf && scratch_.empty()) continue;
    text = scratch_;
    had_line_feed_ = lf != nullptr;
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

size_t CountLineFeeds(std::string_view text) {
  ClearUpperVectorHalves();
  const char* from = text.data();
  const char* end = text.data() + text.size();
  size_t count = 0;
#if defined(__SSE2__)
  // Each byte lane counts its line feeds (a match is -1, subtracted), up to 255 of them; then the
  // lanes are summed into the total and start again.
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (end - from >= 16) {
    const size_t blocks = std::min<size_t>(static_cast<size_t>(end - from) / 16, 255);
    __m128i lanes = zero;
    for (size_t i = 0; i < blocks; ++i, from += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, line_feed));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; from != end; ++from) count += *from == '\n';
  return count;
}

void AppendTextLines(std::string& out, std::string_view bytes) {
  const char* from = bytes.data();
  const char* end = bytes.data() + bytes.size();
  // Text with CR LF line ends, the common case, is copied in one piece.
  if (const size_t as_it_stands = CrLfTextSize(bytes); as_it_stands != std::string_view::npos) {
    out.append(from, as_it_stands);
    return;
  }
  if (const char* eof = Find(from, end, '\x1A')) end = eof;
  out.reserve(out.size() + (end - from));
  // [from, at) is copied as it is: it holds only CR LF pairs. Any other line feed or carriage
  // return ends it.
  for (const char* at = from;;) {
    at = FindLineEndByte<false>(at, end);
    if (at == end) break;
    if (*at == '\r' && end - at >= 2 && at[1] == '\n') {
      at += 2;
      continue;
    }
    out.append(from, at);
    if (*at == '\n') out.append("\r\n", 2);
    from = ++at;
  }
  out.append(from, end);
}

std::string_view WithoutLineFeed(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

}  // namespace tavrino
