// The port follows its sources: a run brings every record up to date with
// its source's path (sources moved are followed), the status tells the
// outputs whose source or includes changed since the last run and the
// sources whose last run failed, until a run translates them, and a batch
// with no file named translates again what its records name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/test_util.h"
#include "batch/recordfile.h"
#include "earlier_record.h"
#include "folder_snapshot.h"
#include "run_zanto.h"

namespace fs = std::filesystem;

namespace {

// The tests add to this text or write it anew. A room's translation depends on it only through the
// variable score, so a further #var changes the file's bytes but not the rooms' outputs.
constexpr const char* DEFS = "#var score 3\n";
constexpr const char* ROOM = "#include defs.h\nscore = 1;\n";

// Each test drives the whole program through RunZantoWith in a scratch folder, with sources beside
// the output folder vyr, and judges the records mainly by what a later --status prints. State
// passes between the runs of a test only through the files on disk, so the order of writes and
// runs within a test matters.
class FollowingTest : public ScratchDir {
 protected:
  // rm1 and rm2 have the same text and both include defs.h, while rm3 declares score itself. A
  // change to defs.h must therefore touch the first two and leave rm3 up to date.
  void SetUp() override {
    ScratchDir::SetUp();
    Write("defs.h", DEFS);
    Write("rm1.cg", ROOM);
    Write("rm2.cg", ROOM);
    Write("rm3.cg", "#var score 3\nscore = 2;\n");  // reads no definition file
  }
  // Standard output is dropped. Tests compare err whole after several runs, so it must hold the
  // text of the last run alone.
  int Run(const std::vector<std::string>& args, std::string& err) {
    std::string out;
    return RunZantoWith(args, out, err);
  }
  // The expected value is the exit status: 0 even when outputs are out of date or their sources
  // are gone, 1 when a source's last run failed. A mismatch does not stop the test, so the text is
  // still returned for the caller to compare.
  std::string Status(int expected) {
    std::string out, err;
    EXPECT_EQ(RunZantoWith({"--status", "-ovyr"}, out, err), expected) << err;
    return out;
  }
};

TEST_F(FollowingTest, SourcesMovedIntoAFolderOfTheirOwnAreFollowed) {
  std::string err;
  ASSERT_EQ(Run({"-ovyr", "rm1.cg", "rm3.cg"}, err), 0) << err;
  fs::create_directory("src");
  // defs.h moves along with the rooms, because rm1 includes it by its bare name.
  for (const char* file : {"defs.h", "rm1.cg", "rm3.cg"}) fs::rename(file, fs::path("src") / file);
  // A source that is gone keeps its output from counting as finished, yet is not counted as out of
  // date: hence 0 of 2 finished beside 0 out of date.
  EXPECT_EQ(Status(0),
            "vyr/rm1.vyr: as translated; its source rm1.cg is gone (0 marked lines left)\n"
            "vyr/rm3.vyr: as translated; its source rm3.cg is gone (0 marked lines left)\n"
            "0 of 2 outputs finished (0 marked lines left, 0 unknown words to check, "
            "0 conflicts, 0 out of date).\n");
  // Run from the sources' folder, the outputs unchanged: the records follow.
  fs::current_path("src");
  ASSERT_EQ(Run({"-o../vyr", "rm1.cg", "rm3.cg"}, err), 0) << err;
  // Status names the folder as plain vyr, which is found only from the scratch folder itself.
  fs::current_path("..");
  EXPECT_EQ(Status(0),
            "vyr/rm1.vyr: as translated (0 marked lines left)\n"
            "vyr/rm3.vyr: as translated (0 marked lines left)\n"
            "2 of 2 outputs finished (0 marked lines left, 0 unknown words to check, "
            "0 conflicts, 0 out of date).\n");
}

TEST_F(FollowingTest, AnIncludeChangedPutsEveryOutputThatReadItOutOfDate) {
  std::string err;
  ASSERT_EQ(Run({"-ovyr", "rm1.cg", "rm2.cg", "rm3.cg"}, err), 0) << err;
  // No room uses moves, so only the bytes of the include differ. This shows that an output goes
  // out of date by what it read, not by whether its translation would change.
  Write("defs.h", std::string(DEFS) + "#var moves 4\n");
  // The hand edit shows that both states are told on one line, the edit first.
  Write("vyr/rm2.vyr", Read("vyr/rm2.vyr") + "; by hand\n");
  EXPECT_EQ(Status(0),
            "vyr/rm1.vyr: as translated; out of date: defs.h changed since the last run "
            "(0 marked lines left)\n"
            "vyr/rm2.vyr: changed by hand; out of date: defs.h changed since the last run "
            "(0 marked lines left)\n"
            "vyr/rm3.vyr: as translated (0 marked lines left)\n"
            "1 of 3 outputs finished (0 marked lines left, 0 unknown words to check, "
            "0 conflicts, 2 out of date).\n");
  // The translations do not change, yet the run brings the records up to date.
  ASSERT_EQ(Run({"-ovyr", "rm1.cg", "rm2.cg"}, err), 0) << err;
  // A change by hand does not keep an output from being finished; being out of date did. So the
  // count goes from 1 of 3 to 3 of 3.
  EXPECT_EQ(Status(0),
            "vyr/rm1.vyr: as translated (0 marked lines left)\n"
            "vyr/rm2.vyr: changed by hand (0 marked lines left)\n"
            "vyr/rm3.vyr: as translated (0 marked lines left)\n"
            "3 of 3 outputs finished (0 marked lines left, 0 unknown words to check, "
            "0 conflicts, 0 out of date).\n");
  Write("rm3.cg", "#var score 3\nscore = 3;\n");
  EXPECT_NE(Status(0).find("vyr/rm3.vyr: as translated; out of date: rm3.cg changed since the "
                           "last run (0 marked lines left)\n"),
            std::string::npos);
}

TEST_F(FollowingTest, AFailedRunIsToldUntilARunTranslatesItsSource) {
  Write("rm2.cg", "#include defs.h\nif (score == 1 {\n");
  std::string err;
  // rm1 is translated in the same run although rm2 fails; the exit status of 1 tells of the
  // failure.
  ASSERT_EQ(Run({"-ovyr", "rm1.cg", "rm2.cg"}, err), 1);
  ASSERT_NE(err.find("rm2.cg:2: Expected closing parenthesis.\n"), std::string::npos) << err;
  // A failed first run: the source has no output, and is listed all the same.
  EXPECT_EQ(Status(1),
            "vyr/rm1.vyr: as translated (0 marked lines left)\n"
            "vyr/rm2.vyr: not written; the last run failed: rm2.cg:2: Expected closing "
            "parenthesis. (0 marked lines left)\n"
            "1 of 2 outputs finished (0 marked lines left, 0 unknown words to check, "
            "0 conflicts, 0 out of date).\n");
  Write("rm2.cg", ROOM);
  ASSERT_EQ(Run({"-ovyr", "rm2.cg"}, err), 0) << err;
  EXPECT_EQ(Status(0).find("failed"), std::string::npos);
  // A later run that fails: the output as it stands, and the failure beside it.
  Write("rm1.cg", "#include defs.h\nif (score == 2 {\n");
  ASSERT_EQ(Run({"-ovyr", "rm1.cg"}, err), 1);
  // The failed run left the record of the last good one in place, so rm1 is both out of date
  // against its changed source and marked as failed.
  std::string status = Status(1);
  EXPECT_TRUE(
      status.starts_with("vyr/rm1.vyr: as translated; out of date: rm1.cg changed since "
                         "the last run; the last run failed: rm1.cg:"))
      << status;
  Write("rm1.cg", ROOM);
  ASSERT_EQ(Run({"-ovyr", "rm1.cg"}, err), 0) << err;
  EXPECT_EQ(Status(0),
            "vyr/rm1.vyr: as translated (0 marked lines left)\n"
            "vyr/rm2.vyr: as translated (0 marked lines left)\n"
            "2 of 2 outputs finished (0 marked lines left, 0 unknown words to check, "
            "0 conflicts, 0 out of date).\n");
}

TEST_F(FollowingTest, ARecordOfAnEarlierFormTakesTheNewFormAtTheNextRun) {
  std::string err;
  ASSERT_EQ(Run({"-ovyr", "rm1.cg", "rm3.cg"}, err), 0) << err;
  // Both outputs are read before the records are replaced, as rm1's earlier record is built from
  // the output's own text.
  const std::string rm1 = Read("vyr/rm1.vyr"), rm3 = Read("vyr/rm3.vyr");
  // rm1's record of earlier versions holds the translation; rm3's an older
  // text, which --adopt leaves as the base of the next merge.
  Write("vyr/.zanto/rm1.vyr", EarlierRecord(rm1, "../rm1.cg"));
  Write("vyr/.zanto/rm3.vyr", EarlierRecord(";;; rm3 before\n", "../rm3.cg"));
  ASSERT_EQ(Run({"--adopt", "-ovyr", "rm1.cg", "rm3.cg"}, err), 0) << err;
  // The element type, a pair of const char* and std::string, is deduced from the first entry
  // alone; the second entry's bare braces take that type.
  for (const auto& [name, text] : {std::pair{"rm1.vyr", rm1}, {"rm3.vyr", ";;; rm3 before\n"}}) {
    std::string bytes = Read(std::string("vyr/.zanto/") + name);
    DecodedRecord record = DecodeRecord(bytes);
    EXPECT_EQ(record.error, "") << name;
    EXPECT_FALSE(record.earlierForm) << name;
    // For rm3 this is the older text, not the translation just made: the new form must not move
    // the merge base.
    EXPECT_EQ(record.record.text, text) << name;
    // The source is held relative to the output folder: "rm1.vyr" gives "rm1", and so "../rm1.cg".
    EXPECT_EQ(record.record.source, "../" + std::string(name).substr(0, 3) + ".cg") << name;
  }
}

TEST_F(FollowingTest, ABatchWithNoFileNamedTranslatesAgainWhatItsRecordsName) {
  std::string err;
  EXPECT_EQ(Run({"-ovyr"}, err), 1);
  EXPECT_EQ(err,
            "ZANTO -- QEX to VYR source code translator\n"
            "Nothing to translate: vyr has no records; name the source files\n");
  // The files are named out of order on purpose for the check below: the later run lists them as
  // defs.h, rm1, rm3, by name and not in the order given here.
  ASSERT_EQ(Run({"-ovyr", "rm3.cg", "rm2.cg", "defs.h", "rm1.cg"}, err), 0) << err;
  fs::remove("rm2.cg");
  Write("rm3.cg", "#var score 3\nscore = 5;\n");
  // The missing rm2.cg is reported and left out of the total, so the run ends with 0 and counts 3
  // of 3.
  EXPECT_EQ(Run({"-ovyr"}, err), 0);
  EXPECT_EQ(err,
            "ZANTO -- QEX to VYR source code translator\n"
            "vyr/rm2.vyr: its source rm2.cg is gone\n"
            "defs.h -> vyr/defs.h unchanged (0 marked lines)\n"
            "rm1.cg -> vyr/rm1.vyr unchanged (0 marked lines)\n"
            "rm3.cg -> vyr/rm3.vyr (0 marked lines)\n"
            "3 of 3 files translated, 0 marked lines left, 0 warnings.\n");
  EXPECT_NE(Read("vyr/rm3.vyr").find("(= _score 5)"), std::string::npos);
}

TEST_F(FollowingTest, APreviewOfANameWithBlanksAppliesWithPatch) {
  if (!HavePatch()) GTEST_SKIP() << "no patch here";
  Write("my defs.h", DEFS);
  std::string out, err;
  ASSERT_EQ(RunZantoWith({"-n", "-ovyr", "my defs.h"}, out, err), 0) << err;
  // The tab after each name marks its end, so that patch does not cut "my defs.h" at the blank.
  EXPECT_TRUE(out.starts_with("--- vyr/my defs.h\t\n+++ vyr/my defs.h (after the run)\t\n")) << out;
  Write("d.diff", out);
  fs::create_directory("vyr");
  // With -p0 the names keep their vyr/ prefix, so patch makes the file inside the folder created
  // above.
  ASSERT_EQ(std::system("patch -s -p0 < d.diff"), 0);
  const std::string patched = Read("vyr/my defs.h");
  // The patched file goes first, so that the real run starts without an output, as the preview
  // did, and its result can be compared with the patched text.
  fs::remove_all("vyr");
  ASSERT_EQ(RunZantoWith({"-ovyr", "my defs.h"}, out, err), 0) << err;
  EXPECT_EQ(patched, Read("vyr/my defs.h"));
}

}  // namespace
