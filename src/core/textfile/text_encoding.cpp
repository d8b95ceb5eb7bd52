#include "core/textfile/text_encoding.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrino {

namespace {

// True when the first line of `bytes` is UTF-16 without a byte-order mark, with the NUL of each
// character at `nul`: 1 little-endian, 0 big-endian. Stops at the first character that is not
// one byte and a NUL, so 8-bit text costs a byte or two.
bool FirstLineIsUtf16(std::string_view bytes, size_t nul) {
  if (bytes.size() < 2) return false;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char c = bytes[i + 1 - nul];
    if (bytes[i + nul] != '\0' || c == '\0') return false;
    if (c == '\n') return true;
  }
  return bytes.size() % 2 == 0;
}

// True when some byte of `bytes` is above 127. A netlist of plain ASCII is read through whole:
// sixteen bytes at a time, their high bits gathered at once, rather than byte by byte.
bool HasHighByte(std::string_view bytes) {
  const char* from = bytes.data();
  const char* const end = from + bytes.size();
#if defined(__SSE2__)
  for (; end - from >= 64; from += 64) {
    const auto load = [from](int at) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
    };
    const __m128i any =
        _mm_or_si128(_mm_or_si128(load(0), load(16)), _mm_or_si128(load(32), load(48)));
    if (_mm_movemask_epi8(any) != 0) return true;
  }
#endif
  for (; from != end; ++from) {
    if (static_cast<unsigned char>(*from) > 127) return true;
  }
  return false;
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  return bytes;
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    // The range the second byte must lie in rules out overlong forms, surrogates and code points
    // above U+10FFFF; any later byte is a plain continuation byte.
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (end - p < length || p[1] < low || p[1] > high) return false;
    for (int i = 2; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
    }
    p += length;
  }
  return true;
}

CellEncoding EncodingOfNetlist(std::string_view netlist) {
  return HasHighByte(netlist) && IsValidUtf8(netlist) ? CellEncoding::kUtf8
                                                      : CellEncoding::kCodePage;
}

bool IsUtf16Text(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
         FirstLineIsUtf16(bytes, 1) || FirstLineIsUtf16(bytes, 0);
}

}  // namespace tavrino
