#pragma once

// For the core's rules code alone (part_rules.cpp, proven_rules.cpp) and its tests.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/textfile/byte_hash.h"

namespace tavrino {

// Numbers by (footprint, remark): an open-addressing table of plain slots, as the map merge's
// index is, since applying rules looks up every row of a board. The texts are views: what they
// view must outlive the index.
class RuleKeyIndex {
 public:
  // An index with room for about `keys` keys before it grows.
  explicit RuleKeyIndex(size_t keys = 0) { Resize(SlotsFor(keys)); }

  // The number stored for the key, or -1.
  int Find(std::string_view footprint, std::string_view remark) const {
    return slots_[Probe(footprint, remark, Hash(footprint, remark))].value;
  }

  // Stores `value` (>= 0) for the key unless it has one; returns the one it has then.
  int Insert(std::string_view footprint, std::string_view remark, int value) {
    const uint32_t hash = Hash(footprint, remark);
    Slot& slot = slots_[Probe(footprint, remark, hash)];
    if (slot.value >= 0) return slot.value;
    slot = {hash, value, footprint, remark};
    if (++used_ * 2 > slots_.size()) Resize(slots_.size() * 2);
    return value;
  }

  // The hash a key is found by. Keys of one hash are told apart by their texts.
  static uint32_t Hash(std::string_view footprint, std::string_view remark) {
    // A tab between them: neither field of a rule can hold one.
    return FoldHash(HashBytes(remark, HashBytes("\t", HashBytes(footprint))));
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    int value = -1;  // -1: free
    std::string_view footprint;
    std::string_view remark;
  };

  static size_t SlotsFor(size_t keys) {
    size_t slots = 16;
    while (slots < 2 * keys + 2) slots *= 2;
    return slots;
  }

  size_t Probe(std::string_view footprint, std::string_view remark, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].value >= 0 && (slots_[i].hash != hash || slots_[i].footprint != footprint ||
                                    slots_[i].remark != remark)) {
      i = (i + 1) & mask;
    }
    return i;
  }

  void Resize(size_t slots) {
    std::vector<Slot> old(slots);
    old.swap(slots_);
    const size_t mask = slots - 1;
    for (const Slot& slot : old) {
      if (slot.value < 0) continue;
      size_t i = slot.hash & mask;
      while (slots_[i].value >= 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace tavrino
