#include "support/textbuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "support/largememory.h"

char* TextBuffer::Allocate(size_t bytes) {
  auto* chars = static_cast<char*>(std::malloc(bytes));
  if (!chars) throw std::bad_alloc();
  return chars;
}

void TextBuffer::grow(size_t n) {
  const size_t room = std::max(n, 2 * room_);
  auto* bigger = static_cast<char*>(std::realloc(buf_.get(), room + 1));
  if (!bigger) throw std::bad_alloc();
  (void)buf_.release();
  buf_.reset(bigger);
  room_ = room;
  // A text that grows past a few huge pages (a condition of many terms) is
  // let take huge pages where they fit whole, so that writing it costs a
  // page fault per 2 MB instead of one per 4 KB.
  if (room + 1 >= 2 * HUGE_PAGE) {
    auto start = reinterpret_cast<uintptr_t>(bigger);
    uintptr_t first = (start + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    uintptr_t last = (start + room + 1) / HUGE_PAGE * HUGE_PAGE;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
}

void TextBuffer::remove(char c) {
  char* end = std::remove(buf_.get(), buf_.get() + size_, c);
  setSize(static_cast<size_t>(end - buf_.get()));
}

void TextBuffer::insert(size_t at, std::string_view piece) {
  const size_t n = piece.size();
  if (size_ + n > room_) grow(size_ + n);
  std::memmove(buf_.get() + at + n, buf_.get() + at, size_ - at);
  std::memcpy(buf_.get() + at, piece.data(), n);
  setSize(size_ + n);
}
