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

// Whether every carriage return in [from, end) stands right before a line feed: text whose lines a
// LineReader splits at each line feed, dropping the carriage return before it and no other byte.
// `kStrict` asks besides that every line feed stand right after a carriage return and no Ctrl-Z
// be among the bytes: text with CR LF line ends, read to its end. Sixteen bytes at a time, each
// byte against the next one, and four times that between two looks at the result.
template <bool kStrict>
bool OnlyLineEndCarriageReturns(const char* from, const char* end) {
  if (from == end) return true;
  if (kStrict && *from == '\n') return false;
#if defined(__SSE2__)
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  const __m128i ctrl_z = _mm_set1_epi8('\x1A');
  const auto wrong_at = [&](const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const __m128i cr = _mm_cmpeq_epi8(bytes, carriage_return);
    const __m128i lf_next = _mm_cmpeq_epi8(next, line_feed);
    if (kStrict) return _mm_or_si128(_mm_xor_si128(cr, lf_next), _mm_cmpeq_epi8(bytes, ctrl_z));
    return _mm_andnot_si128(lf_next, cr);
  };
  for (; end - from >= 65; from += 64) {
    const __m128i wrong = _mm_or_si128(_mm_or_si128(wrong_at(from), wrong_at(from + 16)),
                                       _mm_or_si128(wrong_at(from + 32), wrong_at(from + 48)));
    if (_mm_movemask_epi8(wrong) != 0) return false;
  }
  for (; end - from >= 17; from += 16) {
    if (_mm_movemask_epi8(wrong_at(from)) != 0) return false;
  }
#endif
  for (; end - from >= 2; ++from) {
    const bool cr = from[0] == '\r';
    const bool lf_next = from[1] == '\n';
    if (cr ? !lf_next : (lf_next && kStrict)) return false;
    if (kStrict && from[0] == '\x1A') return false;
  }
  return *from != '\r' && !(kStrict && *from == '\x1A');
}

}  // namespace

bool IsCrLfText(std::string_view bytes) {
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  return OnlyLineEndCarriageReturns</*kStrict=*/true>(begin, end);
}

size_t FindLineStartingWith(std::string_view bytes, std::string_view prefix) {
  // The lines begin behind line feeds wherever no carriage return stands alone: there the prefix
  // is searched for as bytes. Anywhere else the lines are read one by one.
  const char* begin = bytes.data();
  const char* checked = begin;  // [begin, checked) has no lone carriage return
  for (size_t from = 0; !prefix.empty();) {
    const size_t hit = bytes.find(prefix, from);
    const char* through =
        begin + (hit == std::string_view::npos ? bytes.size() : hit + prefix.size());
    if (!OnlyLineEndCarriageReturns</*kStrict=*/false>(checked, through)) break;
    checked = through;
    if (hit == std::string_view::npos || hit == 0 || bytes[hit - 1] == '\n') return hit;
    from = hit + 1;
  }
  LineReader reader(bytes);
  std::string_view line;
  for (const char* line_begin = begin; reader.NextWithoutLineFeed(line);
       line_begin = reader.Unread().data()) {
    if (line.starts_with(prefix)) return static_cast<size_t>(line_begin - begin);
  }
  return std::string_view::npos;
}

LineReader::LineReader(std::string_view bytes) : rest_(bytes) {}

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
  if (const char* eof = Find(from, end, '\x1A')) end = eof;
  // Text with CR LF line ends, the common case, is copied in one piece.
  if (OnlyLineEndCarriageReturns</*kStrict=*/true>(from, end)) {
    out.append(from, end);
    return;
  }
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
