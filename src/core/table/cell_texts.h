#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrino {

// Bytes that tables' cells can point into, such as a netlist as it was read: never changed, and
// kept alive by every copy.
class SharedBytes {
 public:
  SharedBytes() = default;
  // Takes `bytes` over.
  explicit SharedBytes(std::string bytes);
  // `bytes` as `keeper` keeps them, alive and unchanged while it lives (a file mapped into memory);
  // without a keeper, as the caller keeps them for as long as any table uses them.
  SharedBytes(std::shared_ptr<const void> keeper, std::string_view bytes);

  std::string_view View() const { return {data_.get(), size_}; }

 private:
  std::shared_ptr<const char> data_;
  size_t size_ = 0;
};

// Whether `text` lies within `bytes`: a view cut from them.
inline bool LiesWithin(std::string_view bytes, std::string_view text) {
  const std::less_equal<const char*> at_or_before;
  return at_or_before(bytes.data(), text.data()) &&
         at_or_before(text.data() + text.size(), bytes.data() + bytes.size());
}

// Where a table's cells keep their texts: the bytes of a netlist, which a cell names where they
// stand, and texts given later, copied into blocks that never move. A text is named by a Ref, an
// offset and a size in one range of offsets (the netlist's bytes first); the view of a Ref stays
// valid as long as this store or a copy of it lives. A copy shares every text stored before it.
// At most 4 GiB of netlist and texts in all; beyond, a store throws std::length_error.
class CellTexts {
 public:
  struct Ref {
    uint32_t offset = 0;
    uint32_t size = 0;
  };

  // Only empty texts yet, and no netlist.
  CellTexts() : CellTexts(SharedBytes()) {}
  explicit CellTexts(SharedBytes netlist);
  CellTexts(const CellTexts& other);
  CellTexts& operator=(const CellTexts& other);
  CellTexts(CellTexts&&) noexcept = default;
  CellTexts& operator=(CellTexts&&) noexcept = default;

  const SharedBytes& Netlist() const { return netlist_; }

  // From now on, texts that lie within `bytes` are named where they stand, as the netlist's are,
  // instead of being copied: the texts of a map file merged in, say. The store (and every copy)
  // keeps `bytes` alive; texts of bytes shared before stay where they are. Where the 4 GiB of
  // offsets have no room for them, texts are copied as before.
  void ShareBytes(SharedBytes bytes);

  std::string_view View(Ref ref) const {
    return {slots_[ref.offset >> kSlotBits] + (ref.offset & kSlotMask), ref.size};
  }

  // `text` where it stands when it lies within the netlist's bytes; otherwise a copy of it.
  Ref Keep(std::string_view text) {
    if (text.empty()) return {};
    if (LiesWithin(netlist_.View(), text)) {
      return {static_cast<uint32_t>(text.data() - netlist_.View().data()),
              static_cast<uint32_t>(text.size())};
    }
    if (LiesWithin(shared_.View(), text)) {
      return {static_cast<uint32_t>(shared_offset_ + (text.data() - shared_.View().data())),
              static_cast<uint32_t>(text.size())};
    }
    return KeepCopy(text);
  }
  // Whether `ref` names a copy, not bytes of the netlist.
  bool IsCopy(Ref ref) const { return ref.offset >= netlist_.View().size() && ref.size > 0; }

  // Room for `size` bytes, to be written through `*bytes` before anything else is kept.
  Ref Allocate(size_t size, char** bytes);

 private:
  // Offsets are looked up in slots of 64 KiB: slot i holds where offsets i << kSlotBits and on
  // lie. A block of memory spans one or more whole slots, so a text within a block is contiguous.
  static constexpr int kSlotBits = 16;
  static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
  static constexpr size_t kSlotSize = size_t{1} << kSlotBits;

  // A copy of `text`, which is not empty, in the blocks.
  Ref KeepCopy(std::string_view text);

  // Adds slots for `size` bytes at `bytes` and returns the offset of the first.
  uint32_t AddSlots(const char* bytes, size_t size);

  SharedBytes netlist_;
  // The bytes shared last, whose texts are named where they stand, and the offset of their first.
  SharedBytes shared_;
  size_t shared_offset_ = 0;
  std::vector<SharedBytes> shared_before_;  // kept alive for the texts named in them
  std::vector<std::shared_ptr<char[]>> blocks_;
  std::vector<const char*> slots_;
  size_t next_ = 0;       // offset of the next byte to hand out in the last block
  char* free_ = nullptr;  // where that byte lies
  size_t room_ = 0;       // bytes left there
};

}  // namespace tavrino
