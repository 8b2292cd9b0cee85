// Tests of TextBuffer: growing past its first room with its text kept, a
// character taken out, copies and exchanges, insertion at any place, and the
// NUL after the text.
#include "support/textbuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextBuffer, GrowsKeepsItsTextAndStaysACString) {
  TextBuffer text;
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    text += static_cast<char>('a' + i % 26);
    expected += static_cast<char>('a' + i % 26);
  }
  text.append(expected.data(), expected.data() + expected.size());
  expected += expected;
  EXPECT_EQ(text, expected);
  EXPECT_EQ(std::string(text.c_str()), expected);

  text.assign("it's a'b", 8);
  text.remove('\'');
  EXPECT_EQ(text, "its ab");
  EXPECT_EQ(text.c_str()[text.size()], '\0');

  TextBuffer other = text;
  text.assign("x", 1);
  swap(text, other);
  EXPECT_EQ(text, "its ab");
  EXPECT_EQ(other, "x");
  EXPECT_EQ("<" + text + ">", "<its ab>");
}

TEST(TextBuffer, InsertsAtAnyPlaceAndGrowsForIt) {
  TextBuffer text;
  text.assign("ad", 2);
  text.insert(1, "bc");
  text.insert(0, ">");
  text.insert(text.size(), "<");
  EXPECT_EQ(text, ">abcd<");
  const std::string wide(40, 'w');
  text.insert(3, wide);
  EXPECT_EQ(text, ">ab" + wide + "cd<");
  EXPECT_EQ(text.c_str()[text.size()], '\0');
}

}  // namespace
