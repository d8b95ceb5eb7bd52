#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tavrino {

// FNV-1a over bytes, for the core's own hash tables. The keys are short cells (references,
// footprints, values); std::hash, made for long keys, cost as much as the rest of a lookup.
inline constexpr uint64_t kByteHashStart = 14695981039346656037u;

// The hash of `bytes`, going on from `hash` (the hash of the bytes before them).
inline uint64_t HashBytes(std::string_view bytes, uint64_t hash = kByteHashStart) {
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
}

// Whether `a` and `b` hold the same bytes: for the short cells that lookups and merges compare
// by the hundred thousand, where a call of memcmp costs more than comparing them here.
// Up to 16 bytes are compared as two words that may overlap, without a loop over the bytes.
inline bool SameBytes(std::string_view a, std::string_view b) {
  const size_t size = a.size();
  if (size != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (size > 16) return std::memcmp(x, y, size) == 0;
  const auto same_words = [x, y, size](auto word) {
    constexpr size_t kWord = sizeof word;
    decltype(word) x_head, y_head, x_tail, y_tail;
    std::memcpy(&x_head, x, kWord);
    std::memcpy(&y_head, y, kWord);
    std::memcpy(&x_tail, x + size - kWord, kWord);
    std::memcpy(&y_tail, y + size - kWord, kWord);
    return ((x_head ^ y_head) | (x_tail ^ y_tail)) == 0;
  };
  if (size >= 8) return same_words(uint64_t{});
  if (size >= 4) return same_words(uint32_t{});
  // 1 to 3 bytes: the first, the middle and the last cover them all.
  return size == 0 || (x[0] == y[0] && x[size / 2] == y[size / 2] && x[size - 1] == y[size - 1]);
}

// A hash folded to 32 bits, as slots of an open-addressing table keep it.
inline uint32_t FoldHash(uint64_t hash) { return static_cast<uint32_t>(hash ^ (hash >> 32)); }

}  // namespace tavrino
