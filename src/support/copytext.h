// A copy for the short texts the translator moves most (words, numbers, the
// pieces of a line it writes): up to 16 characters are copied with a few
// loads and stores in place, longer ones by memmove. All loads come before
// the stores, and longer texts go to memmove, so the two may overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline void CopyText(char* to, const char* from, size_t n) {
  if (n >= 8) {
    if (n > 16) {
      std::memmove(to, from, n);
      return;
    }
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    const char first = from[0];
    const char middle = from[n / 2];
    const char last = from[n - 1];
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  }
}
