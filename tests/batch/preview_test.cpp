// The preview of a batch (-n): the unified diff it writes, applied with the
// system's `patch`, turns each text into the other; the preview of a run over
// hand-edited outputs leaves every byte and time in the folder as it was, and
// its diff applied to the folder gives exactly what the run itself writes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../support/test_util.h"
#include "batch/unidiff.h"
#include "driver/zanto.h"
#include "folder_snapshot.h"

namespace fs = std::filesystem;

namespace {

class PreviewTest : public ScratchDir {
 protected:
  int RunZanto(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream outStream, errStream;
    int status = ::Run(args, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    return status;
  }
  /// Applies the diff with `patch -p0` in the folder; the text patch printed
  /// when it failed.
  std::string Patch(const fs::path& folder, const std::string& diff) {
    ScratchDir::Write(dir_ / "diff", diff);
    std::string command = "cd '" + folder.string() +
                          "' && patch -p0 --no-backup-if-mismatch -s <'" +
                          (dir_ / "diff").string() + "' >'" + (dir_ / "said").string() + "' 2>&1";
    return std::system(command.c_str()) == 0 ? ""
                                             : "patch failed: " + ScratchDir::Read(dir_ / "said");
  }
};

/// A text of `lines` lines drawn from a few, so that edits meet equal lines.
std::string RandomText(std::mt19937& random, int lines, bool lastLineEnds) {
  static const char* const WORDS[] = {
      "(= _score 1)",      ")",          "", "(method (doit)", ";============ x",
      "(if (Said 'look')", "\t(Print 1)"};
  std::string text;
  for (int i = 0; i < lines; ++i) text += std::string(WORDS[random() % 7]) + "\n";
  if (!lastLineEnds && !text.empty()) text.pop_back();
  return text;
}

/// The text with lines changed, inserted and deleted at random.
std::string Edited(std::mt19937& random, const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits; ++i) {
    size_t at = lines.empty() ? 0 : random() % (lines.size() + 1);
    switch (random() % 3) {
      case 0:
        lines.insert(lines.begin() + at, "added " + std::to_string(i));
        break;
      case 1:
        if (at < lines.size()) lines.erase(lines.begin() + at);
        break;
      default:
        if (at < lines.size()) lines[at] += " ; changed";
    }
  }
  std::string edited;
  for (const std::string& line : lines) edited += line + "\n";
  if (random() % 4 == 0 && !edited.empty()) edited.pop_back();
  return edited;
}

TEST_F(PreviewTest, TheDiffAppliedWithPatchGivesTheTextAfter) {
  if (!HavePatch()) GTEST_SKIP() << "patch is not installed";
  std::mt19937 random(22);
  for (int trial = 0; trial < 60; ++trial) {
    std::string before = RandomText(random, static_cast<int>(random() % 40), random() % 5 != 0);
    std::string after = Edited(random, before);
    bool fresh = trial % 10 == 0;
    fs::create_directories("vyr");
    if (fresh)
      fs::remove("vyr/rm1.vyr");
    else
      ScratchDir::Write("vyr/rm1.vyr", before);
    std::string diff =
        UnifiedDiff("vyr/rm1.vyr", "vyr/rm1.vyr (after the run)",
                    fresh ? std::nullopt : std::optional<std::string>(before), after);
    if (!fresh && before == after) {
      EXPECT_EQ(diff, "");
      continue;
    }
    ASSERT_EQ(Patch(dir_, diff), "") << "trial " << trial << ":\n" << diff;
    ASSERT_EQ(ScratchDir::Read("vyr/rm1.vyr"), after) << "trial " << trial << ":\n" << diff;
  }
}

TEST(UnifiedDiffTest, HunksAsDiffWritesThem) {
  const std::string before = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\nend";
  struct Case {
    std::string after, diff;
  } cases[] = {
      // Two changes more than six lines apart: two hunks.
      {"1\n2\nTWO\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\nend",
       "@@ -1,5 +1,6 @@\n 1\n 2\n+TWO\n 3\n 4\n 5\n"},
      // A last line given its line feed.
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\nend\n",
       "@@ -14,4 +14,4 @@\n 14\n 15\n 16\n-end\n\\ No newline at end of file\n+end\n"},
      // A line replaced by two: the line removed comes first.
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\nSIXTEEN\nmore\nend",
       "@@ -13,5 +13,6 @@\n 13\n 14\n 15\n-16\n+SIXTEEN\n+more\n end\n\\ No newline at end of "
       "file\n"},
      // Changes six lines apart share a hunk.
      {"1\n2\n3\n4\n5\n6\nSEVEN\n8\n9\n10\n11\n12\n13\nFOURTEEN\n15\n16\nend",
       "@@ -4,14 +4,14 @@\n 4\n 5\n 6\n-7\n+SEVEN\n 8\n 9\n 10\n 11\n 12\n 13\n-14\n+FOURTEEN\n "
       "15\n "
       "16\n end\n\\ No newline at end of file\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnifiedDiff("a", "b", before, c.after), "--- a\t\n+++ b\t\n" + c.diff) << c.after;
  // One line on a side: its count is left out.
  EXPECT_EQ(UnifiedDiff("a", "b", std::string("x\n"), "y\n"),
            "--- a\t\n+++ b\t\n@@ -1 +1 @@\n-x\n+y\n");
  EXPECT_EQ(UnifiedDiff("a", "b", std::string("a\nx\n"), "a\ny\nz\n"),
            "--- a\t\n+++ b\t\n@@ -1,2 +1,3 @@\n a\n-x\n+y\n+z\n");
  EXPECT_EQ(UnifiedDiff("a", "b", std::nullopt, "x\ny\n"),
            "--- a\t\n+++ b\t\n@@ -0,0 +1,2 @@\n+x\n+y\n");
  EXPECT_EQ(UnifiedDiff("a", "b", std::string("x\ny\n"), ""),
            "--- a\t\n+++ b\t\n@@ -1,2 +0,0 @@\n-x\n-y\n");
  EXPECT_EQ(UnifiedDiff("a", "b", before, before), "");
}

/// A game of three rooms translated once, then worked on: one output edited
/// by hand, its source and another's changed, a new room added.
void MakeWorkedOnGame(std::string& err) {
  ScratchDir::Write("defs.h", "#var score 3\n#flag lit 4\n");
  ScratchDir::Write("rm1.cg", "#include defs.h\nscore = 1;\nscore = 2;\nscore = 3;\nscore = 4;\n");
  ScratchDir::Write("rm2.cg", "#include defs.h\nif (isset(lit)) { score = 9; }\n");
  ScratchDir::Write("rm3.cg", "#include defs.h\n:top\nscore = 5;\ngoto top\n");
  std::ostringstream out, errStream;
  ::Run({"zanto", "-ovyr", "rm1.cg", "rm2.cg", "rm3.cg"}, out, errStream);
  err = errStream.str();
  std::string hand = ScratchDir::Read("vyr/rm1.vyr");
  hand.replace(hand.find("(= _score 2)"), 12, "(= _score 2) ; kept by hand");
  ScratchDir::Write("vyr/rm1.vyr", hand);
  ScratchDir::Write("rm1.cg", "#include defs.h\nscore = 1;\nscore = 2;\nscore = 3;\nscore = 40;\n");
  ScratchDir::Write("rm3.cg", "#include defs.h\n:top\nscore = 6;\ngoto top\n");
  ScratchDir::Write("rm4.cg", "#include defs.h\nscore = 7;\n");
}

TEST_F(PreviewTest, APreviewChangesNothingAndItsDiffGivesTheRunsOutputs) {
  if (!HavePatch()) GTEST_SKIP() << "patch is not installed";
  std::string err;
  fs::create_directory("game");
  fs::current_path("game");
  MakeWorkedOnGame(err);
  fs::current_path(dir_);
  fs::copy("game", "ran", fs::copy_options::recursive);
  auto before = Snapshot("game");

  fs::current_path("game");
  const std::vector<std::string> files = {"rm1.cg", "rm2.cg", "rm3.cg", "rm4.cg"};
  std::vector<std::string> preview = {"zanto", "-n", "-ovyr"}, run = {"zanto", "-ovyr"};
  preview.insert(preview.end(), files.begin(), files.end());
  run.insert(run.end(), files.begin(), files.end());
  std::string diff, previewErr;
  int previewStatus = RunZanto(preview, diff, previewErr);
  fs::current_path(dir_);
  EXPECT_EQ(Snapshot("game"), before) << "the preview changed the folder";

  fs::current_path("ran");
  std::string out, runErr;
  EXPECT_EQ(RunZanto(run, out, runErr), previewStatus);
  fs::current_path(dir_);
  EXPECT_EQ(previewErr, runErr) << "the preview's report is the run's";
  EXPECT_NE(runErr.find("rm1.cg -> vyr/rm1.vyr merged with the changes made by hand"),
            std::string::npos);
  EXPECT_NE(diff.find("--- vyr/rm4.vyr\t\n+++ vyr/rm4.vyr (after the run)\t\n@@ -0,0 +1,"),
            std::string::npos);
  EXPECT_EQ(diff.find("vyr/rm2.vyr"), std::string::npos) << "rm2 is unchanged";

  ASSERT_EQ(Patch(dir_ / "game", diff), "");
  for (const char* name : {"rm1.vyr", "rm2.vyr", "rm3.vyr", "rm4.vyr"})
    EXPECT_EQ(ScratchDir::Read(fs::path("game/vyr") / name),
              ScratchDir::Read(fs::path("ran/vyr") / name))
        << name;
}

TEST_F(PreviewTest, APreviewMakesNoFolder) {
  ScratchDir::Write("rm1.cg", "#var score 3\nscore = 1;\n");
  std::string out, err;
  EXPECT_EQ(RunZanto({"zanto", "--dry-run", "-onew/vyr", "rm1.cg"}, out, err), 0);
  EXPECT_FALSE(fs::exists("new"));
  EXPECT_NE(out.find("+++ new/vyr/rm1.vyr (after the run)\t\n@@ -0,0 +1,"), std::string::npos);
}

}  // namespace
