// What a damaged record folder asks of the porter, and what the copies of an
// output let others read: every message about damage names the file and
// says what to do, --adopt repairs what it is advised for, and the records,
// kept copies and journal of an output are no more readable than it is.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../support/test_util.h"
#include "batch/recordfile.h"
#include "driver/zanto.h"
#include "merge_time.h"

namespace fs = std::filesystem;

namespace {

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The mask drops the file type bits of st_mode and leaves the permission, set-id and sticky bits,
// so a regular file of mode 0640 compares equal to plain 0640.
mode_t ModeOf(const fs::path& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The helpers use relative paths and so count on the scratch folder being the current one.
class DamageTest : public ScratchDir {
 protected:
  /// Runs zanto with the arguments; err gets the messages after the banner.
  static int Zanto(const std::vector<std::string>& args, std::string& err) {
    std::vector<std::string> all{"zanto"};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, errStream;
    int status = ::Run(all, out, errStream);
    // The banner is one line, so the messages start after the first newline. With no newline at
    // all, npos + 1 wraps to 0 and the whole text is kept.
    err = errStream.str().substr(errStream.str().find('\n') + 1);
    return status;
  }
  /// rm1 translated, changed by hand, and its source changed elsewhere: the
  /// next run merges.
  static void HandWorkToMerge() {
    Write("rm1.cg", ":a\n:b\n");
    std::string err;
    ASSERT_EQ(Zanto({"-ovyr", "rm1.cg"}, err), 0) << err;
    // The added line makes the output differ from its record, which is how the next run knows of
    // hand work. The source must change too, or that run would keep the output and merge nothing.
    Write("vyr/rm1.vyr", Read("vyr/rm1.vyr") + "; the keeper's password\n");
    Write("rm1.cg", ":a\n:c\n");
  }
};

TEST_F(DamageTest, CopiesOfAnOutputAreNoMoreReadableThanIt) {
  for (mode_t mode : {0600, 0640, 0604, 0755}) {
    // Each pass needs a fresh first translation, without the record and kept copy of the mode
    // before.
    fs::remove_all("vyr");
    HandWorkToMerge();
    ASSERT_EQ(chmod("vyr/rm1.vyr", mode), 0);
    std::string err;
    ASSERT_EQ(Zanto({"-ovyr", "rm1.cg"}, err), 0) << err;
    // Only a merge keeps the earlier text, so without one the second path below would not exist.
    ASSERT_TRUE(Holds(err, "merged with the changes made by hand")) << err;
    EXPECT_EQ(ModeOf("vyr/rm1.vyr"), mode) << "the output keeps its mode";
    // The first path is the record, the second the output's text from before the merge. Both take
    // the output's read and write bits but no execute bits: 0755 gives 0644, while 0604 stays
    // 0604.
    for (const char* copy : {"vyr/.zanto/rm1.vyr", "vyr/.zanto/.zanto/rm1.vyr"})
      EXPECT_EQ(ModeOf(copy), mode & 0666) << copy << " of an output of mode " << std::oct << mode;
  }
}

TEST_F(DamageTest, ARecordThatIsAFolderIsAdoptedOver) {
  // Both cases count, because rmdir removes an empty folder but refuses one that holds something.
  for (bool empty : {true, false}) {
    fs::remove_all("vyr");
    HandWorkToMerge();
    // The record file has to go first, since no folder can be made under a name that a file holds.
    fs::remove("vyr/.zanto/rm1.vyr");
    fs::create_directories(empty ? "vyr/.zanto/rm1.vyr" : "vyr/.zanto/rm1.vyr/inside");
    std::string err;
    EXPECT_EQ(Zanto({"-ovyr", "rm1.cg"}, err), 1);
    EXPECT_TRUE(Holds(err,
                      "Can't write vyr/rm1.vyr: its record vyr/.zanto/rm1.vyr is damaged; "
                      "zanto --adopt keeps vyr/rm1.vyr as it stands\n"))
        << err;
    EXPECT_EQ(Zanto({"--adopt", "-ovyr", "rm1.cg"}, err), 0) << err;
    EXPECT_TRUE(Holds(err, "rm1.cg -> vyr/rm1.vyr adopted")) << err;
    EXPECT_EQ(DecodeRecord(Read("vyr/.zanto/rm1.vyr")).error, "");
    // Adopting wrote a readable record for the current source, so this run finds no new
    // translation to merge and leaves the hand work alone.
    EXPECT_EQ(Zanto({"-ovyr", "rm1.cg"}, err), 0) << err;
    EXPECT_TRUE(Holds(err, "rm1.cg -> vyr/rm1.vyr kept as changed by hand")) << err;
    EXPECT_TRUE(Holds(Read("vyr/rm1.vyr"), "; the keeper's password\n"));
  }
}

TEST_F(DamageTest, AKeptFolderThatIsNoFolderIsNamedAndStopsNoOtherWrite) {
  HandWorkToMerge();
  Write("rm2.cg", ":x\n");
  // A plain file now stands where the merge of rm1 must keep the earlier text. rm2 has no output
  // yet, so it needs no kept copy and is still written.
  Write("vyr/.zanto/.zanto", "not a folder\n");
  const std::string hand = Read("vyr/rm1.vyr");
  std::string err;
  EXPECT_EQ(Zanto({"-ovyr", "rm1.cg", "rm2.cg"}, err), 1);
  EXPECT_TRUE(Holds(err,
                    "Can't write the translation to vyr/rm1.vyr: can't keep its text before "
                    "the merge in vyr/.zanto/.zanto: it is not a folder; remove it and run "
                    "again\n"))
      << err;
  EXPECT_TRUE(Holds(err, "rm2.cg -> vyr/rm2.vyr (1 marked line)")) << err;
  EXPECT_EQ(Read("vyr/rm1.vyr"), hand);
  // A journal left here would make the next run take up an update that never happened.
  EXPECT_FALSE(fs::exists("vyr/.zanto/.zanto-journal"));
  fs::remove("vyr/.zanto/.zanto");
  EXPECT_EQ(Zanto({"-ovyr", "rm1.cg"}, err), 0) << err;
  EXPECT_TRUE(Holds(err, "merged with the changes made by hand")) << err;
}

TEST_F(DamageTest, AStrayFileAmongTheKeptCopiesSaysHowToGoOn) {
  HandWorkToMerge();
  std::string err;
  ASSERT_EQ(Zanto({"-ovyr", "rm1.cg"}, err), 0) << err;
  // Read before the undo, which uses up the kept copy: the last run below finds none.
  uint64_t run = KeptRun("vyr", "rm1.vyr");
  Write("vyr/.zanto/.zanto/notes.txt", "a stray file\n");
  // The stray file makes the status 1, yet the same run still puts rm1 back.
  EXPECT_EQ(Zanto({"--undo", "-ovyr"}, err), 1);
  EXPECT_TRUE(Holds(err,
                    "Can't put back vyr/notes.txt: its kept copy "
                    "vyr/.zanto/.zanto/notes.txt is damaged (it fails its checks); remove "
                    "it, and vyr/notes.txt stays as it is\n"))
      << err;
  EXPECT_TRUE(
      Holds(err, "vyr/rm1.vyr put back as it was before the merge of " + LocalMinute(run) + "\n"))
      << err;
  fs::remove("vyr/.zanto/.zanto/notes.txt");
  EXPECT_EQ(Zanto({"--undo", "-ovyr"}, err), 0) << err;
  EXPECT_EQ(err, "Nothing to put back: no merge is kept in vyr\n");
}

}  // namespace
