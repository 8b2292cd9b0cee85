#include "support/textbuffer.h"

#include <algorithm>

void TextBuffer::grow(size_t n) {
  const size_t room = std::max(n, 2 * room_);
  auto bigger = std::make_unique<char[]>(room + 1);
  std::memcpy(bigger.get(), buf_.get(), size_ + 1);
  buf_ = std::move(bigger);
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
