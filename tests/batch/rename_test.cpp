// zanto --rename: the refusals, each leaving every file as it was; the kept
// copy following the output; nothing left under the old name; and the
// journal of a rename a killed run left, completed by the next run, or
// ending it when a file has taken the new name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/test_util.h"
#include "batch/recordfile.h"
#include "folder_snapshot.h"
#include "run_zanto.h"

namespace fs = std::filesystem;

namespace {

const std::string BANNER = "ZANTO -- QEX to VYR source code translator\n";

std::string Room(const std::string& last) {
  return "#var score 3\nscore = 1;\nscore = 2;\nscore = 3;\nscore = 4;\nscore = " + last + ";\n";
}

class RenameTest : public ScratchDir {
 protected:
  /// rm4.cg translated, a line added to its output by hand, a change of the
  /// source merged (so a generation is kept), then rm4.cg renamed rm5.cg.
  void SetUp() override {
    ScratchDir::SetUp();
    Write("rm4.cg", Room("5"));
    ASSERT_EQ(Zanto({"-ovyr", "rm4.cg"}), 0) << err_;
    std::string text = Read("vyr/rm4.vyr");
    text.insert(text.find("(= _score 3)"), HAND_LINE);
    Write("vyr/rm4.vyr", text);
    handWork_ = text;
    Write("rm4.cg", Room("6"));
    ASSERT_EQ(Zanto({"-ovyr", "rm4.cg"}), 0) << err_;
    ASSERT_TRUE(fs::exists("vyr/.zanto/.zanto/rm4.vyr"));
    fs::rename("rm4.cg", "rm5.cg");
  }

  int Zanto(const std::vector<std::string>& args) {
    std::string out;
    return RunZantoWith(args, out, err_);
  }

  static bool HasAll(const std::string& name) {
    return fs::exists("vyr/" + name) && fs::exists("vyr/.zanto/" + name) &&
           fs::exists("vyr/.zanto/.zanto/" + name);
  }
  static bool HasNone(const std::string& name) {
    return !fs::exists("vyr/" + name) && !fs::exists("vyr/.zanto/" + name) &&
           !fs::exists("vyr/.zanto/.zanto/" + name);
  }

  static constexpr const char* HAND_LINE = "; a hand line: the bridge scores twice here\n";
  std::string err_;
  std::string handWork_;  ///< the output with the hand line, before the merge
};

TEST_F(RenameTest, EachRefusalSaysWhyAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<std::string> RENAME = {"--rename", "-ovyr", "rm4.cg", "rm5.cg"};
  const Case cases[] = {
      {"no record of the old output", [] { fs::remove("vyr/.zanto/rm4.vyr"); }, RENAME,
       "Can't rename rm4.cg: vyr has no record of its output vyr/rm4.vyr"},
      {"a folder that does not exist, which is not made",
       [] {},
       {"--rename", "-oelse/vyr", "rm4.cg", "rm5.cg"},
       "Can't rename rm4.cg: else/vyr has no record of its output else/vyr/rm4.vyr"},
      {"the new source missing",
       [] {},
       {"--rename", "-ovyr", "rm4.cg", "rm6.cg"},
       "Can't rename rm4.cg to rm6.cg: rm6.cg does not exist"},
      {"the new source a folder",
       [] { fs::create_directory("rm6.cg"); },
       {"--rename", "-ovyr", "rm4.cg", "rm6.cg"},
       "Can't rename rm4.cg to rm6.cg: rm6.cg is not a file"},
      {"the new output taken", [] { Write("vyr/rm5.vyr", "; someone's\n"); }, RENAME,
       "Can't rename rm4.cg to rm5.cg: vyr/rm5.vyr already exists"},
      {"the new record taken", [] { Write("vyr/.zanto/rm5.vyr", "a record\n"); }, RENAME,
       "Can't rename rm4.cg to rm5.cg: vyr/.zanto/rm5.vyr already exists"},
      {"the new kept copy taken", [] { Write("vyr/.zanto/.zanto/rm5.vyr", "kept\n"); }, RENAME,
       "Can't rename rm4.cg to rm5.cg: vyr/.zanto/.zanto/rm5.vyr already exists"},
      {"one output for both",
       [] { Write("sub/rm4.cg", Room("5")); },
       {"--rename", "-ovyr", "rm4.cg", "sub/rm4.cg"},
       "Can't rename rm4.cg to sub/rm4.cg: both are translated into vyr/rm4.vyr: translate "
       "sub/rm4.cg as it is"},
      {"a new output of ZANTO's own name",
       [] { Write(".zanto-x", Room("5")); },
       {"--rename", "-ovyr", "rm4.cg", ".zanto-x"},
       "Can't rename rm4.cg to .zanto-x: vyr/.zanto-x: .zanto and names beginning with .zanto- "
       "are zanto's own"},
      {"an old output of ZANTO's own name",
       [] {},
       {"--rename", "-ovyr", ".zanto", "rm5.cg"},
       "Can't rename .zanto to rm5.cg: vyr/.zanto: .zanto and names beginning with .zanto- are "
       "zanto's own"},
      {"a name that names no file",
       [] {},
       {"--rename", "-ovyr", "rm4.cg", "sub/"},
       "Can't rename rm4.cg to sub/: sub/ names no file"},
      {"one name",
       [] {},
       {"--rename", "-ovyr", "rm5.cg"},
       "--rename takes two source names, the old and the new: zanto --rename -ovyr OLD NEW"},
      {"three names",
       [] {},
       {"--rename", "-ovyr", "rm4.cg", "rm5.cg", "rm5.cg"},
       "--rename takes two source names, the old and the new: zanto --rename -ovyr OLD NEW"},
      {"with --adopt",
       [] {},
       {"--rename", "--adopt", "-ovyr", "rm4.cg", "rm5.cg"},
       "--rename goes alone, without --status, --diff, --undo, --adopt or -n"},
      {"with -n",
       [] {},
       {"-n", "--rename", "-ovyr", "rm4.cg", "rm5.cg"},
       "--rename goes alone, without --status, --diff, --undo, --adopt or -n"},
      {"no folder named",
       [] {},
       {"--rename", "rm4.cg", "rm5.cg"},
       "--rename works on the outputs of a folder: name it with -oDIR"},
  };
  fs::copy("vyr", "start", fs::copy_options::recursive);
  for (const Case& c : cases) {
    fs::remove_all("vyr");
    fs::copy("start", "vyr", fs::copy_options::recursive);
    c.setUp();
    const auto before = Snapshot(".");
    EXPECT_EQ(Zanto(c.args), 1) << c.what;
    EXPECT_EQ(err_, BANNER + c.message + "\n") << c.what;
    EXPECT_EQ(Snapshot("."), before) << c.what;
    fs::remove_all("sub");
    fs::remove_all("rm6.cg");
    fs::remove(".zanto-x");
  }
}

// The translation of the new source fails, so the kept generation moved
// with the output is still its last merge: --undo under the new name puts
// back the output as it was before that merge.
TEST_F(RenameTest, TheKeptCopyFollowsTheOutput) {
  Write("rm5.cg", Room("6") + "if (score > 1 {\n}\n");
  EXPECT_EQ(Zanto({"--rename", "-ovyr", "rm4.cg", "rm5.cg"}), 1);
  EXPECT_NE(err_.find(BANNER + "vyr/rm4.vyr is now vyr/rm5.vyr\n"), std::string::npos) << err_;
  EXPECT_NE(err_.find("rm5.cg: not translated\n"), std::string::npos) << err_;
  EXPECT_TRUE(HasAll("rm5.vyr"));
  EXPECT_TRUE(HasNone("rm4.vyr"));
  EXPECT_EQ(Zanto({"--undo", "-ovyr", "rm5.cg"}), 0) << err_;
  EXPECT_TRUE(err_.starts_with(BANNER + "vyr/rm5.vyr put back as it was before the merge of "))
      << err_;
  EXPECT_EQ(Read("vyr/rm5.vyr"), handWork_);
}

// The old source's last run failed before it was renamed: the note of that
// failure goes with the old name, and the status names nothing but the new
// output.
TEST_F(RenameTest, NothingIsLeftUnderTheOldNameNotEvenAFailedRun) {
  Write("rm4.cg", Room("6") + "if (score > 1 {\n}\n");
  ASSERT_EQ(Zanto({"-ovyr", "rm4.cg"}), 1);
  fs::remove("rm4.cg");
  ASSERT_EQ(Zanto({"--rename", "-ovyr", "rm4.cg", "rm5.cg"}), 0) << err_;
  std::string out;
  EXPECT_EQ(RunZantoWith({"--status", "-ovyr"}, out, err_), 0) << err_;
  EXPECT_EQ(out,
            "vyr/rm5.vyr: changed by hand (0 marked lines left)\n"
            "1 of 1 outputs finished (0 marked lines left, 0 unknown words to check, 0 "
            "conflicts, 0 out of date).\n");
}

// A rename killed after some of its moves: the next run, whatever it does,
// first gives the new name to what still has the old one. A file that has
// both names (a link made in place of a rename) loses the old.
TEST_F(RenameTest, TheNextRunCompletesARenameLeftInTheJournal) {
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"the output moved", [] { fs::rename("vyr/rm4.vyr", "vyr/rm5.vyr"); }},
      {"the output and record moved",
       [] {
         fs::rename("vyr/rm4.vyr", "vyr/rm5.vyr");
         fs::rename("vyr/.zanto/rm4.vyr", "vyr/.zanto/rm5.vyr");
       }},
      {"the record linked under both names",
       [] { fs::create_hard_link("vyr/.zanto/rm4.vyr", "vyr/.zanto/rm5.vyr"); }},
  };
  fs::copy("vyr", "start", fs::copy_options::recursive);
  for (const Case& c : cases) {
    fs::remove_all("vyr");
    fs::copy("start", "vyr", fs::copy_options::recursive);
    Write("vyr/.zanto/.zanto-journal", EncodeMoveJournal({"rm4.vyr", "rm5.vyr"}));
    c.leave();
    EXPECT_EQ(Zanto({"--status", "-ovyr"}), 0) << c.what;  // reads, never completes
    EXPECT_EQ(Zanto({"-ovyr", "rm5.cg"}), 0) << c.what;
    EXPECT_EQ(err_, BANNER +
                        "vyr/rm4.vyr is now vyr/rm5.vyr, completing the rename a run left "
                        "unfinished\n"
                        "rm5.cg -> vyr/rm5.vyr merged with the changes made by hand (0 marked "
                        "lines)\n"
                        "1 of 1 files translated, 0 marked lines left, 0 warnings.\n")
        << c.what;
    EXPECT_TRUE(HasAll("rm5.vyr")) << c.what;
    EXPECT_TRUE(HasNone("rm4.vyr")) << c.what;
    EXPECT_FALSE(fs::exists("vyr/.zanto/.zanto-journal")) << c.what;
    std::string text = Read("vyr/rm5.vyr");
    EXPECT_NE(text.find(HAND_LINE), std::string::npos) << c.what;
    EXPECT_NE(text.find("(instance rm5 of Room"), std::string::npos) << c.what;
  }
}

TEST_F(RenameTest, ARenameLeftInTheJournalWhoseNewNameIsTakenEndsTheRun) {
  Write("vyr/.zanto/.zanto-journal", EncodeMoveJournal({"rm4.vyr", "rm5.vyr"}));
  Write("vyr/rm5.vyr", "; made by hand since\n");
  const auto before = Snapshot(".");
  EXPECT_EQ(Zanto({"-ovyr", "rm5.cg"}), 1);
  EXPECT_EQ(err_, BANNER +
                      "Can't complete the rename of vyr/rm4.vyr to vyr/rm5.vyr that a run left "
                      "in vyr/.zanto/.zanto-journal: vyr/rm5.vyr already exists; move one of "
                      "them aside and run again\n");
  EXPECT_EQ(Snapshot("."), before);
}

}  // namespace
