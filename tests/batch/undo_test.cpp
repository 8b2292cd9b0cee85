// The kept generation and undo. A run is made to fail at its Nth disk
// operation, for every N until it completes, either going on after the
// failure or stopping there as a killed run does: after each, a merged
// output is its older text or its merged one, and whenever it holds the
// merged text the generation kept describes that merge; the next complete
// run gives the uninterrupted result, and --undo then puts every merged
// output and its record back as they were before the merge. With no file
// named, --undo puts back the merges of the most recent run only, and
// --undo -n shows them as a diff and writes nothing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/test_util.h"
#include "batch/batch.h"
#include "batch/kept.h"
#include "batch/posixdisk.h"
#include "batch/recordfile.h"
#include "driver/zanto.h"
#include "folder_snapshot.h"
#include "forwarding_disk.h"
#include "merge_time.h"
#include "run_zanto.h"
#include "support/fatal.h"

namespace fs = std::filesystem;

namespace {

std::string RecordText(const fs::path& path) {
  DecodedRecord decoded = DecodeRecord(ScratchDir::Read(path));
  return decoded.error.empty() ? decoded.record.text : "<damaged: " + decoded.error + ">";
}

/// What a run stopped at the failing operation throws: as a kill, nothing
/// after it happens.
struct Stopped {};

/// The system's disk, with its Nth operation failing: the operation fails
/// as the system's would (or, with `stop`, the run ends there).
class FailingDisk : public FaultySystemDisk {
 public:
  FailingDisk(int failAt, bool stop) {
    fails = [this, failAt, stop](std::string_view, const std::string&) {
      if (count_++ != failAt) return false;
      if (stop) throw Stopped{};
      return true;
    };
  }
  int operations() const { return count_; }

 private:
  int count_ = 0;
};

const std::vector<std::string> FILES = {"rm1.cg", "rm2.cg", "rm3.cg", "rm4.cg"};
/// The outputs merged with hand work: rm1 cleanly, rm2 with a conflict.
const std::vector<std::string> MERGED = {"rm1.vyr", "rm2.vyr"};

int RunZanto(std::vector<std::string> args, std::string& err) {
  std::ostringstream out, errStream;
  int status = ::Run(args, out, errStream);
  err = errStream.str();
  return status;
}

class UndoTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    fs::create_directory(dir_ / "start");
    fs::current_path(dir_ / "start");
    MakeGame();
    fs::current_path(dir_);
  }

  /// A game translated once, then worked on: rm1's and rm2's outputs edited
  /// by hand, the sources of rm1, rm2 and rm3 changed (rm2's on the line
  /// edited by hand), rm4 new.
  void MakeGame() {
    ScratchDir::Write("defs.h", "#var score 3\n");
    ScratchDir::Write("rm1.cg",
                      "#include defs.h\nscore = 1;\nscore = 2;\nscore = 3;\nscore = 4;\n");
    ScratchDir::Write("rm2.cg", "#include defs.h\nscore = 5;\nscore = 6;\n");
    ScratchDir::Write("rm3.cg", "#include defs.h\nscore = 7;\n");
    std::string err;
    RunZanto({"zanto", "-ovyr", "rm1.cg", "rm2.cg", "rm3.cg"}, err);
    HandEdit("vyr/rm1.vyr", "(= _score 2)", "(= _score 2) ; by hand");
    HandEdit("vyr/rm2.vyr", "(= _score 6)", "(= _score 66)");
    ScratchDir::Write("rm1.cg",
                      "#include defs.h\nscore = 1;\nscore = 2;\nscore = 3;\nscore = 40;\n");
    ScratchDir::Write("rm2.cg", "#include defs.h\nscore = 5;\nscore = 60;\n");
    ScratchDir::Write("rm3.cg", "#include defs.h\nscore = 70;\n");
    ScratchDir::Write("rm4.cg", "#include defs.h\nscore = 8;\n");
    for (const std::string& name : MERGED) {
      before_[name] = ScratchDir::Read(fs::path("vyr") / name);
      beforeRecord_[name] = RecordText(fs::path("vyr/.zanto") / name);
    }
  }
  void HandEdit(const fs::path& path, const std::string& line, const std::string& by) {
    std::string text = ScratchDir::Read(path);
    ASSERT_NE(text.find(line), std::string::npos);
    text.replace(text.find(line), line.size(), by);
    ScratchDir::Write(path, text);
  }

  /// A fresh copy of the worked-on game as `name`, the current folder.
  void Enter(const std::string& name) {
    fs::current_path(dir_);
    fs::remove_all(name);
    fs::copy("start", name, fs::copy_options::recursive);
    fs::current_path(name);
  }

  /// The outputs after a run of the game that nothing interrupts.
  std::map<std::string, std::string> Uninterrupted() {
    Enter("reference");
    std::vector<std::string> args = {"zanto", "-ovyr"};
    args.insert(args.end(), FILES.begin(), FILES.end());
    std::string err;
    EXPECT_EQ(RunZanto(args, err), 1) << err;  // rm2's conflict
    EXPECT_NE(err.find("rm1.cg -> vyr/rm1.vyr merged with the changes made by hand"),
              std::string::npos)
        << err;
    std::map<std::string, std::string> outputs;
    for (const std::string& file : FILES)
      outputs[OutputName(file)] = ScratchDir::Read(fs::path("vyr") / OutputName(file));
    return outputs;
  }

  /// A merged output is its older text or its merged one; with the merged
  /// one its kept generation (or the journal's, which the next run keeps)
  /// describes the merge; with the older one no generation of a merge not
  /// made is kept.
  void ExpectConsistent(const std::map<std::string, std::string>& merged, const std::string& at) {
    for (const std::string& name : MERGED) {
      std::string out = ScratchDir::Read(fs::path("vyr") / name);
      fs::path keptPath = fs::path("vyr/.zanto") / KEPT_FOLDER / name;
      std::optional<KeptGeneration> kept;
      if (fs::exists(keptPath)) kept = DecodeKept(ScratchDir::Read(keptPath));
      // A merge written by a run stopped before it kept the generation has
      // it in the journal, which the next run completes.
      if (std::optional<JournalEntry> entry = PendingJournal(); entry && entry->name == name)
        if (entry->keeps && out == entry->out) kept = {entry->before, entry->beforeRecord, out};
      if (out == merged.at(name)) {
        ASSERT_TRUE(kept) << name << " merged without its kept generation, " << at;
        EXPECT_EQ(kept->after, merged.at(name)) << at;
      } else {
        ASSERT_EQ(out, before_[name])
            << name << " is neither its older nor its merged text, " << at;
        // Only a merge written is kept: an undo would otherwise put back
        // a merge that never was, over the one before it.
        EXPECT_FALSE(fs::exists(keptPath)) << name << " kept for a merge not made, " << at;
        continue;
      }
      EXPECT_EQ(kept->before, before_[name]) << at;
      EXPECT_EQ(kept->record.text, beforeRecord_[name]) << at;
    }
  }

  static std::optional<JournalEntry> PendingJournal() {
    fs::path journal = fs::path("vyr/.zanto/.zanto-journal");
    if (!fs::exists(journal)) return std::nullopt;
    return DecodeJournal(ScratchDir::Read(journal));
  }

  /// Completes the run, checks its result, then undoes the merges.
  void CompleteAndUndo(const std::map<std::string, std::string>& merged, const std::string& at) {
    std::vector<std::string> args = {"zanto", "-ovyr"};
    args.insert(args.end(), FILES.begin(), FILES.end());
    std::string err;
    RunZanto(args, err);
    for (const auto& [name, text] : merged)
      EXPECT_EQ(ScratchDir::Read(fs::path("vyr") / name), text)
          << name << " after the next run, " << at;
    ExpectConsistent(merged, at + ", then run again");
    // The failed run and the complete one may each have merged one output:
    // both are named.
    EXPECT_EQ(RunZanto({"zanto", "--undo", "-ovyr", "rm1.cg", "rm2.cg"}, err), 0) << err << at;
    for (const std::string& name : MERGED) {
      EXPECT_EQ(ScratchDir::Read(fs::path("vyr") / name), before_[name])
          << name << " undone, " << at;
      EXPECT_EQ(RecordText(fs::path("vyr/.zanto") / name), beforeRecord_[name]) << at;
    }
    EXPECT_FALSE(fs::exists(fs::path("vyr/.zanto") / KEPT_FOLDER)) << at;
  }

  std::map<std::string, std::string> before_, beforeRecord_;
};

TEST_F(UndoTest, AFailureAtAnyStepLeavesTheKeptGenerationAndTheOutputsConsistent) {
  std::map<std::string, std::string> merged = Uninterrupted();
  for (bool stop : {false, true}) {
    bool completed = false;
    for (int n = 0; !completed && n < 1000; ++n) {
      Enter("work");
      std::string at =
          std::string(stop ? "stopped" : "failed") + " at operation " + std::to_string(n);
      {
        // The disk holds the folder's lock for as long as it lives.
        FailingDisk disk(n, stop);
        std::ostringstream err;
        try {
          TranslateAll({FILES, "vyr"}, disk, err);
        } catch (const Stopped&) {
        } catch (const FatalError&) {
        }
        completed = disk.operations() <= n;
      }
      ExpectConsistent(merged, at);
      CompleteAndUndo(merged, at);
      if (testing::Test::HasFailure()) return;
    }
    EXPECT_TRUE(completed);
  }
}

TEST_F(UndoTest, AReRunAfterUndoMergesAgainToTheSameText) {
  std::map<std::string, std::string> merged = Uninterrupted();
  uint64_t run = KeptRun("vyr", "rm1.vyr");
  std::string err;
  EXPECT_EQ(RunZanto({"zanto", "--undo", "-ovyr", "rm1.cg"}, err), 0);
  EXPECT_EQ(err,
            "ZANTO -- QEX to VYR source code translator\n"
            "vyr/rm1.vyr put back as it was before the merge of " +
                LocalMinute(run) + "\n");
  EXPECT_EQ(ScratchDir::Read("vyr/rm1.vyr"), before_["rm1.vyr"]);
  EXPECT_EQ(ScratchDir::Read("vyr/rm2.vyr"), merged["rm2.vyr"]) << "rm2 was not named";
  RunZanto({"zanto", "-ovyr", "rm1.cg"}, err);
  EXPECT_EQ(ScratchDir::Read("vyr/rm1.vyr"), merged["rm1.vyr"]);
}

uint64_t Now() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

const std::string BANNER = "ZANTO -- QEX to VYR source code translator\n";
const std::vector<std::string> ROOMS = {"rm1", "rm2", "rm3"};

/// Two runs that merge: the first merges rm1's output with the hand work in
/// it, the second, a few milliseconds later, rm2's and rm3's.
class LatestRunUndoTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    ScratchDir::Write("defs.h", "#var score 3\n");
    for (const std::string& room : ROOMS) Room(room, "4");
    Translate({"rm1.cg", "rm2.cg", "rm3.cg"}, "(0 marked lines)");
    // The hand work: the first line of each room's body, well away from the
    // line the source changes, so that every merge is clean.
    for (const std::string& room : ROOMS) {
      fs::path out = fs::path("vyr") / (room + ".vyr");
      std::string text = Read(out);
      ASSERT_NE(text.find("(= _score 1)"), std::string::npos) << text;
      text.replace(text.find("(= _score 1)"), 12, "(= _score 1) ; mine");
      Write(out.string(), text);
      before_[room] = text;
      beforeRecord_[room] = RecordText(fs::path("vyr/.zanto") / (room + ".vyr"));
    }
    Room("rm1", "40");
    first_ = MergingRun({"rm1.cg"});
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Room("rm2", "40");
    Room("rm3", "40");
    second_ = MergingRun({"rm2.cg", "rm3.cg"});
    ASSERT_LT(first_, second_);
  }

  /// A room of four statements, the last setting `last`.
  static void Room(const std::string& room, const std::string& last) {
    Write(room + ".cg",
          "#include defs.h\nscore = 1;\nscore = 2;\nscore = 3;\nscore = " + last + ";\n");
  }

  void Translate(const std::vector<std::string>& files, const std::string& what) {
    std::vector<std::string> args = {"-ovyr"};
    args.insert(args.end(), files.begin(), files.end());
    std::string out, err;
    ASSERT_EQ(RunZantoWith(args, out, err), 0) << err;
    for (const std::string& file : files)
      ASSERT_NE(err.find(file + " -> vyr/" + OutputName(file) + " " + what), std::string::npos)
          << err;
  }

  /// Runs the batch on the files, each merged; returns the stamp its kept
  /// generations note, checked to lie within the run.
  uint64_t MergingRun(const std::vector<std::string>& files) {
    uint64_t start = Now();
    Translate(files, "merged with the changes made by hand");
    uint64_t end = Now();
    uint64_t run = 0;
    for (const std::string& file : files) {
      std::string name = OutputName(file);
      merged_[name.substr(0, name.find('.'))] = Read(fs::path("vyr") / name);
      std::optional<KeptGeneration> kept =
          DecodeKept(Read(fs::path("vyr/.zanto") / KEPT_FOLDER / name));
      EXPECT_TRUE(kept) << name;
      if (!kept) continue;
      EXPECT_TRUE(run == 0 || run == kept->run) << "one run, one stamp";
      run = kept->run;
      EXPECT_LE(start, run);
      EXPECT_LE(run, end);
    }
    return run;
  }

  std::string PutBackLine(const std::string& room, uint64_t run) {
    return "vyr/" + room + ".vyr put back as it was before the merge of " + LocalMinute(run) + "\n";
  }

  /// Whether the room's output and record are as before its merge, or its
  /// output as merged.
  void ExpectPutBack(const std::string& room, bool putBack) {
    fs::path out = fs::path("vyr") / (room + ".vyr");
    if (!putBack) {
      EXPECT_EQ(Read(out), merged_[room]) << room;
      EXPECT_TRUE(fs::exists(fs::path("vyr/.zanto") / KEPT_FOLDER / (room + ".vyr"))) << room;
      return;
    }
    EXPECT_EQ(Read(out), before_[room]) << room;
    EXPECT_EQ(RecordText(fs::path("vyr/.zanto") / (room + ".vyr")), beforeRecord_[room]) << room;
    EXPECT_FALSE(fs::exists(fs::path("vyr/.zanto") / KEPT_FOLDER / (room + ".vyr"))) << room;
  }

  uint64_t first_ = 0, second_ = 0;
  std::map<std::string, std::string> before_, beforeRecord_, merged_;
};

TEST_F(LatestRunUndoTest, WithNoFileNamedOnlyTheLatestRunsMergesArePutBack) {
  std::string out, err;
  EXPECT_EQ(RunZantoWith({"--undo", "-ovyr"}, out, err), 0);
  EXPECT_EQ(err, BANNER + PutBackLine("rm2", second_) + PutBackLine("rm3", second_) +
                     "1 earlier merge kept; name its output to put it back\n");
  EXPECT_EQ(out, "");
  ExpectPutBack("rm1", false);
  ExpectPutBack("rm2", true);
  ExpectPutBack("rm3", true);

  // The first run's merge, kept, is put back when its output is named.
  EXPECT_EQ(RunZantoWith({"--undo", "-ovyr", "rm1.cg"}, out, err), 0);
  EXPECT_EQ(err, BANNER + PutBackLine("rm1", first_));
  ExpectPutBack("rm1", true);
  EXPECT_FALSE(fs::exists(fs::path("vyr/.zanto") / KEPT_FOLDER));
  EXPECT_EQ(RunZantoWith({"--undo", "-ovyr"}, out, err), 0);
  EXPECT_EQ(err, BANNER + "Nothing to put back: no merge is kept in vyr\n");
}

TEST_F(LatestRunUndoTest, NamedOutputsArePutBackWhateverRunMergedThem) {
  std::string out, err;
  EXPECT_EQ(RunZantoWith({"--undo", "-ovyr", "rm1.cg", "rm3.cg"}, out, err), 0);
  EXPECT_EQ(err, BANNER + PutBackLine("rm1", first_) + PutBackLine("rm3", second_));
  ExpectPutBack("rm1", true);
  ExpectPutBack("rm2", false);
  ExpectPutBack("rm3", true);
}

TEST_F(LatestRunUndoTest, AGenerationThatNotesNoRunCountsAsEarlierThanAnyThatDoes) {
  // A kept generation rewritten in the form of earlier versions, which notes
  // no run: rm2's (of the latest run), later rm1's.
  auto forgetRun = [](const std::string& room) {
    fs::path path = fs::path("vyr/.zanto") / KEPT_FOLDER / (room + ".vyr");
    std::optional<KeptGeneration> kept = DecodeKept(Read(path));
    ASSERT_TRUE(kept);
    kept->run = 0;
    Write(path.string(), EncodeKept(*kept));
  };
  forgetRun("rm2");
  std::string out, err;
  EXPECT_EQ(RunZantoWith({"--undo", "-ovyr"}, out, err), 0);
  EXPECT_EQ(err, BANNER + PutBackLine("rm3", second_) +
                     "2 earlier merges kept; name their outputs to put them back\n");
  ExpectPutBack("rm2", false);
  ExpectPutBack("rm3", true);

  // With no generation that notes its run, which run merged last is not
  // known: nothing is put back.
  forgetRun("rm1");
  EXPECT_EQ(RunZantoWith({"--undo", "-ovyr"}, out, err), 0);
  EXPECT_EQ(err, BANNER + "Nothing put back: no merge kept in vyr notes when it was made\n" +
                     "2 earlier merges kept; name their outputs to put them back\n");
  ExpectPutBack("rm1", false);
  ExpectPutBack("rm2", false);

  EXPECT_EQ(RunZantoWith({"--undo", "-ovyr", "rm2.cg"}, out, err), 0);
  EXPECT_EQ(err, BANNER + "vyr/rm2.vyr put back as it was before the last merge\n");
  ExpectPutBack("rm2", true);
}

TEST_F(LatestRunUndoTest, TheDryRunWritesNothingAndItsDiffGivesWhatTheUndoGives) {
  if (!HavePatch()) GTEST_SKIP() << "patch is not installed";
  // rm3 changed after its merge: the undo refuses it.
  std::string changed = merged_["rm3"] + "; after the merge\n";
  Write("vyr/rm3.vyr", changed);
  std::map<std::string, std::string> was = Snapshot("vyr");
  std::string diff, err;
  int status = RunZantoWith({"--undo", "-n", "-ovyr"}, diff, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, BANNER + PutBackLine("rm2", second_) +
                     "Can't put back vyr/rm3.vyr: it was changed after the merge\n" +
                     "1 earlier merge kept; name its output to put it back\n");
  EXPECT_EQ(Snapshot("vyr"), was) << "the dry run changed the folder";
  EXPECT_TRUE(diff.starts_with("--- vyr/rm2.vyr\t\n+++ vyr/rm2.vyr (after the undo)\t\n@@ "))
      << diff;
  EXPECT_EQ(diff.find("rm1"), std::string::npos) << diff;
  EXPECT_EQ(diff.find("rm3"), std::string::npos) << diff;

  fs::create_directory("patched");
  fs::copy("vyr", "patched/vyr", fs::copy_options::recursive);
  Write("diff", diff);
  ASSERT_EQ(std::system("cd patched && patch -p0 -s --no-backup-if-mismatch <../diff"), 0) << diff;

  std::string out, undoErr;
  EXPECT_EQ(RunZantoWith({"--undo", "-ovyr"}, out, undoErr), status);
  EXPECT_EQ(undoErr, err);
  ExpectPutBack("rm2", true);
  EXPECT_EQ(Read("vyr/rm3.vyr"), changed);
  for (const std::string& room : ROOMS)
    EXPECT_EQ(Read(fs::path("patched/vyr") / (room + ".vyr")),
              Read(fs::path("vyr") / (room + ".vyr")))
        << room;
}

TEST(KeptGenerationTest, AnyChangeToItsBytesShows) {
  KeptGeneration kept{"before\n", {"record\n", "../rm1.cg"}, "after\n"};
  std::optional<KeptGeneration> back = DecodeKept(EncodeKept(kept));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->before, kept.before);
  EXPECT_EQ(back->record.text, kept.record.text);
  EXPECT_EQ(back->record.source, kept.record.source);
  EXPECT_EQ(back->after, kept.after);
  const std::string bodies[] = {
      "zanto kept 1\n7 9 7 6\nbefore\n../rm1.cgrecord\nafter\n",  // the right form
      "zanto kept 1\n7 9 7 7\nbefore\n../rm1.cgrecord\nafter\n",  // a length too long
      "zanto kept 1\n7 9 7 5\nbefore\n../rm1.cgrecord\nafter\n",  // too short
      "zanto kept 1\n7 9 7\nbefore\n../rm1.cgrecord\nafter\n",    // a length missing
      "zanto kept 1\n7 9 7 18446744073709551616\nbefore\n",       // too large a number
      "zanto kept 1\n7 9 7 -6\nbefore\n../rm1.cgrecord\nafter\n",
      "zanto kept 2\n7 9 7 6\nbefore\n../rm1.cgrecord\nafter\n",  // an unknown heading
  };
  for (size_t i = 0; i < std::size(bodies); ++i)
    EXPECT_EQ(DecodeKept(Gzip(bodies[i])).has_value(), i == 0) << bodies[i];
  EXPECT_FALSE(DecodeKept(bodies[0])) << "not in gzip form";
  std::string bytes = EncodeKept(kept);
  bytes[bytes.size() / 2] ^= 1;
  EXPECT_FALSE(DecodeKept(bytes)) << "a bit changed";
}

}  // namespace
