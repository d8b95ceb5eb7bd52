#pragma once

#include <cstddef>
#include <cstdint>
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
inline bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return a == b;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// A hash folded to 32 bits, as slots of an open-addressing table keep it.
inline uint32_t FoldHash(uint64_t hash) { return static_cast<uint32_t>(hash ^ (hash >> 32)); }

}  // namespace tavrino
