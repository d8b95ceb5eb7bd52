#include "core/textfile/text_encoding.h"

#include <cstddef>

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

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  return bytes;
}

bool IsUtf16Text(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
         FirstLineIsUtf16(bytes, 1) || FirstLineIsUtf16(bytes, 0);
}

}  // namespace tavrino
