// Batch mode in-process: each file's translation equals what a run on that
// file alone writes; a translation that cannot be written whole leaves
// neither a partial file nor a temporary behind; hand work in an output is
// never overwritten, also when the owner made it read-only or a killed run
// left an update half done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/test_util.h"
#include "batch/recordfile.h"
#include "driver/zanto.h"

namespace fs = std::filesystem;

namespace {

const std::string kBanner = "ZANTO -- QEX to VYR source code translator\n";

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The text a record in gzip form holds; a note when it is in no such form.
std::string ReadRecord(const fs::path& path) {
  DecodedRecord decoded = DecodeRecord(ReadFile(path));
  return decoded.error.empty() ? decoded.record.text : "<damaged: " + decoded.error + ">";
}

/// Runs each test in a scratch folder of its own, removed afterwards.
class BatchTest : public ScratchDir {
 protected:
  int RunZanto(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream outStream, errStream;
    int status = ::Run(args, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    return status;
  }
  /// The names in a folder, sorted.
  std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(BatchTest, EachFileAsASingleRunWouldTranslateIt) {
  Write("defs.h",
        "#var score 3\n#flag lit 4\n#action print(m) 101\n#test isset(f) 7\n"
        "#message 1 \"A lamp glows.\"\n");
  Write("more.h", "#include defs.h\n#var moves 9\n:hidden\n");
  Write("rm1.cg", "#include more.h\n:top\nif (isset(lit)) { print(1); }\nbogus\ngoto top\n");
  Write("rm2.cg", "#include defs.h\nscore = 4;\n}\nscore = 5;\n");
  Write("rm3.cg", "#var broken xx\n");
  Write("RM4.CG", "#include defs.h\n++score;\n");
  const std::vector<std::string> files = {"rm1.cg", "rm2.cg", "rm3.cg",
                                          "RM4.CG", "defs.h", "more.h"};
  const std::vector<std::string> outputs = {"rm1.vyr", "rm2.vyr", "", "RM4.CG", "defs.h", "more.h"};
  for (bool verbose : {false, true}) {
    std::vector<std::string> args = {"zanto"};
    if (verbose) args.push_back("-v");
    std::string expectedErr = kBanner;
    std::vector<std::string> translations(files.size());
    size_t translated = 0, allMarked = 0, allWarnings = 0;
    for (size_t i = 0; i < files.size(); ++i) {
      std::vector<std::string> single = args;
      single.push_back(files[i]);
      std::string out, err;
      int status = RunZanto(single, out, err);
      ASSERT_EQ(err.rfind(kBanner, 0), 0u);
      expectedErr += err.substr(kBanner.size());
      if (status != 0) {
        expectedErr += files[i] + ": not translated\n";
        continue;
      }
      // Each marker written counts, also one that follows an unknown word
      // copied onto its line (rm1.cg's "bogus" before "goto top").
      size_t marked = 0;
      for (size_t at = 0; (at = out.find(";============ ", at)) != std::string::npos; ++at)
        ++marked;
      // Every message of a run that ends well is a warning, one line each.
      size_t warnings = std::count(err.begin(), err.end(), '\n') - 1;
      allWarnings += warnings;
      expectedErr += files[i] + " -> out/" + outputs[i] + " (" + std::to_string(marked) +
                     (marked == 1 ? " marked line" : " marked lines") +
                     (warnings == 0   ? ""
                      : warnings == 1 ? ", 1 warning"
                                      : ", " + std::to_string(warnings) + " warnings") +
                     ")\n";
      translations[i] = out;
      ++translated;
      allMarked += marked;
    }
    std::vector<std::string> batch = args;
    batch.push_back("-oout");
    batch.insert(batch.end(), files.begin(), files.end());
    std::string out, err;
    EXPECT_EQ(RunZanto(batch, out, err), 1);
    EXPECT_EQ(out, "");
    for (size_t i = 0; i < files.size(); ++i)
      if (!outputs[i].empty()) {
        EXPECT_EQ(ReadFile("out/" + outputs[i]), translations[i]) << files[i];
      }
    EXPECT_EQ(translated, 5u);
    EXPECT_EQ(allWarnings, 3u);
    EXPECT_EQ(err, expectedErr + "5 of 6 files translated, " + std::to_string(allMarked) +
                       " marked lines left, 3 warnings.\nNot translated: rm3.cg.\n")
        << (verbose ? "with -v" : "without -v");
    EXPECT_EQ(Listing("out"), (std::vector<std::string>{".zanto", "RM4.CG", "defs.h", "more.h",
                                                        "rm1.vyr", "rm2.vyr"}));
    for (size_t i = 0; i < files.size(); ++i)
      if (!outputs[i].empty()) {
        EXPECT_EQ(ReadRecord("out/.zanto/" + outputs[i]), translations[i]) << files[i];
      }
    fs::remove_all("out");
  }
}

TEST_F(BatchTest, AWriteThatFailsKeepsTheOlderTranslationAndLeavesNoTemporary) {
  std::string room = "#var score 3\n";
  for (int i = 0; i < 2000; ++i) room += "score = 1;\n";
  Write("rm1.cg", room);
  Write("rm2.cg", ":a\n");
  fs::create_directories("out/.zanto");
  Write("out/rm1.vyr", "older\n");
  Write("out/.zanto/rm1.vyr", "older\n");
  // Files may grow to 4 KB only: the translation of rm1.cg cannot be written.
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string out, err;
  int status = RunZanto({"zanto", "-oout", "rm1.cg", "rm2.cg"}, out, err);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, kBanner +
                     "Can't write the translation to out/rm1.vyr: File too large\n"
                     "rm1.cg: not translated\n"
                     "rm2.cg -> out/rm2.vyr (1 marked line)\n"
                     "1 of 2 files translated, 1 marked line left, 0 warnings.\n"
                     "Not translated: rm1.cg.\n");
  EXPECT_EQ(ReadFile("out/rm1.vyr"), "older\n");
  EXPECT_EQ(ReadFile("out/.zanto/rm1.vyr"), "older\n");
  EXPECT_EQ(Listing("out"), (std::vector<std::string>{".zanto", "rm1.vyr", "rm2.vyr"}));
  // The record folder notes why the last run of rm1.cg failed.
  EXPECT_EQ(Listing("out/.zanto"),
            (std::vector<std::string>{".zanto-failed", "rm1.vyr", "rm2.vyr"}));
}

TEST_F(BatchTest, TemporariesOfAKilledRunGo) {
  Write("rm1.cg", ":a\n");
  fs::create_directories("out/.zanto");
  Write("out/.zanto/.zanto-tmp-Ab12Cd", "half a translation");
  Write("out/.zanto/.zanto-tmp-Ab12Cde", "not a temporary of ours");
  std::string out, err;
  EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0);
  EXPECT_EQ(Listing("out/.zanto"), (std::vector<std::string>{".zanto-tmp-Ab12Cde", "rm1.vyr"}));
}

TEST_F(BatchTest, AFolderThatCannotBeMadeEndsTheRun) {
  Write("rm1.cg", ":a\n");
  Write("taken", "a file, not a folder\n");
  std::string out, err;
  EXPECT_EQ(RunZanto({"zanto", "-otaken/vyr", "rm1.cg"}, out, err), 1);
  EXPECT_EQ(err, kBanner + "Can't make the folder taken/vyr: Not a directory\n");
  EXPECT_EQ(Listing("."), (std::vector<std::string>{"rm1.cg", "taken"}));
}

TEST_F(BatchTest, AnOutputMadeReadOnlyIsKeptWhateverTheRecordSays) {
  Write("rm1.cg", ":new\n");
  fs::create_directories("out/.zanto");
  Write("out/rm1.vyr", "older, checked by hand\n");
  Write("out/.zanto/rm1.vyr", "older\n");
  ASSERT_EQ(chmod("out/rm1.vyr", 0444), 0);
  std::string out, err;
  EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0);
  EXPECT_EQ(err, kBanner +
                     "rm1.cg -> out/rm1.vyr kept: read-only (0 marked lines)\n"
                     "1 of 1 files translated, 0 marked lines left, 0 warnings.\n");
  EXPECT_EQ(ReadFile("out/rm1.vyr"), "older, checked by hand\n");
  // The record keeps the translation the output was made from, now in the
  // form of this version.
  EXPECT_EQ(ReadRecord("out/.zanto/rm1.vyr"), "older\n");
  // Made writable again, it merges as any file changed by hand.
  ASSERT_EQ(chmod("out/rm1.vyr", 0644), 0);
  EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 1);
  EXPECT_NE(ReadFile("out/rm1.vyr")
                .find("<<<<<<< out/rm1.vyr as changed by hand\n"
                      "older, checked by hand\n||||||| the earlier translation of rm1.cg\n"
                      "older\n=======\n"),
            std::string::npos);
}

TEST_F(BatchTest, AnUnchangedOutputIsNotWrittenAgain) {
  Write("rm1.cg", ":a\n");
  std::string out, err;
  ASSERT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0);
  struct stat before, after;
  ASSERT_EQ(stat("out/rm1.vyr", &before), 0);
  ASSERT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0);
  ASSERT_EQ(stat("out/rm1.vyr", &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
}

// A killed run leaves a journal of the update it was making: the output and
// the texts it was about to get. The next run finishes the update when the
// output was written, and drops it when not, before it looks at the output.
TEST_F(BatchTest, AnUpdateLeftHalfDoneIsCompletedOrDropped) {
  Write("rm1.cg", ":a\n");
  std::string out, err;
  ASSERT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0);
  const std::string next = ReadFile("out/rm1.vyr");
  // The killed run was merging "by hand" (the output) with the translation:
  // it noted the merge "merged" as the output's next text.
  struct Case {
    const char* left;     ///< what the kill left in the output
    const char* line;     ///< the next run's line for it
    const char* written;  ///< the output after the next run; null: the new translation
  };
  const Case cases[] = {
      {"merged\n", "out/rm1.vyr kept as changed by hand (0 marked lines)", "merged\n"},
      {"older\n", "out/rm1.vyr (1 marked line)", nullptr},
  };
  for (const Case& c : cases) {
    Write("out/rm1.vyr", c.left);
    Write("out/.zanto/rm1.vyr", "older\n");
    // The journal: a line of lengths, then the name, the record and the output.
    Write("out/.zanto/.zanto-journal",
          "zanto journal 1\n7 " + std::to_string(next.size()) + " 7\nrm1.vyr" + next + "merged\n");
    EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0);
    EXPECT_NE(err.find("rm1.cg -> " + std::string(c.line) + "\n"), std::string::npos) << err;
    EXPECT_EQ(ReadFile("out/rm1.vyr"), c.written ? c.written : next) << c.left;
    EXPECT_EQ(ReadRecord("out/.zanto/rm1.vyr"), next) << c.left;
    EXPECT_EQ(Listing("out/.zanto"), (std::vector<std::string>{"rm1.vyr"})) << c.left;
  }
}

TEST_F(BatchTest, ASecondBatchIntoTheSameFolderStops) {
  Write("rm1.cg", ":a\n");
  fs::create_directory("out");
  int held = open("out", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  std::string out, err;
  EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 1);
  close(held);
  EXPECT_EQ(err,
            kBanner + "Another zanto is translating into out; run again when it has finished\n");
  EXPECT_EQ(Listing("out"), std::vector<std::string>{});
}

TEST_F(BatchTest, AnOutputNameOfTheLongestLengthIsWritten) {
  std::string name = std::string(253, 'd') + ".h";
  Write(name, "#var score 3\n");
  std::string out, err;
  EXPECT_EQ(RunZanto({"zanto", "-oout", name}, out, err), 0) << err;
  EXPECT_EQ(ReadFile("out/" + name),
            ";;; " + std::string(253, 'd') + "\n\n\n(global\t_score\t103)\t\t\t\t;var\n");
}

}  // namespace

namespace {

TEST_F(BatchTest, AFolderNameBeginningWithEqualsEndsTheRunAndMakesNothing) {
  Write("rm1.cg", ":a\n");
  std::string out, err;
  EXPECT_EQ(RunZanto({"zanto", "-o=vyr", "rm1.cg"}, out, err), 1);
  EXPECT_EQ(err, kBanner + "-o takes the folder right after it, as in -ovyr\n");
  EXPECT_EQ(Listing("."), std::vector<std::string>{"rm1.cg"});
}

// A record folder that is a symbolic link or no folder ends the run before
// anything is written, and nothing outside the output folder is touched.
TEST_F(BatchTest, ARecordFolderThatIsALinkOrNoFolderEndsTheRun) {
  Write("rm1.cg", ":a\n");
  fs::create_directories("elsewhere");
  Write("elsewhere/rm1.vyr", "not ours\n");
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* message;
  };
  const Case cases[] = {
      {"a link to a folder elsewhere",
       [] { fs::create_directory_symlink("../elsewhere", "out/.zanto"); }, "it is a symbolic link"},
      {"a link to the output folder", [] { fs::create_directory_symlink(".", "out/.zanto"); },
       "it is a symbolic link"},
      {"a file", [this] { Write("out/.zanto", "a file\n"); }, "it is not a folder"},
  };
  for (const Case& c : cases) {
    fs::remove_all("out");
    fs::create_directories("out");
    c.make();
    std::string out, err;
    EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 1) << c.what;
    EXPECT_EQ(err, kBanner + "Can't use out/.zanto: " + c.message + "\n") << c.what;
    EXPECT_EQ(Listing("out"), std::vector<std::string>{".zanto"}) << c.what;
    EXPECT_EQ(Listing("elsewhere"), std::vector<std::string>{"rm1.vyr"}) << c.what;
    EXPECT_EQ(ReadFile("elsewhere/rm1.vyr"), "not ours\n") << c.what;
  }
}

// A record that fails its check (a text tool's edit inside it, a truncation)
// keeps its output from being overwritten, and says how to go on.
TEST_F(BatchTest, ADamagedRecordKeepsItsOutput) {
  Write("rm1.cg", ":a\n");
  std::string out, err;
  ASSERT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0);
  std::string record = ReadFile("out/.zanto/rm1.vyr");
  const std::string damaged[] = {record.substr(0, record.size() - 3),
                                 record.substr(0, 12) + "x" + record.substr(13)};
  for (const std::string& bytes : damaged) {
    Write("out/.zanto/rm1.vyr", bytes);
    Write("out/rm1.vyr", "changed by hand\n");
    Write("rm1.cg", ":b\n");
    EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 1);
    EXPECT_EQ(err, kBanner +
                       "Can't write out/rm1.vyr: its record out/.zanto/rm1.vyr is damaged; zanto "
                       "--adopt keeps out/rm1.vyr as it stands\n"
                       "rm1.cg: not translated\n"
                       "0 of 1 files translated, 0 marked lines left, 0 warnings.\n"
                       "Not translated: rm1.cg.\n");
    EXPECT_EQ(ReadFile("out/rm1.vyr"), "changed by hand\n");
    EXPECT_EQ(ReadFile("out/.zanto/rm1.vyr"), bytes);
  }
}

// No journal from the disk ends a run with an exception or blocks later runs:
// one that fails its checks is dropped with a message naming it.
TEST_F(BatchTest, ADamagedJournalIsDroppedAndNeverBlocksARun) {
  Write("rm1.cg", ":a\n");
  std::string out, err;
  ASSERT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0);
  const std::string journals[] = {
      "zanto journal 1\n7 18446744073709551613 1\nrm1.vyr",
      "zanto journal 1\n7 -3 1\nrm1.vyrab",
      "zanto journal 2\n7 0 99999999999999999999999 0\nrm1.vyr",
      "\x1f\x8b garbage",
  };
  for (const std::string& journal : journals) {
    Write("out/.zanto/.zanto-journal", journal);
    EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0) << journal;
    EXPECT_NE(err.find("The journal out/.zanto/.zanto-journal is damaged"), std::string::npos)
        << err;
    EXPECT_NE(err.find("rm1.cg -> out/rm1.vyr unchanged"), std::string::npos) << err;
    EXPECT_EQ(Listing("out/.zanto"), std::vector<std::string>{"rm1.vyr"});
  }
  fs::create_directory("out/.zanto/.zanto-journal");
  Write("rm1.cg", ":b\n");
  EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0) << err;
  EXPECT_EQ(Listing("out/.zanto"), std::vector<std::string>{"rm1.vyr"});
  // A folder that is not empty moves aside, out of the way of later updates.
  fs::create_directories("out/.zanto/.zanto-journal/x");
  Write("rm1.cg", ":c\n");
  EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0) << err;
  EXPECT_NE(err.find("rm1.cg -> out/rm1.vyr (1 marked line)"), std::string::npos) << err;
  Write("rm1.cg", ":d\n");
  EXPECT_EQ(RunZanto({"zanto", "-oout", "rm1.cg"}, out, err), 0) << err;
  EXPECT_NE(err.find("rm1.cg -> out/rm1.vyr (1 marked line)"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists("out/.zanto/.zanto-journal"));
  EXPECT_EQ(ReadFile("out/rm1.vyr").find(";============ label :d\n") != std::string::npos, true);
}

}  // namespace
