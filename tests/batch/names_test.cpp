// Names in the batch's folder. The names ZANTO keeps for its own files in the
// record folder (.zanto and those beginning with .zanto-) are no output's:
// every mode refuses such an output by name before translating or writing
// anything, and goes on. A name read from the disk is shown quoted when it
// holds control characters, so that a report line stays one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../support/test_util.h"
#include "batch/kept.h"
#include "batch/ownnames.h"
#include "batch/posixdisk.h"
#include "batch/records.h"
#include "batch/tempfiles.h"
#include "driver/zanto.h"
#include "run_zanto.h"

namespace fs = std::filesystem;

namespace {

// Tests compare the whole error stream with text that starts with this banner, so one extra or
// missing line in a run fails them.
const std::string kBanner = "ZANTO -- QEX to VYR source code translator\n";
const std::string kDefinitions = "#var score 3\n";

class NamesTest : public ScratchDir {
 protected:
  // The tests pass the same two strings to one run after another and compare them whole, so each
  // run has to replace what they held, not append to it.
  static int Zanto(const std::vector<std::string>& args, std::string& out, std::string& err) {
    return RunZantoWith(args, out, err);
  }
  /// The names in a folder, sorted.
  static std::vector<std::string> Listing(const fs::path& folder) {
    // A directory iterator gives names in no set order and leaves out "." and "..", hence the sort
    // before lists are compared. A missing folder makes it throw.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(OwnNameTest, EveryNameZantoGivesItsOwnFilesIsOneAndNoOtherIs) {
  // The bare prefix ".zanto-" counts with nothing after it, while ".zantox" does not: a name is
  // ZANTO's own when it is exactly .zanto or begins with .zanto-, dash included.
  for (const std::string& name : {std::string(JOURNAL_NAME), TempName(), std::string(KEPT_FOLDER),
                                  std::string(".zanto-damaged-Ab12Cd"), std::string(".zanto-")})
    EXPECT_TRUE(IsOwnName(name)) << name;
  for (const char* name : {".zantox", ".zant", "zanto-journal", "x.zanto-", "rm1.vyr", ""})
    EXPECT_FALSE(IsOwnName(name)) << name;
}

TEST_F(NamesTest, AnOutputNamedAsZantosOwnFileIsRefusedInEveryMode) {
  const std::vector<std::string> own = {".zanto-journal", ".zanto-tmp-abcdef", ".zanto"};
  // Each one is a real source with valid contents, so only its name can be the cause of the
  // refusal.
  for (const std::string& name : own) Write(name, kDefinitions);
  Write("rm1.cg", kDefinitions + "score = 1;\n");
  std::string expected = kBanner;
  for (const std::string& name : own)
    expected += "Can't write vyr/" + name +
                ": .zanto and names beginning with .zanto- are zanto's own\n" + name +
                ": not translated\n";
  // The refused names come first on the command line, so this translation shows that the batch
  // went on past them. They still count in the total: 1 of 4.
  expected +=
      "rm1.cg -> vyr/rm1.vyr (0 marked lines)\n"
      "1 of 4 files translated, 0 marked lines left, 0 warnings.\n"
      "Not translated: .zanto-journal, .zanto-tmp-abcdef, .zanto.\n";
  const std::vector<std::string> modes[] = {{}, {"-n"}, {"--adopt"}};
  for (std::vector<std::string> args : modes) {
    // Without this, a mode would meet the output and records that the mode before it left.
    fs::remove_all("vyr");
    args.push_back("-ovyr");
    args.insert(args.end(), own.begin(), own.end());
    args.push_back("rm1.cg");
    std::string out, err;
    EXPECT_EQ(Zanto(args, out, err), 1);
    EXPECT_EQ(err, expected) << args[0];
    // With the folder removed above, Listing would throw here.
    if (args[0] == "-n") continue;  // it writes nothing at all
    EXPECT_EQ(Listing("vyr"), (std::vector<std::string>{".zanto", "rm1.vyr"})) << args[0];
    // The record carries its output's name, and neither a journal nor a temporary remains beside
    // it.
    EXPECT_EQ(Listing("vyr/.zanto"), std::vector<std::string>{"rm1.vyr"}) << args[0];
  }
}

TEST_F(NamesTest, StatusDiffAndUndoRefuseAnOutputNamedAsZantosOwnFileAndGoOn) {
  Write(".zanto-journal", kDefinitions);
  Write("rm1.cg", kDefinitions + "score = 1;\n");
  std::string out, err;
  ASSERT_EQ(Zanto({"-ovyr", "rm1.cg"}, out, err), 0) << err;
  const std::string reason = ": .zanto and names beginning with .zanto- are zanto's own\n";
  EXPECT_EQ(Zanto({"--status", "-ovyr", ".zanto-journal", "rm1.cg"}, out, err), 1);
  EXPECT_EQ(err, kBanner + "Can't read vyr/.zanto-journal" + reason);
  // Unlike in a translation, the refused name is left out of the total here: 1 of 1, though two
  // were asked for.
  EXPECT_EQ(out,
            "vyr/rm1.vyr: as translated (0 marked lines left)\n"
            "1 of 1 outputs finished (0 marked lines left, 0 unknown words to check, 0 conflicts, "
            "0 out of date).\n");
  EXPECT_EQ(Zanto({"--undo", "-ovyr", ".zanto-journal", "rm1.cg"}, out, err), 1);
  EXPECT_EQ(err, kBanner + "Can't put back vyr/.zanto-journal" + reason);
  // The diff needs a change to show for rm1.vyr, which is still as translated up to here.
  Write("vyr/rm1.vyr", Read("vyr/rm1.vyr") + "; by hand\n");
  EXPECT_EQ(Zanto({"--diff", "-ovyr", ".zanto-journal", "rm1.cg"}, out, err), 1);
  EXPECT_EQ(err, kBanner + "Can't read vyr/.zanto-journal" + reason);
  EXPECT_NE(out.find("+; by hand\n"), std::string::npos) << out;
}

TEST_F(NamesTest, AFileNameWithControlCharactersIsShownQuotedInTheBatchsLines) {
  // The name holds an escape character and a line feed. Reports show them as \033 and \n inside
  // quotes, and the .h ending stays in the output's name, where .cg becomes .vyr.
  const std::string name = "a\x1b[31m\nb.h";
  Write(name, kDefinitions);
  std::string out, err;
  EXPECT_EQ(Zanto({"-ovyr", name}, out, err), 0);
  EXPECT_EQ(err, kBanner +
                     "\"a\\033[31m\\nb.h\" -> \"vyr/a\\033[31m\\nb.h\" (0 marked lines)\n"
                     "1 of 1 files translated, 0 marked lines left, 0 warnings.\n");
  // Only the display is quoted: the output and its record have the raw name on disk.
  EXPECT_TRUE(fs::exists("vyr/" + name));
  EXPECT_TRUE(fs::exists("vyr/.zanto/" + name));
  // The diff's labels too: a line feed in one would end the label there.
  Write("vyr/" + name, Read("vyr/" + name) + "; by hand\n");
  EXPECT_EQ(Zanto({"--diff", "-ovyr", name}, out, err), 0);
  EXPECT_TRUE(
      out.starts_with("--- \"vyr/a\\033[31m\\nb.h\" (as translated)\t\n"
                      "+++ \"vyr/a\\033[31m\\nb.h\"\t\n@@ "))
      << out;
}

}  // namespace
