// Memory for large arrays: laid on huge pages where the system allows it, so
// that filling one costs a page fault per 2 MB instead of one per 4 KB, and
// given back to the system as soon as it is freed.
#pragma once

#include <cstddef>

/// An array of at least HUGE_FROM bytes takes whole huge pages.
inline constexpr size_t HUGE_PAGE = size_t{2} << 20;
inline constexpr size_t HUGE_FROM = size_t{256} << 10;

/// Memory for bytes; a block of HUGE_FROM bytes or more is a mapping of its
/// own, rounded up to whole huge pages.
void* AllocateLarge(size_t bytes);
/// Frees what AllocateLarge gave for the same number of bytes.
void FreeLarge(void* block, size_t bytes);

template <typename T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { FreeLarge(p, n * sizeof(T)); }
  friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};
