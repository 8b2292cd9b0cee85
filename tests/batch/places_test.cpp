// Every line of work left points at its QEX source: the status names the
// source line of each marked line still as translated, in rooms and in
// definition files, wherever hand lines moved it; a merge brings the places
// of the new translation; a marker written or changed by hand has none; and
// words copied untranslated are listed and counted until the porter changes
// their line. Records keep all this inside their compressed data, where a
// search and replace over the whole folder does not reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/test_util.h"
#include "run_zanto.h"

namespace fs = std::filesystem;

namespace {

/// The definition file: one marked line, from its line 2.
constexpr const char* DEFS = "#var score 3\n:start\nscore = 1;\n";
/// A room with two marked lines (lines 3 and 5) and unknown words (line 7).
constexpr const char* ROOM =
    "#include defs.h\n"
    "score = 2;\n"
    ":top\n"
    "if (score == 2) {\n"
    "    goto top;\n"
    "}\n"
    "flicker.lantern(3);\n";

class PlacesTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    Write("defs.h", DEFS);
    Write("rm1.cg", ROOM);
  }
  /// Runs the batch over both files; it must translate them.
  void Batch() {
    std::string out, err;
    ASSERT_EQ(RunZantoWith({"-ovyr", "rm1.cg", "defs.h"}, out, err), 0) << err;
  }
  std::string Status(int expectedStatus = 0) {
    std::string out, err;
    EXPECT_EQ(RunZantoWith({"--status", "-ovyr"}, out, err), expectedStatus) << err;
    return out;
  }
  /// Replaces the first line of the output that is `line` with `with`.
  void Replace(const std::string& output, const std::string& line, const std::string& with) {
    std::string text = Read(output);
    size_t at = text.find(line + "\n");
    ASSERT_NE(at, std::string::npos) << line;
    Write(output, text.replace(at, line.size(), with));
  }
};

TEST_F(PlacesTest, MarkedLinesOfRoomsAndDefinitionFilesNameTheirSourceLines) {
  Batch();
  EXPECT_EQ(Status(),
            "vyr/defs.h: as translated (1 marked line left)\n"
            "vyr/defs.h:11: ;============ label :start (from defs.h:2)\n"
            "vyr/rm1.vyr: as translated (2 marked lines left, 1 unknown word to check)\n"
            "vyr/rm1.vyr:17: ;============ label :top (from rm1.cg:3)\n"
            "vyr/rm1.vyr:21: ;============ goto top (from rm1.cg:5)\n"
            "vyr/rm1.vyr:23: flicker.lantern(3)) (unknown words from rm1.cg:7)\n"
            "0 of 2 outputs finished (3 marked lines left, 1 unknown word to check, "
            "0 conflicts, 0 out of date).\n");
}

TEST_F(PlacesTest, HandLinesMoveAMarkedLineAndItKeepsItsPlace) {
  Batch();
  // Two lines added at the top, a marker written by hand, a marked line
  // changed by hand, and the unknown words checked and kept with a comment.
  Write("vyr/rm1.vyr", "; porting notes\n; by hand\n" + Read("vyr/rm1.vyr"));
  Replace("vyr/rm1.vyr", "(= _score 2)", "(= _score 2)\n;============ check the score");
  Replace("vyr/rm1.vyr", ";============ goto top", ";============ goto top ; a loop?");
  Replace("vyr/rm1.vyr", "flicker.lantern(3))", "flicker.lantern(3)) ; checked");
  EXPECT_EQ(Status(),
            "vyr/defs.h: as translated (1 marked line left)\n"
            "vyr/defs.h:11: ;============ label :start (from defs.h:2)\n"
            "vyr/rm1.vyr: changed by hand (3 marked lines left)\n"
            "vyr/rm1.vyr:19: ;============ check the score\n"
            "vyr/rm1.vyr:20: ;============ label :top (from rm1.cg:3)\n"
            "vyr/rm1.vyr:24: ;============ goto top ; a loop?\n"
            "0 of 2 outputs finished (4 marked lines left, 0 unknown words to check, "
            "0 conflicts, 0 out of date).\n");
}

TEST_F(PlacesTest, AMergeBringsThePlacesOfTheNewTranslation) {
  Batch();
  Write("vyr/rm1.vyr", "; by hand\n" + Read("vyr/rm1.vyr"));
  // Two lines inserted above the label: the marked lines come from lines 5 and 7.
  Write("rm1.cg",
        std::string(ROOM).replace(std::string(ROOM).find(":top"), 0, "score = 3;\nscore = 4;\n"));
  std::string out, err;
  ASSERT_EQ(RunZantoWith({"-ovyr", "rm1.cg"}, out, err), 0) << err;
  ASSERT_NE(err.find("merged with the changes made by hand"), std::string::npos) << err;
  EXPECT_EQ(Status(),
            "vyr/defs.h: as translated (1 marked line left)\n"
            "vyr/defs.h:11: ;============ label :start (from defs.h:2)\n"
            "vyr/rm1.vyr: changed by hand (2 marked lines left, 1 unknown word to check)\n"
            "vyr/rm1.vyr:20: ;============ label :top (from rm1.cg:5)\n"
            "vyr/rm1.vyr:24: ;============ goto top (from rm1.cg:7)\n"
            "vyr/rm1.vyr:26: flicker.lantern(3)) (unknown words from rm1.cg:9)\n"
            "0 of 2 outputs finished (3 marked lines left, 1 unknown word to check, "
            "0 conflicts, 0 out of date).\n");
}

TEST_F(PlacesTest, UnknownWordsCountUntilTheirLineIsChangedByHand) {
  Write("rm1.cg", "#include defs.h\nscore = 2;\nflicker.lantern(3);\n");
  std::string out, err;
  ASSERT_EQ(RunZantoWith({"-ovyr", "rm1.cg"}, out, err), 0) << err;
  EXPECT_EQ(Status(),
            "vyr/rm1.vyr: as translated (0 marked lines left, 1 unknown word to check)\n"
            "vyr/rm1.vyr:17: flicker.lantern(3)) (unknown words from rm1.cg:3)\n"
            "0 of 1 outputs finished (0 marked lines left, 1 unknown word to check, "
            "0 conflicts, 0 out of date).\n");
  Replace("vyr/rm1.vyr", "flicker.lantern(3))", "(Flicker lantern 3))");
  EXPECT_EQ(Status(),
            "vyr/rm1.vyr: changed by hand (0 marked lines left)\n"
            "1 of 1 outputs finished (0 marked lines left, 0 unknown words to check, "
            "0 conflicts, 0 out of date).\n");
}

TEST_F(PlacesTest, ReplacingNamesOverTheWholeFolderDamagesNoRecord) {
  Batch();
  Replace("vyr/rm1.vyr", "(= _score 2)", "(= _score 2) ; kept by hand");
  // The include and the room renamed, and both names replaced in every file
  // of the folder, the record folder included, as a search and replace does.
  fs::rename("defs.h", "game.sh");
  Write("rm1.cg", "#include game.sh\n" + std::string(ROOM).substr(16));
  for (const auto& entry : fs::recursive_directory_iterator("vyr")) {
    if (!entry.is_regular_file()) continue;
    std::string text = Read(entry.path());
    for (auto [from, to] : {std::pair{"defs.h", "game.sh"}, std::pair{"rm1.cg", "rm9.cg"}})
      for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, 6, to);
    Write(entry.path(), text);
  }
  std::string out, err;
  ASSERT_EQ(RunZantoWith({"-ovyr", "rm1.cg"}, out, err), 0) << err;
  EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
  EXPECT_NE(Read("vyr/rm1.vyr").find("(= _score 2) ; kept by hand\n"), std::string::npos);
  EXPECT_NE(Read("vyr/rm1.vyr").find("(include game.sh)\n"), std::string::npos);
  EXPECT_EQ(Status().find("damaged"), std::string::npos);
}

}  // namespace
