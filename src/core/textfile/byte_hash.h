#pragma once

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

// A hash folded to 32 bits, as slots of an open-addressing table keep it.
inline uint32_t FoldHash(uint64_t hash) { return static_cast<uint32_t>(hash ^ (hash >> 32)); }

}  // namespace tavrino
