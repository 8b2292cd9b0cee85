// What porters do to an output folder with everyday tools, run again and
// again: a replacement over the whole folder, conflicts left or half
// resolved, the record folder lost, a room renamed. Every line added by hand
// is kept and every report tells the truth.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/test_util.h"
#include "driver/zanto.h"

namespace fs = std::filesystem;

namespace {

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class EverydayToolsTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    Write("defs.h", "#var gull 5\n#var score 3\n");
  }
  /// Runs zanto -ovyr with the arguments; err gets the messages after the banner.
  int Batch(const std::vector<std::string>& files, std::string& err,
            const std::string& option = "") {
    std::vector<std::string> args{"zanto"};
    if (!option.empty()) args.push_back(option);
    args.push_back("-ovyr");
    args.insert(args.end(), files.begin(), files.end());
    std::ostringstream out, errStream;
    int status = ::Run(args, out, errStream);
    err = errStream.str().substr(errStream.str().find('\n') + 1);
    return status;
  }
  /// An editor's "replace in folder": every file below the folder, records
  /// included, gets the replacement wherever the pattern matches.
  static void ReplaceInFolder(const fs::path& folder, const std::regex& pattern,
                              const std::string& with) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file())
        Write(entry.path(), std::regex_replace(Read(entry.path()), pattern, with));
  }
};

TEST_F(EverydayToolsTest, AReplacementOverTheWholeFolderIsKeptAsHandWork) {
  Write("rm1.cg", "#include defs.h\ngull = 1;\nscore = 1;\nscore = 2;\n");
  std::string err;
  ASSERT_EQ(Batch({"rm1.cg"}, err), 0) << err;
  ReplaceInFolder("vyr", std::regex("_gull\\b"), "gullActor");
  Write("rm1.cg", "#include defs.h\ngull = 1;\nscore = 1;\nscore = 3;\n");
  EXPECT_EQ(Batch({"rm1.cg"}, err), 0) << err;
  EXPECT_EQ(err,
            "rm1.cg -> vyr/rm1.vyr merged with the changes made by hand (0 marked lines)\n"
            "1 of 1 files translated, 0 marked lines left, 0 warnings.\n");
  std::string output = Read("vyr/rm1.vyr");
  EXPECT_TRUE(Holds(output, "(= gullActor 1)\n(= _score 1)\n(= _score 3)\n")) << output;
}

TEST_F(EverydayToolsTest, AConflictLeftOrHalfResolvedIsNeverMergedInto) {
  Write("rm1.cg", "#include defs.h\nscore = 1;\n");
  std::string err;
  ASSERT_EQ(Batch({"rm1.cg"}, err), 0) << err;
  std::string output = Read("vyr/rm1.vyr");
  output.replace(output.find("(= _score 1)"), 12, "(= _score 10) ; by hand");
  Write("vyr/rm1.vyr", output);
  Write("rm1.cg", "#include defs.h\nscore = 2;\n");
  ASSERT_EQ(Batch({"rm1.cg"}, err), 1);
  const std::string conflicted = Read("vyr/rm1.vyr");
  ASSERT_TRUE(Holds(conflicted, "<<<<<<< ")) << conflicted;
  // Left as it is while the same line changes again: nothing nests.
  Write("rm1.cg", "#include defs.h\nscore = 3;\n");
  EXPECT_EQ(Batch({"rm1.cg"}, err), 1);
  EXPECT_EQ(err,
            "rm1.cg -> vyr/rm1.vyr kept: conflicts not resolved (0 marked lines)\n"
            "1 of 1 files translated, 0 marked lines left, 0 warnings.\n"
            "Conflicts to resolve: vyr/rm1.vyr.\n");
  EXPECT_EQ(Read("vyr/rm1.vyr"), conflicted);
  // Half resolved: only the opening and middle markers deleted.
  std::string half =
      std::regex_replace(conflicted, std::regex("(^|\n)(<<<<<<< |=======\n)[^\n]*"), "$1");
  Write("vyr/rm1.vyr", half);
  EXPECT_EQ(Batch({"rm1.cg"}, err), 1);
  EXPECT_TRUE(Holds(err, "kept: conflicts not resolved")) << err;
  EXPECT_EQ(Read("vyr/rm1.vyr"), half);
}

TEST_F(EverydayToolsTest, ALostRecordFolderIsToldTrulyAndAdoptedBack) {
  Write("rm1.cg", ":a\n:b\n");
  Write("rm4.cg", ":c\n");
  std::string err;
  ASSERT_EQ(Batch({"rm1.cg", "rm4.cg"}, err), 0) << err;
  Write("vyr/rm1.vyr", Read("vyr/rm1.vyr") + "; by hand\n");
  fs::remove_all("vyr/.zanto");
  EXPECT_EQ(Batch({"rm1.cg"}, err), 1);
  EXPECT_EQ(err,
            "Can't write vyr/rm1.vyr: zanto has no record of it; zanto --adopt keeps vyr/rm1.vyr "
            "as it stands\n"
            "rm1.cg: not translated\n"
            "0 of 1 files translated, 2 marked lines left, 0 warnings.\n"
            "Not translated: rm1.cg.\n");
  // Adopted, the output is the base of later merges again; a renamed room
  // takes its hand work along.
  EXPECT_EQ(Batch({"rm1.cg"}, err, "--adopt"), 0) << err;
  fs::rename("vyr/rm4.vyr", "vyr/rm5.vyr");
  Write("vyr/rm5.vyr", Read("vyr/rm5.vyr") + "; room 5 by hand\n");
  fs::rename("rm4.cg", "rm5.cg");
  EXPECT_EQ(Batch({"rm5.cg"}, err, "--adopt"), 0) << err;
  EXPECT_EQ(err,
            "rm5.cg -> vyr/rm5.vyr adopted; 5 lines differ from the translation and count as "
            "changed by hand (1 marked line)\n"
            "1 of 1 files translated, 1 marked line left, 0 warnings.\n");
  Write("rm1.cg", ":a\n:b\n:d\n");
  Write("rm5.cg", ":c\n:e\n");
  EXPECT_EQ(Batch({"rm1.cg", "rm5.cg"}, err), 0) << err;
  EXPECT_TRUE(Holds(Read("vyr/rm1.vyr"), "; by hand\n"));
  EXPECT_TRUE(Holds(Read("vyr/rm1.vyr"), ";============ label :d\n"));
  EXPECT_TRUE(Holds(Read("vyr/rm5.vyr"), "; room 5 by hand\n"));
  EXPECT_TRUE(Holds(Read("vyr/rm5.vyr"), ";============ label :e\n"));
}

}  // namespace
