// Texts taken apart: a line at a time (the last line without a line feed is
// a line too), and the length-prefixed pieces of kept generations and
// journals, whose lengths must add up to the rest exactly.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/lengthpieces.h"
#include "batch/textlines.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextLinesTest, EachLineWithAndWithoutItsLineFeed) {
  struct Case {
    std::string_view text;
    Lines bare;      ///< what ForEachLine hands over
    Lines withFeed;  ///< what SplitLines gives
  };
  const Case cases[] = {
      {"", {}, {}},
      {"a", {"a"}, {"a"}},
      {"a\n", {"a"}, {"a\n"}},
      {"\n", {""}, {"\n"}},
      {"a\n\nb", {"a", "", "b"}, {"a\n", "\n", "b"}},
      {"a\r\nb\r\n", {"a\r", "b\r"}, {"a\r\n", "b\r\n"}},
  };
  for (const Case& c : cases) {
    Lines bare, withFeed;
    size_t expected = 0;
    ForEachLine(c.text, [&](size_t index, std::string_view line) {
      EXPECT_EQ(index, expected++) << c.text;
      bare.emplace_back(line);
    });
    for (std::string_view line : SplitLines(c.text)) withFeed.emplace_back(line);
    EXPECT_EQ(bare, c.bare) << c.text;
    EXPECT_EQ(withFeed, c.withFeed) << c.text;
  }
}

TEST(TextLinesTest, ALineIsAViewIntoTheText) {
  // The status finds a line's place in the output from the view it is given.
  const std::string text = "one\ntwo\nthree";
  std::vector<size_t> starts;
  ForEachLine(text, [&](size_t, std::string_view line) {
    starts.push_back(static_cast<size_t>(line.data() - text.data()));
  });
  EXPECT_EQ(starts, (std::vector<size_t>{0, 4, 8}));
}

TEST(LengthPiecesTest, ReadsThePiecesTheLengthsLineGives) {
  struct Case {
    const char* what;
    std::string_view text;
    size_t count;  ///< how many lengths the line has
    std::optional<Lines> pieces;
  };
  const Case cases[] = {
      {"two pieces", "1 3\nabcd", 2, Lines{"a", "bcd"}},
      {"empty pieces", "0 0\n", 2, Lines{"", ""}},
      {"a piece holding line feeds", "2 1\n\n\nx", 2, Lines{"\n\n", "x"}},
      {"lengths short of the rest", "1 1\nabc", 2, std::nullopt},
      {"lengths past the rest", "1 3\nab", 2, std::nullopt},
      {"too few lengths", "3\nabc", 2, std::nullopt},
      {"too many lengths", "1 1 1\nabc", 2, std::nullopt},
      {"two spaces between lengths", "1  2\nabc", 2, std::nullopt},
      {"a sign", "+1 2\nabc", 2, std::nullopt},
      {"a length past 64 bits", "1 18446744073709551616\nabc", 2, std::nullopt},
      {"no lengths line", "1 2", 2, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadPieces(c.text, {c.count}), c.pieces) << c.what;
  }
  // A journal's line holds one of two counts of lengths: each is tried.
  EXPECT_EQ(ReadPieces("1 1 1\nabc", {2, 3}), (Lines{"a", "b", "c"}));
  EXPECT_EQ(ReadPieces("1 2\nabc", {2, 3}), (Lines{"a", "bc"}));
  EXPECT_EQ(ReadPieces("1 1 1 1\nabcd", {2, 3}), std::nullopt);
}

TEST(LengthPiecesTest, ReadsALineOfNumbersWhole) {
  EXPECT_EQ(ReadNumbers("7 0 42", 3), (std::vector<uint64_t>{7, 0, 42}));
  EXPECT_EQ(ReadNumbers("18446744073709551615", 1), (std::vector<uint64_t>{UINT64_MAX}));
  EXPECT_EQ(ReadNumbers("7 0 42", 2), std::nullopt);
  EXPECT_EQ(ReadNumbers("7 0 ", 2), std::nullopt);
  EXPECT_EQ(ReadNumbers("", 1), std::nullopt);
  EXPECT_EQ(ReadNumbers("-3", 1), std::nullopt);
}

}  // namespace
