// Large arrays in mappings of their own, on huge pages where the system
// allows it.
#include "support/largememory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

size_t Rounded(size_t bytes) {
  return (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
}

}  // namespace

void* AllocateLarge(size_t bytes) {
  if (bytes < HUGE_FROM) return ::operator new(bytes);
  // Mapped with a huge page's room to spare, then trimmed to start on a huge
  // page: freeing it gives the memory back at once (the index of a growing
  // table frees the smaller one it outgrew).
  size_t rounded = Rounded(bytes);
  void* mapped = mmap(nullptr, rounded + HUGE_PAGE, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto start = reinterpret_cast<uintptr_t>(mapped);
  uintptr_t aligned = (start + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
  if (aligned > start) munmap(mapped, aligned - start);
  size_t after = start + rounded + HUGE_PAGE - (aligned + rounded);
  if (after > 0) munmap(reinterpret_cast<void*>(aligned + rounded), after);
  auto* block = reinterpret_cast<void*>(aligned);
  madvise(block, rounded, MADV_HUGEPAGE);
  return block;
}

void FreeLarge(void* block, size_t bytes) {
  if (bytes < HUGE_FROM)
    ::operator delete(block);
  else
    munmap(block, Rounded(bytes));
}
