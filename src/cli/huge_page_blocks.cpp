// The batch tool's operator new: blocks of 2 MiB and more are asked for in huge pages.
//
// A run on a big board fills some sixty megabytes once: the component table, the index of the
// merge, the files written. Where the kernel gives transparent huge pages only to memory that
// asks for them (the "madvise" setting), each 4 KiB page of that costs a page fault when it is
// first touched; on a virtual machine with 200,000 components those faults took longer than
// all the reading, merging and writing. Marked blocks fault once per 2 MiB. Elsewhere the mark
// changes nothing. Smaller blocks are left to malloc as usual.

#if defined(__linux__)

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

void* Allocate(std::size_t size) {
  void* block = nullptr;
  if (size >= kHugePage && posix_memalign(&block, kHugePage, size) == 0) {
    // Only the whole huge pages: a last one partly used would be cleared whole all the same.
    // A hint: where it fails, small pages it is.
    madvise(block, size & ~(kHugePage - 1), MADV_HUGEPAGE);
    return block;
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
