// The status report reads a folder as the next run would find it: an update
// that a killed run left in the journal counts as made, and a stray conflict
// marker in an output saved with CR LF line ends still counts as a conflict.
// It changes nothing, not even the journal it reads, waits while a run writes
// into the folder, and a name it shows from a record forges no line.
#include "batch/status.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "../support/test_util.h"
#include "batch/batch.h"
#include "batch/dryrundisk.h"
#include "batch/recordfile.h"
#include "driver/zanto.h"
#include "forwarding_disk.h"
#include "run_zanto.h"
#include "statements/translate.h"

namespace fs = std::filesystem;

namespace {

class StatusTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    fs::create_directories("vyr/.zanto");
  }
  int Status(std::string& out) {
    std::ostringstream outStream, err;
    int status = ::Run({"zanto", "--status", "-ovyr"}, outStream, err);
    out = outStream.str();
    return status;
  }
};

TEST_F(StatusTest, AnUpdateLeftInTheJournalCountsAsMade) {
  const std::string older = ";;; rm1\n(= _score 1)\n", newer = ";;; rm1\n(= _score 2)\n";
  ScratchDir::Write("rm1.cg", "");
  ScratchDir::Write("vyr/rm1.vyr", newer);
  ScratchDir::Write("vyr/.zanto/rm1.vyr", EncodeRecord({older, "../rm1.cg"}));
  std::string out;
  EXPECT_EQ(Status(out), 0);
  EXPECT_EQ(out,
            "vyr/rm1.vyr: changed by hand (0 marked lines left)\n"
            "1 of 1 outputs finished (0 marked lines left, 0 unknown words to check, 0 conflicts, "
            "0 out of date).\n");
  const std::string journal = EncodeJournal({"rm1.vyr", {newer, "../rm1.cg"}, newer});
  ScratchDir::Write("vyr/.zanto/.zanto-journal", journal);
  EXPECT_EQ(Status(out), 0);
  EXPECT_EQ(out,
            "vyr/rm1.vyr: as translated (0 marked lines left)\n"
            "1 of 1 outputs finished (0 marked lines left, 0 unknown words to check, 0 conflicts, "
            "0 out of date).\n");
  EXPECT_EQ(ScratchDir::Read("vyr/.zanto/.zanto-journal"), journal);
  EXPECT_EQ(DecodeRecord(ScratchDir::Read("vyr/.zanto/rm1.vyr")).record.text, older);
}

TEST_F(StatusTest, AStrayMarkerOfACrLfFileIsAConflict) {
  const std::string text = ";;; rm1\r\n(= _score 1)\r\n=======\r\n;============ x\r\n";
  ScratchDir::Write("rm1.cg", "");
  ScratchDir::Write("vyr/rm1.vyr", text);
  ScratchDir::Write("vyr/.zanto/rm1.vyr", EncodeRecord({";;; rm1\r\n", "../rm1.cg"}));
  std::string out;
  EXPECT_EQ(Status(out), 1);
  EXPECT_EQ(out,
            "vyr/rm1.vyr: conflicts not resolved (1 marked line left)\n"
            "vyr/rm1.vyr:3: =======\n"
            "vyr/rm1.vyr:4: ;============ x\n"
            "0 of 1 outputs finished (1 marked line left, 0 unknown words to check, 1 conflict, 0 "
            "out of date).\n");
}

TEST_F(StatusTest, ASourcePathFromARecordIsShownQuotedOnItsOwnLine) {
  const std::string forged = "../gone\n\x1b[31mvyr/rm4.vyr:1: ;============ ";
  ScratchDir::Write("vyr/rm4.vyr", ";;; rm4\n");
  ScratchDir::Write("vyr/.zanto/rm4.vyr", EncodeRecord({";;; rm4\n", forged}));
  std::string out;
  EXPECT_EQ(Status(out), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
  EXPECT_EQ(out,
            "vyr/rm4.vyr: as translated; its source \"gone\\n\\033[31mvyr/rm4.vyr:1: "
            ";============ \" is gone (0 marked lines left)\n"
            "0 of 1 outputs finished (0 marked lines left, 0 unknown words to check, 0 conflicts, "
            "0 out of date).\n");
}

}  // namespace

namespace {

// A run writing into the folder holds it from its first update to its last:
// the status waits for it, so that it never reads an output already written
// beside the record it has not yet written.
TEST_F(StatusTest, WaitsForARunThatWritesIntoTheFolder) {
  const std::string older = ";;; rm1\n(= _score 1)\n", newer = ";;; rm1\n(= _score 2)\n";
  ScratchDir::Write("rm1.cg", "");
  ScratchDir::Write("vyr/rm1.vyr", newer);
  ScratchDir::Write("vyr/.zanto/rm1.vyr", EncodeRecord({older, "../rm1.cg"}));
  int run = open("vyr", O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(run, LOCK_EX), 0);
  std::atomic<bool> done = false;
  std::string out;
  std::ostringstream err;
  std::thread status([&] {
    std::ostringstream outStream;
    ::Run({"zanto", "--status", "-ovyr"}, outStream, err);
    out = outStream.str();
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done) << "the status read the folder while a run was writing into it";
  ScratchDir::Write("vyr/.zanto/rm1.vyr", EncodeRecord({newer, "../rm1.cg"}));
  flock(run, LOCK_UN);
  close(run);
  status.join();
  EXPECT_EQ(out,
            "vyr/rm1.vyr: as translated (0 marked lines left)\n"
            "1 of 1 outputs finished (0 marked lines left, 0 unknown words to check, 0 conflicts, "
            "0 out of date).\n");
  EXPECT_NE(err.str().find("Waiting for the zanto writing into vyr to finish\n"), std::string::npos)
      << err.str();
}

}  // namespace

namespace {

/// The status of vyr through the disk given.
int StatusOn(Disk& disk, std::string& out, std::string& err) {
  return RunModeOn([](const BatchOptions& options, Disk& on, std::ostream& o,
                      std::ostream& e) { return ShowStatus(options, on, o, e); },
                   disk, out, err);
}

// Every read of the status fails in turn, as the system fails one: the
// status says which file it could not read and why, ends with status 1, and
// shows no output in a state other than the one it is in.
TEST_F(StatusTest, AReadThatFailsAtAnyStepIsToldAndShowsNoFalseState) {
  ScratchDir::Write("defs.h", "#var score 3\n");
  ScratchDir::Write("rm1.cg", "#include defs.h\nscore = 1;\n:top\n");
  ScratchDir::Write("rm2.cg", "#include defs.h\nif (score == 1 {\n");
  std::string out, err;
  ASSERT_EQ(RunZantoWith({"-ovyr", "rm1.cg", "rm2.cg", "defs.h"}, out, err), 1) << err;
  ScratchDir::Write("vyr/defs.h", ScratchDir::Read("vyr/defs.h") + "; by hand\n");
  DryRunDisk plain;
  ForwardingDisk counting(plain);
  std::string want;
  ASSERT_EQ(StatusOn(counting, want, err), 1) << err;
  ASSERT_NE(want.find("the last run failed"), std::string::npos) << want;
  FailEachStep(counting.asked, StatusOn,
               [&](const std::string& step, const std::string& op, int status,
                   const std::string& out, const std::string& err) {
                 if (op == "lockShared") {
                   // Refused at once, the status waits, then reads the folder whole.
                   EXPECT_EQ(out, want) << step;
                   return;
                 }
                 EXPECT_EQ(status, 1) << step;
                 EXPECT_NE(err.find(": Input/output error\n"), std::string::npos) << step << "\n"
                                                                                  << err;
                 std::istringstream lines(out);
                 for (std::string line; std::getline(lines, line);) {
                   if (line.find(" outputs finished (") != std::string::npos)
                     continue;  // the summary
                   EXPECT_NE(want.find(line + "\n"), std::string::npos) << step << ": " << line;
                 }
               });
}

}  // namespace
