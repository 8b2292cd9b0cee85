// Names kept in blocks: each copy is its length, its characters and their
// terminator, one after the other.
#include "support/namestore.h"

#include <algorithm>
#include <cstring>

NameCopy NameStore::keep(std::string_view name) {
  const size_t bytes = sizeof(size_t) + name.size() + 1;
  if (bytes > left_) {
    // A name longer than a block has a block of its own.
    const size_t size = std::max(BLOCK_SIZE, bytes);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    free_ = blocks_.back().get();
    left_ = size;
  }
  char* copy = free_;
  const size_t length = name.size();
  std::memcpy(copy, &length, sizeof length);
  char* text = copy + sizeof length;
  std::memcpy(text, name.data(), name.size());
  text[name.size()] = '\0';
  free_ += bytes;
  left_ -= bytes;
  return {text};
}
