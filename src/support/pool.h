// A pool of objects of one type that live as long as the pool: made one
// after the other in blocks that never move, so that making one costs no
// allocation of its own, and destroyed with the pool.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "support/largememory.h"

template <class T>
class Pool {
 public:
  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() {
    for (Block& block : blocks_) {
      std::destroy_n(block.items, block.made);
      if (block.bytes == HUGE_PAGE)
        FreeLarge(block.items, block.bytes);
      else
        ::operator delete(block.items);
    }
  }

  /// A new object made from the arguments, at an address that never changes.
  template <class... Args>
  T& make(Args&&... args) {
    if (blocks_.empty() || blocks_.back().made == blocks_.back().room) grow();
    Block& block = blocks_.back();
    T* made = std::construct_at(block.items + block.made, std::forward<Args>(args)...);
    ++block.made;
    return *made;
  }

 private:
  struct Block {
    T* items;
    size_t bytes;  ///< the block's size, a power of two
    size_t room;   ///< the objects it has room for
    size_t made = 0;
  };
  // Blocks double from a page's worth to a huge page's worth, which the
  // system may give a huge page at a time: a pool of a few objects stays
  // small, one of many takes few page faults, and no block but the last
  // huge one is much larger than what it holds.
  static constexpr size_t FIRST_BYTES = size_t{4} << 10;
  static_assert(sizeof(T) <= FIRST_BYTES && alignof(T) <= alignof(std::max_align_t));
  void grow() {
    size_t bytes = blocks_.empty() ? FIRST_BYTES : std::min(HUGE_PAGE, 2 * blocks_.back().bytes);
    void* memory = bytes == HUGE_PAGE ? AllocateLarge(bytes) : ::operator new(bytes);
    blocks_.push_back({static_cast<T*>(memory), bytes, bytes / sizeof(T)});
  }

  std::vector<Block> blocks_;
};
