// The diff of the hand work (--diff): over a game translated and then worked
// on in every way a porter works on outputs, its diff leaves every byte and
// time in the folder as it was, `patch -R` turns each output back into the
// text its record holds and `patch` turns it into the hand work again. An
// update that a killed run left in the journal is no hand work; a run holding
// the folder is not waited for; an output or record that cannot be read fails
// alone.
#include "batch/handdiff.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/test_util.h"
#include "batch/dryrundisk.h"
#include "batch/recordfile.h"
#include "batch/records.h"
#include "batch/tempfiles.h"
#include "folder_snapshot.h"
#include "run_zanto.h"

namespace fs = std::filesystem;

namespace {

const std::string kBanner = "ZANTO -- QEX to VYR source code translator\n";

/// The text of the output's record, as the record folder holds it.
std::string RecordedText(const std::string& name) {
  FileText file;
  file.exists = true;
  file.text = ScratchDir::Read(fs::path("vyr/.zanto") / name);
  RecordRead record = RecordOfFile(file, name);
  EXPECT_EQ(record.kind, RecordRead::Good) << name;
  return record.record.text;
}

/// Replaces the first `what` in the text with `with`.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

/// The text with each line feed made a CR LF, as an editor that saves in
/// that form writes it.
std::string WithCrLf(const std::string& text) {
  std::string result;
  for (char c : text) result += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return result;
}

class HandDiffTest : public ScratchDir {
 protected:
  /// Translates the rooms into vyr with a batch, as a porter starts.
  void Translate(const std::vector<std::string>& rooms) {
    Write("defs.h", "#var score 3\n#flag lit 4\n");
    std::vector<std::string> args{"-ovyr"};
    for (const std::string& room : rooms) {
      std::string body = "#include defs.h\n";
      for (int i = 1; i <= 12; ++i) body += "score = " + std::to_string(i) + ";\n";
      Write(room + ".cg", body);
      args.push_back(room + ".cg");
    }
    std::string out, err;
    ASSERT_EQ(RunZantoWith(args, out, err), 0) << err;
  }
  /// --diff with the arguments after it; `err` gets what follows the banner.
  static int Diff(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::vector<std::string> line{"--diff", "-ovyr"};
    line.insert(line.end(), args.begin(), args.end());
    int status = RunZantoWith(line, out, err);
    EXPECT_TRUE(err.starts_with(kBanner)) << err;
    err.erase(0, kBanner.size());
    return status;
  }
  /// Applies the diff with `patch -p0` here (reversed with `-R`); the text
  /// patch printed when it failed.
  std::string Patch(const std::string& diff, const std::string& how = "") {
    Write(dir_ / "hand.diff", diff);
    std::string command = "patch -p0 " + how + " --no-backup-if-mismatch -s <'" +
                          (dir_ / "hand.diff").string() + "' >'" + (dir_ / "said").string() +
                          "' 2>&1";
    return std::system(command.c_str()) == 0 ? "" : "patch failed: " + Read(dir_ / "said");
  }
};

TEST_F(HandDiffTest, TheReversedDiffGivesBackEachTranslationAndTheDiffTheHandWork) {
  if (!HavePatch()) GTEST_SKIP() << "patch is not installed";
  const std::vector<std::string> rooms = {"rm1", "rm2", "rm3", "rm4", "rm5", "rm6"};
  Translate(rooms);
  // What a porter does to each output; rm5 is left as translated.
  const std::map<std::string, std::function<void(const std::string&)>> work = {
      // Lines changed far apart, one added, and the last line ending without
      // a line feed.
      {"rm1.vyr",
       [](const std::string& out) {
         std::string text = Replaced(Read(out), "(script# 1)", "(script# 1) ; the cellar");
         text = Replaced(text, "(= _score 9)\n", "(= _score 9)\n(Print \"by hand\")\n");
         text = Replaced(text, "(= _score 11)\n", "");
         text.pop_back();
         Write(out, text);
       }},
      // Deleted.
      {"rm2.vyr", [](const std::string& out) { fs::remove(out); }},
      // Emptied: every line goes, the file stays.
      {"rm3.vyr", [](const std::string& out) { Write(out, ""); }},
      // Saved with CR LF ends: every line differs.
      {"rm4.vyr", [](const std::string& out) { Write(out, WithCrLf(Read(out))); }},
      // Lines added before the first.
      {"rm6.vyr", [](const std::string& out) { Write(out, "; ported by hand\n\n" + Read(out)); }},
  };
  std::map<std::string, std::string> translated, handWork;
  for (const std::string& room : rooms) {
    std::string name = room + ".vyr", out = "vyr/" + name;
    translated[name] = Read(out);
    ASSERT_EQ(RecordedText(name), translated[name]) << name;
    if (work.count(name)) work.at(name)(out);
    handWork[name] = fs::exists(out) ? Read(out) : "<none>";
  }
  auto before = Snapshot("vyr");

  std::string diff, err;
  EXPECT_EQ(Diff({}, diff, err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(Snapshot("vyr"), before) << "the diff changed the folder";
  for (const auto& [name, change] : work) {
    if (name == "rm2.vyr") continue;  // deleted: its diff deletes the output, below
    EXPECT_NE(diff.find("--- vyr/" + name + " (as translated)\t\n"), std::string::npos) << name;
  }
  EXPECT_EQ(diff.find("vyr/rm5.vyr"), std::string::npos) << "rm5 is as translated";
  EXPECT_NE(diff.find("--- vyr/rm2.vyr\t\n+++ /dev/null\t\n@@ -1,"), std::string::npos) << diff;
  EXPECT_NE(diff.find("--- vyr/rm3.vyr (as translated)\t\n+++ vyr/rm3.vyr\t\n@@ -1,"),
            std::string::npos)
      << diff;

  ASSERT_EQ(Patch(diff, "-R"), "") << diff;
  for (const std::string& room : rooms)
    EXPECT_EQ(Read("vyr/" + room + ".vyr"), translated[room + ".vyr"]) << room;
  std::string again;
  EXPECT_EQ(Diff({}, again, err), 0);
  EXPECT_EQ(again, "") << "the outputs are as translated again";

  ASSERT_EQ(Patch(diff), "") << diff;
  for (const std::string& room : rooms) {
    std::string out = "vyr/" + room + ".vyr";
    EXPECT_EQ(fs::exists(out) ? Read(out) : "<none>", handWork[room + ".vyr"]) << room;
  }
}

TEST_F(HandDiffTest, AnUpdateLeftInTheJournalIsNoHandWork) {
  const std::string older = ";;; rm1\n(= _score 1)\n", newer = ";;; rm1\n(= _score 2)\n";
  Write("vyr/rm1.vyr", newer);
  Write("vyr/.zanto/rm1.vyr", EncodeRecord({older, "../rm1.cg"}));
  std::string out, err;
  EXPECT_EQ(Diff({}, out, err), 0);
  EXPECT_EQ(out,
            "--- vyr/rm1.vyr (as translated)\t\n+++ vyr/rm1.vyr\t\n@@ -1,2 +1,2 @@\n"
            " ;;; rm1\n-(= _score 1)\n+(= _score 2)\n");
  // A run killed after it wrote the output, before it wrote its record.
  const std::string journal = EncodeJournal({"rm1.vyr", {newer, "../rm1.cg"}, newer});
  Write("vyr/.zanto/.zanto-journal", journal);
  EXPECT_EQ(Diff({}, out, err), 0);
  EXPECT_EQ(out, "");
  // The output changed since: the next run drops the update, and the record
  // on the disk stands.
  Write("vyr/rm1.vyr", newer + "; by hand\n");
  EXPECT_EQ(Diff({}, out, err), 0);
  EXPECT_EQ(out,
            "--- vyr/rm1.vyr (as translated)\t\n+++ vyr/rm1.vyr\t\n@@ -1,2 +1,3 @@\n"
            " ;;; rm1\n-(= _score 1)\n+(= _score 2)\n+; by hand\n");
  EXPECT_EQ(Read("vyr/.zanto/.zanto-journal"), journal);
  EXPECT_EQ(RecordedText("rm1.vyr"), older);
}

// A run holding the folder is not waited for: the diff reads it at once,
// taking no lock of its own.
TEST_F(HandDiffTest, NeverWaitsForARunThatHoldsTheFolder) {
  Write("vyr/rm1.vyr", ";;; rm1\n; by hand\n");
  Write("vyr/.zanto/rm1.vyr", EncodeRecord({";;; rm1\n", "../rm1.cg"}));
  int run = open("vyr", O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(run, LOCK_EX), 0);
  std::atomic<bool> done = false;
  std::string out, err;
  int status = -1;
  std::thread diff([&] {
    status = RunZantoWith({"--diff", "-ovyr"}, out, err);
    done = true;
  });
  for (int waited = 0; !done && waited < 100; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  bool doneWhileHeld = done;
  flock(run, LOCK_UN);
  close(run);
  diff.join();
  EXPECT_TRUE(doneWhileHeld) << "the diff waited for the run holding the folder";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "--- vyr/rm1.vyr (as translated)\t\n+++ vyr/rm1.vyr\t\n@@ -1 +1,2 @@\n ;;; rm1\n+; by "
            "hand\n");
  EXPECT_EQ(err, kBanner);
}

/// The dry-run disk, whose reads of one file fail as the system's do, or
/// run out of memory.
class FailingDisk : public DryRunDisk {
 public:
  FailingDisk(Where where, std::string name, int errnum)
      : where_(where), name_(std::move(name)), errnum_(errnum) {}
  FileText read(Where where, const std::string& name) override {
    if (where != where_ || name != name_) return DryRunDisk::read(where, name);
    if (errnum_ == ENOMEM) throw std::bad_alloc();
    FileText failed;
    failed.exists = true;
    failed.error = SystemReason(errnum_);
    failed.errnum = errnum_;
    return failed;
  }

 private:
  Where where_;
  std::string name_;
  int errnum_;
};

TEST_F(HandDiffTest, AnOutputOrRecordThatCannotBeReadFailsAloneAndTheOthersAreShown) {
  for (const char* room : {"rm1", "rm2", "rm3"}) {
    std::string name = std::string(room) + ".vyr";
    Write("vyr/.zanto/" + name, EncodeRecord({";;; " + std::string(room) + "\n", ""}));
    Write("vyr/" + name, ";;; " + std::string(room) + "\n; by hand\n");
  }
  auto shown = [](const char* room) {
    return "--- vyr/" + std::string(room) + ".vyr (as translated)\t\n+++ vyr/" + room +
           ".vyr\t\n@@ -1 +1,2 @@\n ;;; " + room + "\n+; by hand\n";
  };
  struct Case {
    const char* what;
    std::function<int(std::ostream&, std::ostream&)> diff;
    std::string said;
  };
  auto through = [](Where where, const char* name, int errnum) {
    return [=](std::ostream& out, std::ostream& err) {
      FailingDisk disk(where, name, errnum);
      return ShowHandWork({{}, "vyr"}, disk, out, err);
    };
  };
  const Case cases[] = {
      {"an output the system fails to read", through(Where::Output, "rm2.vyr", EIO),
       "Can't read vyr/rm2.vyr: " + SystemReason(EIO) + "\n"},
      {"a record the system fails to read", through(Where::Records, "rm2.vyr", EACCES),
       "Can't read vyr/.zanto/rm2.vyr: " + SystemReason(EACCES) + "\n"},
      {"an output that needs more memory than there is", through(Where::Output, "rm2.vyr", ENOMEM),
       "Can't read vyr/rm2.vyr: out of memory\n"},
      {"a folder in the output's place",
       [](std::ostream& out, std::ostream& err) {
         fs::rename("vyr/rm2.vyr", "aside");
         fs::create_directory("vyr/rm2.vyr");
         DryRunDisk disk;
         int status = ShowHandWork({{}, "vyr"}, disk, out, err);
         fs::remove("vyr/rm2.vyr");
         fs::rename("aside", "vyr/rm2.vyr");
         return status;
       },
       "Can't read vyr/rm2.vyr: it is a folder\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(c.diff(out, err), 1) << c.what;
    EXPECT_EQ(err.str(), c.said) << c.what;
    EXPECT_EQ(out.str(), shown("rm1") + shown("rm3")) << c.what;
  }
}

// What keeps the diff from reading the folder or its records ends it, naming
// them; a folder without records has no hand work to show.
TEST_F(HandDiffTest, AFolderOrJournalItCannotReadEndsTheDiff) {
  std::string out, err;
  EXPECT_EQ(Diff({}, out, err), 1);
  EXPECT_EQ(err, "Can't read the folder vyr: " + SystemReason(ENOENT) + "\n");
  Write("vyr/rm1.vyr", ";;; rm1\n");
  EXPECT_EQ(Diff({"rm1.cg"}, out, err), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "vyr/rm1.vyr: no record to compare it with\n");
  const std::pair<std::function<void()>, std::string> folders[] = {
      {[] { Write("vyr/.zanto", "a file"); }, "Can't use vyr/.zanto: it is not a folder\n"},
      {[] {
         fs::remove("vyr/.zanto");
         fs::create_directory("elsewhere");
         fs::create_directory_symlink("../elsewhere", "vyr/.zanto");
       },
       "Can't use vyr/.zanto: it is a symbolic link\n"},
  };
  for (const auto& [make, said] : folders) {
    make();
    EXPECT_EQ(Diff({}, out, err), 1) << said;
    EXPECT_EQ(err, said);
    EXPECT_EQ(out, "");
  }
  fs::remove("vyr/.zanto");
  Write("vyr/.zanto/rm1.vyr", EncodeRecord({";;; rm1\n", ""}));
  Write("vyr/.zanto/.zanto-journal", "");
  FailingDisk disk(Where::Records, ".zanto-journal", EIO);
  std::ostringstream outStream, errStream;
  FatalError error = CatchFatal([&] { ShowHandWork({{}, "vyr"}, disk, outStream, errStream); });
  EXPECT_EQ(error.message,
            "Can't read the journal vyr/.zanto/.zanto-journal: " + SystemReason(EIO) + "\n");
}

}  // namespace
