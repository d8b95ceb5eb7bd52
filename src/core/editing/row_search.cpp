#include "core/editing/row_search.h"

namespace tavrino {

namespace {

unsigned char AsciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; }

}  // namespace

unsigned char UpperCase8Bit(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // Latin-1: à..þ map to À..Þ, except the division sign; ÿ has no upper case in the set.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  return c;
}

bool RefDesStartsWithKey(std::string_view refdes, unsigned char key) {
  if (refdes.size() < 2 || refdes[0] != ' ') return false;
  // Only a..z and A..Z compare without case; every other byte must be the same.
  return AsciiUpper(static_cast<unsigned char>(refdes[1])) == AsciiUpper(UpperCase8Bit(key));
}

}  // namespace tavrino
