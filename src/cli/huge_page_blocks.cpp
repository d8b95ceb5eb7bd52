// The batch tool's operator new: blocks of 256 KiB and more are asked for in huge pages.
//
// A run on a big board fills some fifty megabytes once: the component table, the index of the
// merge, the split map. Where the kernel gives transparent huge pages only to memory that asks
// for them (the "madvise" setting), each 4 KiB page of that costs a page fault when it is first
// touched; on a virtual machine with 200,000 components those faults took longer than all the
// reading, merging and writing. Marked blocks fault once per 2 MiB. A block is rounded up to
// whole huge pages, so that the mark covers all of it: the columns of the table, under 2 MiB
// each, are blocks like that. The price is memory: a run's peak grows by up to 2 MiB for each
// such block (200,000 components: 43 MB without, 57 MB with). Elsewhere the mark changes
// nothing. Smaller blocks are left to malloc as usual.

#if defined(__linux__)

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kBigBlock = std::size_t{256} << 10;

void* Allocate(std::size_t size) {
  void* block = nullptr;
  if (size >= kBigBlock) {
    const std::size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
    if (rounded >= size && posix_memalign(&block, kHugePage, rounded) == 0) {
      // A hint: where it fails, small pages it is.
      madvise(block, rounded, MADV_HUGEPAGE);
      return block;
    }
  }
  return std::malloc(size == 0 ? 1 : size);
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

// Every form is given here, not left to the library's defaults that call the one above: a
// sanitizer build replaces those defaults with its own, which would then hand out blocks that
// this delete frees. Every block is malloc's to free.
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

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

#endif
