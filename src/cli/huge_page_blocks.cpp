// The batch tool's operator new: blocks of 256 KiB and more are cut from one region of memory
// marked for huge pages.
//
// A run on a big board fills some fifty megabytes once: the component table, the index of the
// merge, the split map. Where the kernel gives transparent huge pages only to memory that asks
// for them (the "madvise" setting), each 4 KiB page of that costs a page fault when it is first
// touched; on a virtual machine with 200,000 components those faults took longer than all the
// reading, merging and writing. The region faults once per 2 MiB. Its blocks lie one after the
// other, so that a huge page is shared by blocks instead of being mostly empty behind a small
// one: every page the kernel clears for the run is used. Blocks are not given back before the
// end of the run (it frees each of them about once, at its end); past the region, and for smaller
// blocks, malloc as usual. Built into tavrino-cli on Linux only, and not under the sanitizers,
// which watch every block that malloc gives out and none of the region's.

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kBigBlock = std::size_t{256} << 10;

constexpr std::size_t kRegionSize = std::size_t{1} << 30;

// Where big blocks are cut from, one after the other. A run makes each of them about once and
// frees them at its end, so a freed block's room is not used again.
struct Region {
  char* begin = nullptr;
  char* next = nullptr;
  char* end = nullptr;
};

Region& BigBlocks() {
  static Region region = [] {
    Region made;
    // Room to start the region on a huge page boundary.
    void* mapped = mmap(nullptr, kRegionSize + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return made;
    const auto address = reinterpret_cast<std::uintptr_t>(mapped);
    made.begin = reinterpret_cast<char*>((address + kHugePage - 1) & ~(kHugePage - 1));
    made.next = made.begin;
    made.end = made.begin + kRegionSize;
    // A hint: where it fails, small pages it is.
    madvise(made.begin, kRegionSize, MADV_HUGEPAGE);
    return made;
  }();
  return region;
}

bool InRegion(const void* block) {
  const Region& region = BigBlocks();
  const std::less_equal<const void*> at_or_before;
  return region.begin != nullptr && at_or_before(region.begin, block) &&
         !at_or_before(region.end, block);
}

void* Allocate(std::size_t size) {
  if (size >= kBigBlock) {
    Region& region = BigBlocks();
    constexpr std::size_t kAlign = 64;  // a cache line
    const std::size_t rounded = (size + kAlign - 1) & ~(kAlign - 1);
    if (rounded >= size && rounded <= static_cast<std::size_t>(region.end - region.next)) {
      void* block = region.next;
      region.next += rounded;
      return block;
    }
  }
  return std::malloc(size == 0 ? 1 : size);
}

void Free(void* block) {
  if (!InRegion(block)) std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  for (;;) {
    if (void* block = Allocate(size)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// Every form is given here, not left to the library's defaults that call the one above, so that
// every block outside the region is malloc's to free, whatever runtime the program is linked with.
void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}

void operator delete(void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
