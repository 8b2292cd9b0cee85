// Copies of names kept for the objects of one owner, in blocks that live as
// long as the store: a name too long to stay in its object costs no
// allocation of its own.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "support/object.h"

class NameStore {
 public:
  /// A copy of the name, in the form an object refers to (NameCopy), that
  /// lives as long as the store.
  NameCopy keep(std::string_view name);

 private:
  static constexpr size_t BLOCK_SIZE = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;  ///< the room left in the last block
  size_t left_ = 0;
};
