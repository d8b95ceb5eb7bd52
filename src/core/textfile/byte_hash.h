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

// A hash of `bytes` in 32 bits for tables of short keys looked up by the hundred thousand, such
// as references: the bytes are taken in words of 8 (or 4) that may overlap, each mixed in by a
// multiplication, instead of one by one.
inline uint32_t HashShortBytes(std::string_view bytes) {
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15u;
  const char* at = bytes.data();
  size_t size = bytes.size();
  uint64_t hash = (size + 1) * kMix;
  const auto mix = [&hash](uint64_t word) { hash = (hash ^ word) * kMix; };
  const auto word_at = [](const char* from, auto word) {
    std::memcpy(&word, from, sizeof word);
    return static_cast<uint64_t>(word);
  };
  if (size >= 8) {
    for (; size > 8; at += 8, size -= 8) mix(word_at(at, uint64_t{}));
    mix(word_at(at + size - 8, uint64_t{}));
  } else if (size >= 4) {
    mix(word_at(at, uint32_t{}) | word_at(at + size - 4, uint32_t{}) << 32);
  } else if (size > 0) {
    const auto byte = [at](size_t i) { return static_cast<uint64_t>(static_cast<uint8_t>(at[i])); };
    mix(byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16);
  }
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9u;
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// A hash folded to 32 bits, as slots of an open-addressing table keep it.
inline uint32_t FoldHash(uint64_t hash) { return static_cast<uint32_t>(hash ^ (hash >> 32)); }

}  // namespace tavrino
