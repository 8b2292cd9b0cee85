#include "support/textbuffer.h"

#include <algorithm>
#include <new>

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
