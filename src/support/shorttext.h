// A copy and a comparison for the short texts the translator handles most
// (words, numbers, names, the pieces of a line it writes): up to 16
// characters are done with a few loads in place, longer ones by the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace shorttext {

/// Copies n characters (between one and two Words' worth) as the Word at the
/// start and the Word at the end, which overlap when n is less than two.
template <class Word>
void CopyEnds(char* to, const char* from, size_t n) {
  Word head;
  Word tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

/// Compares n characters (between one and two Words' worth) as CopyEnds copies them.
template <class Word>
bool SameEnds(const char* a, const char* b, size_t n) {
  Word a1, a2, b1, b2;
  std::memcpy(&a1, a, sizeof a1);
  std::memcpy(&a2, a + n - sizeof a2, sizeof a2);
  std::memcpy(&b1, b, sizeof b1);
  std::memcpy(&b2, b + n - sizeof b2, sizeof b2);
  return ((a1 ^ b1) | (a2 ^ b2)) == 0;
}

}  // namespace shorttext

/// Copies n characters. All loads come before the stores, and longer texts go
/// to memmove, so the two may overlap.
inline void CopyText(char* to, const char* from, size_t n) {
  if (n >= 8) {
    if (n > 16)
      std::memmove(to, from, n);
    else
      shorttext::CopyEnds<uint64_t>(to, from, n);
  } else if (n >= 4) {
    shorttext::CopyEnds<uint32_t>(to, from, n);
  } else if (n > 0) {
    const char first = from[0];
    const char middle = from[n / 2];
    const char last = from[n - 1];
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  }
}

/// True when the n characters at a and at b are the same.
inline bool SameText(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    if (n > 16) return std::memcmp(a, b, n) == 0;
    return shorttext::SameEnds<uint64_t>(a, b, n);
  }
  if (n >= 4) return shorttext::SameEnds<uint32_t>(a, b, n);
  if (n == 0) return true;
  return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}
