// Tests of the short text routines: CopyText at every length around its three
// short forms and the hand over to memmove, with the bytes around the copy
// untouched, and copies within one buffer in both directions; SameText at
// every length, with a difference at each place.
#include "support/shorttext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Source(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST(CopyText, EveryLengthCopiesExactlyItsBytes) {
  for (size_t n = 0; n <= 40; ++n) {
    const std::string from = Source(n);
    std::string to(n + 8, '#');
    CopyText(to.data() + 4, from.data(), n);
    EXPECT_EQ(to, "####" + from + "####") << "length " << n;
  }
}

TEST(CopyText, OverlappingCopiesInBothDirections) {
  for (size_t n = 1; n <= 40; ++n) {
    for (size_t shift = 1; shift <= 3; ++shift) {
      std::string forward = Source(n) + std::string(shift, '#');
      CopyText(forward.data() + shift, forward.data(), n);
      EXPECT_EQ(forward.substr(shift), Source(n)) << "length " << n << " forward " << shift;

      std::string backward = std::string(shift, '#') + Source(n);
      CopyText(backward.data(), backward.data() + shift, n);
      EXPECT_EQ(backward.substr(0, n), Source(n)) << "length " << n << " back " << shift;
    }
  }
}

TEST(SameText, EveryLengthSeesADifferenceAtEachPlace) {
  for (size_t n = 0; n <= 40; ++n) {
    const std::string a = Source(n);
    std::string b = a;
    EXPECT_TRUE(SameText(a.data(), b.data(), n)) << "length " << n;
    for (size_t i = 0; i < n; ++i) {
      b[i] = '#';
      EXPECT_FALSE(SameText(a.data(), b.data(), n)) << "length " << n << " place " << i;
      b[i] = a[i];
    }
  }
}

}  // namespace
