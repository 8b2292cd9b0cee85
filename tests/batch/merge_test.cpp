// Tests of the three-way line merge: a table of hand-checked merges (changes
// at the start and the end, adjacent changes, deletions, empty texts, last
// lines without a line feed, insertions at one point, CR LF ends, repeated
// lines that the diffs could pair more than one way), the laws every merge
// keeps over many generated edits, and a clean merge of long texts.
#include "batch/merge.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const Labels LABELS{.ours = "ours", .base = "base", .theirs = "theirs"};

struct MergeCase {
  const char* name;
  const char* base;
  const char* ours;
  const char* theirs;
  const char* merged;
  int conflicts;
};

const MergeCase kCases[] = {
    {"separate edits merge cleanly", "a\nb\nc\nd\ne\n", "A\nb\nc\nd\ne\n", "a\nb\nc\nd\nE\n",
     "A\nb\nc\nd\nE\n", 0},
    {"changes one kept line apart merge cleanly", "a\nb\nc\nd\ne\n", "a\nB\nc\nd\ne\n",
     "a\nb\nc\nD\ne\n", "a\nB\nc\nD\ne\n", 0},
    {"different changes at the start", "a\nb\nc\n", "x\nb\nc\n", "y\nb\nc\n",
     "<<<<<<< ours\nx\n||||||| base\na\n=======\ny\n>>>>>>> theirs\nb\nc\n", 1},
    {"different changes at the end", "a\nb\nc\n", "a\nb\nx\n", "a\nb\ny\n",
     "a\nb\n<<<<<<< ours\nx\n||||||| base\nc\n=======\ny\n>>>>>>> theirs\n", 1},
    {"one side changes the start, the other the end", "a\nb\nc\n", "x\nb\nc\n", "a\nb\ny\n",
     "x\nb\ny\n", 0},
    {"changes on adjacent lines are one conflict", "a\nb\nc\nd\n", "a\nB\nc\nd\n", "a\nb\nC\nd\n",
     "a\n<<<<<<< ours\nB\nc\n||||||| base\nb\nc\n=======\nb\nC\n>>>>>>> theirs\nd\n", 1},
    {"an insertion next to a changed line is a conflict", "a\nb\nc\n", "a\nb\nnew\nc\n",
     "a\nB\nc\n", "a\n<<<<<<< ours\nb\nnew\n||||||| base\nb\n=======\nB\n>>>>>>> theirs\nc\n", 1},
    {"two conflicts in one text", "a\nb\nc\nd\ne\n", "A1\nb\nc\nd\nE1\n", "A2\nb\nc\nd\nE2\n",
     "<<<<<<< ours\nA1\n||||||| base\na\n=======\nA2\n>>>>>>> theirs\nb\nc\nd\n"
     "<<<<<<< ours\nE1\n||||||| base\ne\n=======\nE2\n>>>>>>> theirs\n",
     2},
    {"the same change on both sides", "a\nb\nc\n", "a\nX\nc\nd\n", "a\nX\nc\nd\n", "a\nX\nc\nd\n",
     0},
    {"the same change and a change of one side", "a\nb\nc\nd\ne\n", "a\nX\nc\nd\nE\n",
     "a\nX\nc\nd\ne\n", "a\nX\nc\nd\nE\n", 0},
    {"a deletion against an edit", "a\nb\nc\n", "a\nc\n", "a\nB\nc\n",
     "a\n<<<<<<< ours\n||||||| base\nb\n=======\nB\n>>>>>>> theirs\nc\n", 1},
    {"an edit against a deletion", "a\nb\nc\n", "a\nB\nc\n", "a\nc\n",
     "a\n<<<<<<< ours\nB\n||||||| base\nb\n=======\n>>>>>>> theirs\nc\n", 1},
    {"a deletion and an append", "a\nb\nc\n", "a\nc\n", "a\nb\nc\nd\n", "a\nc\nd\n", 0},
    {"the same deletion on both sides", "a\nb\nc\n", "a\nc\n", "a\nc\n", "a\nc\n", 0},
    {"all empty", "", "", "", "", 0},
    {"empty base, one side adds", "", "", "y\n", "y\n", 0},
    {"empty base, both add differently", "", "x\n", "y\n",
     "<<<<<<< ours\nx\n||||||| base\n=======\ny\n>>>>>>> theirs\n", 1},
    {"empty base, both add the same", "", "x\n", "x\n", "x\n", 0},
    {"one side emptied, the other unchanged", "a\nb\n", "", "a\nb\n", "", 0},
    {"one side emptied, the other edited", "a\nb\n", "", "a\nB\n",
     "<<<<<<< ours\n||||||| base\na\nb\n=======\na\nB\n>>>>>>> theirs\n", 1},
    {"no final line feed anywhere", "a\nb\nc", "A\nb\nc", "a\nb\nC", "A\nb\nC", 0},
    {"adding the final line feed is a change", "a\nb", "a\nb\n", "a\nb", "a\nb\n", 0},
    {"dropping the final line feed is a change", "a\nb\n", "a\nb\n", "a\nb", "a\nb", 0},
    {"sides without final line feeds in a conflict", "a\nb\n", "a\nx", "a\ny",
     "a\n<<<<<<< ours\nx\n||||||| base\nb\n=======\ny\n>>>>>>> theirs\n", 1},
    {"an append after a last line without a line feed changes that line", "a\nb", "a\nb\nc", "A\nb",
     "<<<<<<< ours\na\nb\nc\n||||||| base\na\nb\n=======\nA\nb\n>>>>>>> theirs\n", 1},
    {"insertions at one point differ", "a\nb\n", "a\nx\nb\n", "a\ny\nb\n",
     "a\n<<<<<<< ours\nx\n||||||| base\n=======\ny\n>>>>>>> theirs\nb\n", 1},
    {"insertions at one point are the same", "a\nb\n", "a\nx\nb\n", "a\nx\nb\n", "a\nx\nb\n", 0},
    {"insertions at the start differ", "a\n", "x\na\n", "y\na\n",
     "<<<<<<< ours\nx\n||||||| base\n=======\ny\n>>>>>>> theirs\na\n", 1},
    {"carriage returns are kept", "a\r\nb\r\nc\r\n", "A\r\nb\r\nc\r\n", "a\r\nb\r\nC\r\n",
     "A\r\nb\r\nC\r\n", 0},
    {"a hand side that only took CR LF ends takes the new text with them", "a\nb\nc\n",
     "a\r\nb\r\nc\r\n", "a\nB\nc\nd\n", "a\r\nB\r\nc\r\nd\r\n", 0},
    {"a hand side with CR LF ends merges line by line", "a\nb\nc\nd\ne\n",
     "A\r\nb\r\nc\r\nd\r\ne\r\n", "a\nb\nc\nd\nE\n", "A\r\nb\r\nc\r\nd\r\nE\r\n", 0},
    {"a conflict in a hand side with CR LF ends has CR LF markers", "a\nb\n", "a\r\nx\r\n", "a\ny",
     "a\r\n<<<<<<< ours\r\nx\r\n||||||| base\r\nb\r\n=======\r\ny\r\n>>>>>>> theirs\r\n", 1},
    {"a last line without a line end stays so in CR LF", "a\nb", "a\r\nb", "A\nb", "A\r\nb", 0},
    {"a hand side whose first line ends LF keeps every line's own end", "a\nb\nc\n", "a\nb\r\nc\n",
     "a\nb\nC\n", "a\nb\r\nC\n", 0},
    {"a deletion next to a repeat of the line the other side changed", "p\nx\nx\nq\n", "p\nx\nq\n",
     "p\nX\nx\nq\n", "p\n<<<<<<< ours\nx\n||||||| base\nx\nx\n=======\nX\nx\n>>>>>>> theirs\nq\n",
     1},
    {"a hand edit that an equally short diff pairs otherwise, beside a change of the other side",
     "x\nP\nE\n)\nR\n)\n)\n)\n", "x\nP\nE2\n)\n)\nR\n)\n)\n", "x\nP\nE\n)\nP\nE\n)\nR\n)\n)\n)\n",
     "x\nP\n<<<<<<< ours\nE2\n)\n)\nR\n||||||| base\nE\n)\nR\n=======\nE\n)\nP\nE\n)\nR\n"
     ">>>>>>> theirs\n)\n)\n",
     1},
    {"a deletion among repeats merges with a change beside them", "a\nx\nx\nb\n", "a\nx\nb\n",
     "A\nx\nx\nb\n", "A\nx\nb\n", 0},
    {"two lines swapped pair as the diff of texts as long as each other pairs them", "a\nd\n",
     "a\nd\nb", "d\na\n",
     "<<<<<<< ours\na\nd\nb\n||||||| base\na\nd\n=======\nd\na\n>>>>>>> theirs\n", 1},
};

TEST(Merge3, MergesTheTableOfCases) {
  for (const MergeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const MergeResult result = Merge3(c.base, c.ours, c.theirs, LABELS);
    EXPECT_EQ(result.text, c.merged);
    EXPECT_EQ(result.conflicts, c.conflicts);
  }
}

TEST(Merge3, WritesTheLabelsGivenOnTheMarkers) {
  const MergeResult result =
      Merge3("a\n", "b\n", "c\n",
             {.ours = "out/room1.vyr", .base = "earlier translation", .theirs = "new translation"});
  EXPECT_EQ(result.text,
            "<<<<<<< out/room1.vyr\nb\n||||||| earlier translation\na\n=======\nc\n"
            ">>>>>>> new translation\n");
  EXPECT_EQ(result.conflicts, 1);
}

/// How many times each line occurs, its final line feed left out so that a
/// last line that gained one in a conflict hunk counts as itself; the marker
/// lines and the base's lines in a conflict hunk are not counted.
std::map<std::string, int> LineCounts(std::string_view text) {
  std::map<std::string, int> counts;
  bool inBase = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.starts_with("||||||| ")) inBase = true;
    if (line == "=======") inBase = false;
    if (inBase || line.starts_with("<<<<<<< ") || line == "=======" || line.starts_with(">>>>>>> "))
      continue;
    ++counts[line];
  }
  return counts;
}

/// A random edit of the text: lines deleted, replaced and inserted, from few
/// distinct lines so that the diffs meet repeated lines, and sometimes a last
/// line without a line feed.
std::string Edit(const std::string& text, std::mt19937& random) {
  static const char* const LINES[] = {"a\n", "b\n", "c\n", "d\n", "\n"};
  auto line = [&] { return std::string(LINES[random() % 5]); };
  std::string edited;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
    // 0 and 1 insert a line before it, 2 to 4 replace it, 5 and 6 delete it.
    const unsigned roll = random() % 20;
    if (roll < 5) edited += line();
    if (roll < 2 || roll >= 7) edited += std::string(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  if (random() % 4 == 0) edited += line();
  if (random() % 5 == 0 && !edited.empty() && edited.back() == '\n') edited.pop_back();
  return edited;
}

/// Checks that no line of `side` is lost: each line occurs in the merge at
/// least as often as the side has it beyond the base's count, since only a
/// line the other side deleted or changed while this side kept it may go.
void ExpectNoLineLost(const std::string& base, const std::string& side,
                      const std::map<std::string, int>& merged) {
  std::map<std::string, int> baseCounts = LineCounts(base);
  for (const auto& [line, count] : LineCounts(side)) {
    const auto found = merged.find(line);
    EXPECT_GE(found == merged.end() ? 0 : found->second, count - baseCounts[line])
        << "line \"" << line << "\"";
  }
}

TEST(Merge3, KeepsItsLawsOverGeneratedEdits) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 2000; ++round) {
    std::string base;
    for (unsigned n = random() % 12; n > 0; --n)
      base += std::string(1, "abcd"[random() % 4]) + "\n";
    const std::string ours = Edit(base, random);
    const std::string theirs = Edit(base, random);
    SCOPED_TRACE(::testing::Message()
                 << "base \"" << base << "\" ours \"" << ours << "\" theirs \"" << theirs << "\"");

    EXPECT_EQ(Merge3(base, base, theirs, LABELS).text, theirs);
    EXPECT_EQ(Merge3(base, ours, base, LABELS).text, ours);
    const MergeResult same = Merge3(base, ours, ours, LABELS);
    EXPECT_EQ(same.text, ours);
    EXPECT_EQ(same.conflicts, 0);

    const MergeResult result = Merge3(base, ours, theirs, LABELS);
    const std::map<std::string, int> merged = LineCounts(result.text);
    ExpectNoLineLost(base, ours, merged);
    ExpectNoLineLost(base, theirs, merged);
    // Every line comes from one of the sides.
    std::map<std::string, int> oursCounts = LineCounts(ours);
    std::map<std::string, int> theirsCounts = LineCounts(theirs);
    for (const auto& [line, count] : merged)
      EXPECT_LE(count, oursCounts[line] + theirsCounts[line]) << "line \"" << line << "\"";

    int markers = 0;
    for (std::size_t at = result.text.find("<<<<<<< "); at != std::string::npos;
         at = result.text.find("<<<<<<< ", at + 1))
      ++markers;
    EXPECT_EQ(markers, result.conflicts);
    // Swapping the sides gives the same clean merge, or as many conflicts.
    const MergeResult swapped = Merge3(base, theirs, ours, LABELS);
    EXPECT_EQ(swapped.conflicts, result.conflicts);
    if (result.conflicts == 0) {
      EXPECT_EQ(swapped.text, result.text);
    }
  }
}

TEST(Merge3, MergesLongTextsWithManySeparateEdits) {
  // Ours changes every tenth line; theirs changes the lines five after those,
  // inserts a line after those numbered 52 of every hundred and deletes those
  // numbered 77. The expected text applies all of it to the base.
  std::string base, ours, theirs, expected;
  for (int i = 0; i < 4000; ++i) {
    const std::string line = "line " + std::to_string(i) + "\n";
    const std::string oursLine = i % 10 == 0 ? "hand-edited " + line : line;
    const std::string theirsLine = i % 10 == 5 ? "retranslated " + line : line;
    const std::string added = i % 100 == 52 ? "added after " + line : "";
    const bool deleted = i % 100 == 77;
    base += line;
    ours += oursLine;
    theirs += (deleted ? "" : theirsLine) + added;
    expected += (deleted ? "" : i % 10 == 0 ? oursLine : theirsLine) + added;
  }
  const MergeResult result = Merge3(base, ours, theirs, LABELS);
  EXPECT_EQ(result.conflicts, 0);
  EXPECT_EQ(result.text, expected);
}

/// Three texts of 2,500 stretches of 24 lines, every third line ")", and
/// the text with the changes of both sides.
struct Stretches {
  std::string base, ours, theirs, expected;
};

/// Ours swaps the ")" at 5 of each stretch with the line before it (and,
/// with `deletes`, deletes the ")" at 8 of every seventh stretch); theirs
/// changes line 16 of each and adds a line after line 19 of every other one.
/// Each swap moves a line that repeats, which the diff of ours cannot leave
/// out as a line that only one text holds: 2,500 of them make it run past
/// the two million path ends after which it starts afresh from the furthest
/// point it reached.
Stretches MovedClosingLines(bool deletes) {
  Stretches texts;
  for (int stretch = 0; stretch < 2500; ++stretch) {
    std::vector<std::string> lines;
    for (int k = 0; k < 24; ++k)
      lines.push_back(
          k % 3 == 2 ? ")\n" : "line " + std::to_string(stretch) + "." + std::to_string(k) + "\n");
    std::vector<std::string> ours = lines, theirs = lines;
    std::swap(ours[4], ours[5]);
    theirs[16] = "retranslated " + lines[16];
    if (stretch % 2 == 0) theirs.insert(theirs.begin() + 20, "added " + lines[19]);
    std::vector<std::string> both = theirs;
    std::swap(both[4], both[5]);
    if (deletes && stretch % 7 == 3) {
      ours.erase(ours.begin() + 8);
      both.erase(both.begin() + 8);
    }
    for (const std::string& line : lines) texts.base += line;
    for (const std::string& line : ours) texts.ours += line;
    for (const std::string& line : theirs) texts.theirs += line;
    for (const std::string& line : both) texts.expected += line;
  }
  return texts;
}

TEST(Merge3, MergesTextsWhoseDiffStartsAfreshPartWay) {
  const Stretches texts = MovedClosingLines(false);
  const MergeResult result = Merge3(texts.base, texts.ours, texts.theirs, LABELS);
  EXPECT_EQ(result.conflicts, 0);
  EXPECT_EQ(result.text, texts.expected);
}

// The path to the furthest point that the diff reached when it starts afresh
// need not be a shortest one. With ours' deletions too, it pairs the lines
// of a few stretches before that point otherwise than a diff without the
// bound would, and the merge, clean with the latter, has a conflict there.
// This holds the merge to the pairing that its diff has always made, so that
// a change of the diff shows.
TEST(Merge3, PairsLinesAsTheDiffThatStartsAfreshDoes) {
  const Stretches texts = MovedClosingLines(true);
  const MergeResult result = Merge3(texts.base, texts.ours, texts.theirs, LABELS);
  EXPECT_EQ(result.conflicts, 1);
  const std::size_t hunk = result.text.find("<<<<<<< ours\n");
  const std::string end = ">>>>>>> theirs\n";
  const std::size_t after = result.text.find(end);
  ASSERT_NE(hunk, std::string::npos);
  ASSERT_NE(after, std::string::npos);
  const std::string before = result.text.substr(0, hunk);
  EXPECT_EQ(before, texts.expected.substr(0, hunk));
  EXPECT_TRUE(before.ends_with("line 1246.3\n)\n"));
  EXPECT_TRUE(texts.expected.ends_with(result.text.substr(after + end.size())));
}

}  // namespace

namespace {

// A hand side with mixed line ends (its first line CR LF, the rest not) that
// both sides share is the merge exactly: a line both keep is not given a CR.
TEST(Merge3LineEnds, MixedEndsBothSidesShareAreKeptExactly) {
  const std::string base = "x\nb\nc\n";
  const std::string mixed = "a\r\nb\nc\n";
  MergeResult merged = Merge3(base, mixed, mixed, LABELS);
  EXPECT_EQ(merged.text, mixed);
  EXPECT_EQ(merged.conflicts, 0);
}

}  // namespace
