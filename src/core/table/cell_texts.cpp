#include "core/table/cell_texts.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>

namespace tavrino {

namespace {

// Where the empty texts of a store without a netlist point.
const char kNoBytes[1] = {};

constexpr size_t kMaxSlots = size_t{1} << 16;  // 4 GiB of offsets in slots of 64 KiB
constexpr size_t kDoublings = 6;               // to blocks of 4 MiB

}  // namespace

SharedBytes::SharedBytes(std::string bytes) {
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  size_ = owned->size();
  data_ = std::shared_ptr<const char>(owned, owned->data());
}

SharedBytes::SharedBytes(std::shared_ptr<const void> keeper, std::string_view bytes)
    : data_(std::move(keeper), bytes.data()), size_(bytes.size()) {}

CellTexts::CellTexts(SharedBytes netlist) : netlist_(std::move(netlist)) {
  const std::string_view bytes = netlist_.View();
  if (bytes.empty()) {
    slots_.push_back(kNoBytes);
  } else {
    AddSlots(bytes.data(), bytes.size());
  }
}

// The copy must not write into the room left in the last block: texts the original stores later
// go there.
CellTexts::CellTexts(const CellTexts& other)
    : netlist_(other.netlist_),
      shared_(other.shared_),
      shared_offset_(other.shared_offset_),
      shared_before_(other.shared_before_),
      blocks_(other.blocks_),
      slots_(other.slots_),
      next_(other.next_) {}

CellTexts& CellTexts::operator=(const CellTexts& other) {
  if (this != &other) {
    netlist_ = other.netlist_;
    shared_ = other.shared_;
    shared_offset_ = other.shared_offset_;
    shared_before_ = other.shared_before_;
    blocks_ = other.blocks_;
    slots_ = other.slots_;
    next_ = other.next_;
    free_ = nullptr;
    room_ = 0;
  }
  return *this;
}

void CellTexts::ShareBytes(SharedBytes bytes) {
  const std::string_view view = bytes.View();
  if (view.empty()) return;
  const size_t slots = (view.size() + kSlotSize - 1) / kSlotSize;
  if (slots > kMaxSlots - slots_.size()) return;
  if (!shared_.View().empty()) shared_before_.push_back(std::move(shared_));
  shared_offset_ = AddSlots(view.data(), view.size());
  shared_ = std::move(bytes);
}

CellTexts::Ref CellTexts::KeepCopy(std::string_view text) {
  char* bytes = nullptr;
  const Ref ref = Allocate(text.size(), &bytes);
  std::memcpy(bytes, text.data(), text.size());
  return ref;
}

CellTexts::Ref CellTexts::Allocate(size_t size, char** bytes) {
  if (size == 0) {
    *bytes = nullptr;
    return {};
  }
  if (size > room_) {
    const size_t needed = (size + kSlotSize - 1) / kSlotSize * kSlotSize;
    const size_t left = (kMaxSlots - slots_.size()) * kSlotSize;
    if (needed > left) throw std::length_error("a table holds at most 4 GiB of text");
    // Blocks double up to 4 MiB, so that a big store takes few of them (and where the memory
    // allocator gives big blocks huge pages, few page faults).
    const size_t grown = kSlotSize << std::min<size_t>(blocks_.size(), kDoublings);
    const size_t size_of_block = std::max(needed, std::min(grown, left));
    // Not value-initialized: the bytes are written as texts come, and a page is touched only then.
    std::shared_ptr<char[]> block(new char[size_of_block]);
    next_ = AddSlots(block.get(), size_of_block);
    free_ = block.get();
    room_ = size_of_block;
    blocks_.push_back(std::move(block));
  }
  const Ref ref{static_cast<uint32_t>(next_), static_cast<uint32_t>(size)};
  *bytes = free_;
  free_ += size;
  next_ += size;
  room_ -= size;
  return ref;
}

uint32_t CellTexts::AddSlots(const char* bytes, size_t size) {
  const size_t count = (size + kSlotSize - 1) / kSlotSize;
  if (count > kMaxSlots - slots_.size()) {
    throw std::length_error("a table holds at most 4 GiB of text");
  }
  const size_t first = slots_.size();
  for (size_t i = 0; i < count; ++i) slots_.push_back(bytes + i * kSlotSize);
  return static_cast<uint32_t>(first << kSlotBits);
}

}  // namespace tavrino
