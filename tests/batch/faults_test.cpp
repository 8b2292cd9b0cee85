// A batch run in which the Nth operation on the disk fails, for every N
// until the run completes: over a folder holding a fresh, an untouched, a
// hand-changed, a merged, a conflicted and a read-only output. After each
// failure every output and record is its old or its new text, no line added
// by hand is lost, and the next complete run gives exactly what an
// uninterrupted run gives. A rename failing at any step leaves the output,
// its record and its kept copy all under the old name or all under the new.
// Also: an output that changes between the plan and its writing is left as
// it is; a write that lands on it as it is replaced is merged in or kept
// beside it; what the system fails to read (a journal, a folder, a record)
// ends the mode or refuses the output, and is never taken for damage;
// running out of memory over one output fails that output alone, in the
// batch, the status and undo.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <sstream>
#include <string>

#include "../support/test_util.h"
#include "batch/batch.h"
#include "batch/kept.h"
#include "batch/ownnames.h"
#include "batch/posixdisk.h"
#include "batch/recordfile.h"
#include "batch/records.h"
#include "batch/rename.h"
#include "batch/status.h"
#include "batch/undo.h"
#include "forwarding_disk.h"
#include "merge_time.h"
#include "support/fatal.h"

namespace fs = std::filesystem;

namespace {

/// The system's disk, with a hook before each operation (see ForwardingDisk).
class HookedDisk : public FaultySystemDisk {
 public:
  using Hook = std::function<bool(const char* op, const std::string& name)>;
  explicit HookedDisk(Hook hook)
      : FaultySystemDisk([hook = std::move(hook)](std::string_view op, const std::string& name) {
          return hook(std::string(op).c_str(), name);
        }) {}
  static inline const std::string kFailure = Reason();
};

/// What a folder's files hold: each output, and each record's text.
struct FolderState {
  std::map<std::string, std::string> outputs, records;
  bool operator==(const FolderState&) const = default;
};

FolderState StateOf(const fs::path& dir) {
  FolderState state;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file())
      state.outputs[entry.path().filename().string()] = ScratchDir::Read(entry.path());
  if (fs::is_directory(dir / ".zanto"))
    for (const auto& entry : fs::directory_iterator(dir / ".zanto")) {
      std::string name = entry.path().filename().string();
      // The journal, temporaries and the kept generation's folder are no records.
      if (IsOwnName(name) || !entry.is_regular_file()) continue;
      DecodedRecord record = DecodeRecord(ScratchDir::Read(entry.path()));
      state.records[name] = record.error.empty() ? record.record.text : "<damaged>";
    }
  return state;
}

/// The room of the given version: the score line differs between versions,
/// and rooms 4 and 5 get a line after it in the second.
std::string Room(int room, int version) {
  std::string text = "#include defs.h\nscore = " + std::to_string(room) + ";\n";
  text += "score = " + std::to_string(room * 10 + version) + ";\nscore = 99;\n";
  if (version == 2 && room == 4) text += "score = 44;\n";
  return text;
}

/// A line added by hand, and where: after the line that begins with `after`.
std::string AddLine(const std::string& text, const std::string& after, const std::string& line) {
  size_t at = text.find(after);
  size_t end = text.find('\n', at);
  return text.substr(0, end + 1) + line + "\n" + text.substr(end + 1);
}

class BatchFaultsTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    Write("defs.h", "#var score 3\n");
    for (int room = 1; room <= 6; ++room) Write(Name(room) + ".cg", Room(room, 1));
  }

  static std::string Name(int room) { return "rm" + std::to_string(room); }

  int RunBatch(Disk& disk, std::string& err) {
    BatchOptions options;
    for (int room = 1; room <= 6; ++room) options.files.push_back(Name(room) + ".cg");
    options.dir = "vyr";
    std::ostringstream errStream;
    int status = TranslateAll(options, disk, errStream);
    err = errStream.str();
    return status;
  }

  /// The first version translated, the hand edits made, the second version
  /// of the sources written: the state every faulty run starts from.
  void MakeStartingState() {
    PosixDisk disk;
    std::string err;
    ASSERT_EQ(RunBatch(disk, err), 0) << err;
    fs::remove("vyr/rm1.vyr");  // fresh again
    for (int room : {3, 4, 5}) {
      fs::path out = "vyr/" + Name(room) + ".vyr";
      std::string anchor = room == 5 ? "(= _score 51)" : "(method (doit)";
      Write(out, AddLine(Read(out), anchor, HandLine(room)));
    }
    fs::path edited = "vyr/rm5.vyr";
    std::string text = Read(edited);
    text.replace(text.find("(= _score 51)"), 13, "(= _score 55) ; by hand");
    Write(edited, text);
    fs::permissions("vyr/rm6.vyr", fs::perms::owner_write | fs::perms::group_write,
                    fs::perm_options::remove);
    for (int room = 1; room <= 6; ++room)
      if (room != 3 && room != 6) Write(Name(room) + ".cg", Room(room, 2));
    fs::copy("vyr", "start", fs::copy_options::recursive);
  }

  static std::string HandLine(int room) {
    return "; added by hand in room " + std::to_string(room);
  }

  void Restore() {
    fs::permissions("vyr", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all("vyr");
    fs::copy("start", "vyr", fs::copy_options::recursive);
  }
};

TEST_F(BatchFaultsTest, ARunFailingAtAnyStepLosesNothing) {
  MakeStartingState();
  const FolderState start = StateOf("vyr");
  PosixDisk disk;
  std::string err;
  ASSERT_EQ(RunBatch(disk, err), 1) << err;  // rm5 is left with a conflict
  FolderState final = StateOf("vyr");
  ASSERT_NE(final.outputs.at("rm5.vyr").find("<<<<<<< "), std::string::npos) << err;
  ASSERT_NE(final.outputs.at("rm4.vyr").find("(= _score 44)"), std::string::npos) << err;
  ASSERT_EQ(final.outputs.at("rm4.vyr").find("<<<<<<< "), std::string::npos) << err;

  for (bool crash : {false, true}) {
    bool reached = true;
    for (int n = 1; reached; ++n) {
      Restore();
      int count = 0;
      std::string faultErr;
      try {
        HookedDisk faulty([&](const char*, const std::string&) {
          ++count;
          return crash ? count >= n : count == n;
        });
        RunBatch(faulty, faultErr);
      } catch (const FatalError&) {
        // A failure of the folder itself ends the run, as a fatal error.
      }
      reached = count >= n;
      std::string at = std::string(crash ? "crash" : "failure") + " at operation " +
                       std::to_string(n) + "\n" + faultErr;
      const FolderState after = StateOf("vyr");
      for (const auto& [name, text] : after.outputs) {
        bool old = start.outputs.count(name) && start.outputs.at(name) == text;
        EXPECT_TRUE(old || final.outputs[name] == text) << name << " after " << at;
      }
      for (const auto& [name, text] : after.records) {
        bool old = start.records.count(name) && start.records.at(name) == text;
        EXPECT_TRUE(old || final.records[name] == text) << name << "'s record after " << at;
      }
      for (int room : {3, 4, 5})
        EXPECT_NE(after.outputs.at(Name(room) + ".vyr").find(HandLine(room)), std::string::npos)
            << at;
      PosixDisk clean;
      std::string cleanErr;
      try {
        RunBatch(clean, cleanErr);
      } catch (const FatalError& error) {
        ADD_FAILURE() << "the next run after " << at << " ended: " << error.message;
      }
      EXPECT_EQ(StateOf("vyr"), final) << "the next run after " << at << cleanErr;
    }
  }
}

/// What a run stopped at the failing operation throws: as a kill, nothing
/// after it happens.
struct Stopped {};

/// How many of an output's files, the output, its record and its kept
/// copy, the folder holds under the name.
int FilesNamed(const std::string& name) {
  return fs::exists("vyr/" + name) + fs::exists("vyr/.zanto/" + name) +
         fs::exists("vyr/.zanto/.zanto/" + name);
}

/// The kept copy's texts, before and after its merge.
std::string KeptTexts(const std::string& name) {
  std::optional<KeptGeneration> kept = DecodeKept(ScratchDir::Read("vyr/.zanto/.zanto/" + name));
  return kept ? kept->before + "\n--- merged to ---\n" + kept->after : "<none>";
}

/// Whether the folder notes that the last run of the output's source failed.
bool FailedRunNoted(const std::string& name) {
  std::string bytes = ScratchDir::Read("vyr/.zanto/" + std::string(FAILED_RUNS_NAME));
  for (const FailedRun& run : DecodeFailedRuns(bytes).value_or(std::vector<FailedRun>()))
    if (run.output == name) return true;
  return false;
}

// rm4.cg, whose output holds a hand line and a kept merge and whose last run
// failed, renamed rm7.cg with a change of its own: the rename fails at its
// Nth disk operation, for every N until it completes, and either goes on,
// or fails every operation from there on, or stops there as a killed run
// does.
TEST_F(BatchFaultsTest, ARenameFailingAtAnyStepLeavesTheOldNamesOrTheNew) {
  MakeStartingState();
  std::string err;
  {
    PosixDisk disk;
    RunBatch(disk, err);  // rm4.vyr is merged: a generation is kept
    Write("rm4.cg", Room(4, 2) + "if (score > 1 {\n}\n");
    std::ostringstream failing;
    TranslateAll({{"rm4.cg"}, "vyr"}, disk, failing);
    err += failing.str();
  }
  ASSERT_EQ(FilesNamed("rm4.vyr"), 3) << err;
  ASSERT_TRUE(FailedRunNoted("rm4.vyr")) << err;
  fs::remove_all("start");
  fs::copy("vyr", "start", fs::copy_options::recursive);
  fs::remove("rm4.cg");
  Write("rm7.cg", Room(4, 2) + "score = 77;\n");
  BatchOptions rename{{"rm4.cg", "rm7.cg"}, "vyr"};
  auto renameOn = [&](Disk& disk) {
    std::ostringstream errStream;
    int status = RenameSource(rename, disk, errStream);
    err = errStream.str();
    return status;
  };
  {
    PosixDisk disk;
    ASSERT_EQ(renameOn(disk), 0) << err;
  }
  const FolderState final = StateOf("vyr");
  const std::string finalKept = KeptTexts("rm7.vyr");
  ASSERT_NE(final.outputs.at("rm7.vyr").find("(instance rm7 of Room"), std::string::npos);
  ASSERT_NE(final.outputs.at("rm7.vyr").find("(= _score 77)"), std::string::npos);
  ASSERT_FALSE(FailedRunNoted("rm4.vyr"));

  enum Mode { GoesOn, FailsFromThere, Stops };
  for (Mode mode : {GoesOn, FailsFromThere, Stops}) {
    bool reached = true;
    for (int n = 1; reached; ++n) {
      Restore();
      int count = 0;
      err.clear();
      try {
        HookedDisk faulty([&](const char*, const std::string&) {
          ++count;
          if (mode == Stops && count == n) throw Stopped{};
          return mode == GoesOn ? count == n : count >= n;
        });
        renameOn(faulty);
      } catch (const FatalError&) {
        // A failure of the folder itself ends the run.
      } catch (const Stopped&) {
        // Killed there.
      }
      reached = count >= n;
      const char* how[] = {"a failure", "failures from there on", "a kill"};
      const std::string at =
          std::string(how[mode]) + " at operation " + std::to_string(n) + "\n" + err;
      auto expectWhole = [&](const char* when) {
        int old = FilesNamed("rm4.vyr"), now = FilesNamed("rm7.vyr");
        EXPECT_TRUE((old == 3 && now == 0) || (old == 0 && now == 3))
            << when << ": " << old << " old and " << now << " new names after " << at;
        std::string output = Read(old == 3 ? "vyr/rm4.vyr" : "vyr/rm7.vyr");
        EXPECT_NE(output.find(HandLine(4)), std::string::npos) << when << " after " << at;
      };
      if (mode == GoesOn) expectWhole("right after");
      try {
        PosixDisk clean;
        std::string notes;
        RecordFolder recovered(clean, "vyr", "vyr", notes);
      } catch (const FatalError& error) {
        ADD_FAILURE() << "the next run after " << at << " ended: " << error.message;
      }
      expectWhole("once the next run has completed the journal");
      EXPECT_EQ(FailedRunNoted("rm4.vyr"), FilesNamed("rm4.vyr") == 3)
          << "the failed run of the old name, after the next run, after " << at;
      // Finishing: the rename again when it left the old names, the new
      // source's translation when it left the new.
      std::ostringstream finishErr;
      {
        PosixDisk clean;
        int finished = FilesNamed("rm4.vyr") == 3
                           ? RenameSource(rename, clean, finishErr)
                           : TranslateAll({{"rm7.cg"}, "vyr"}, clean, finishErr);
        EXPECT_EQ(finished, 0) << finishErr.str() << "after " << at;
      }
      EXPECT_EQ(StateOf("vyr"), final) << "finished after " << at << finishErr.str();
      EXPECT_EQ(KeptTexts("rm7.vyr"), finalKept) << "finished after " << at;
      EXPECT_FALSE(FailedRunNoted("rm4.vyr")) << "finished after " << at;
    }
  }
}

TEST_F(BatchFaultsTest, AnOutputChangedWhileTheRunGoesOnIsLeftAsItIs) {
  MakeStartingState();
  // Just before an output takes its new text, someone writes to it: rm1.vyr
  // (fresh) is made as it is about to be placed, rm2.vyr (untouched, to be
  // replaced) changes as its update's journal is written.
  bool journalSeen = false;
  HookedDisk editing([&journalSeen](const char* op, const std::string& name) {
    if (!std::string(op).starts_with("place")) return false;
    if (name == "rm1.vyr") Write("vyr/rm1.vyr", "written by someone else\n");
    if (name == ".zanto-journal" && !journalSeen) {
      journalSeen = true;
      Write("vyr/rm2.vyr", "written by someone else\n");
    }
    return false;
  });
  std::string err;
  EXPECT_EQ(RunBatch(editing, err), 1);
  for (const char* name : {"rm1.vyr", "rm2.vyr"}) {
    EXPECT_EQ(Read(std::string("vyr/") + name), "written by someone else\n") << name;
    EXPECT_NE(err.find(std::string("Can't write vyr/") + name +
                       ": it changed while zanto was running; run again\n"),
              std::string::npos)
        << err;
  }
  EXPECT_EQ(StateOf("vyr").records.at("rm2.vyr"), StateOf("start").records.at("rm2.vyr"));
  EXPECT_FALSE(fs::exists("vyr/.zanto/.zanto-journal"));
}

/// A disk on which reading the named file (any of its reads) runs out of memory.
HookedDisk OutOfMemoryReading(const std::string& file) {
  return HookedDisk([file](const char* op, const std::string& name) {
    std::string what = op;
    if ((what == "read" || what == "readAndHold") && name == file) throw std::bad_alloc();
    return false;
  });
}

TEST_F(BatchFaultsTest, RunningOutOfMemoryOverOneOutputFailsThatFileAlone) {
  HookedDisk disk = OutOfMemoryReading("rm2.vyr");
  std::string err;
  EXPECT_EQ(RunBatch(disk, err), 1);
  EXPECT_NE(err.find("rm1.cg -> vyr/rm1.vyr (0 marked lines)\n"
                     "Can't translate rm2.cg: out of memory\n"
                     "rm2.cg: not translated\n"
                     "rm3.cg -> vyr/rm3.vyr (0 marked lines)\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("5 of 6 files translated"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists("vyr/rm2.vyr"));
  EXPECT_EQ(StateOf("vyr").outputs.size(), 5u);
}

TEST_F(BatchFaultsTest, RunningOutOfMemoryOverOneOutputFailsItsStatusLineAlone) {
  std::string err;
  {
    PosixDisk clean;  // it holds the folder's lock while it lives
    ASSERT_EQ(RunBatch(clean, err), 0) << err;
  }
  HookedDisk disk = OutOfMemoryReading("rm2.vyr");
  std::ostringstream out, errStream;
  EXPECT_EQ(ShowStatus({{}, "vyr"}, disk, out, errStream), 1);
  EXPECT_EQ(errStream.str(), "Can't read vyr/rm2.vyr: out of memory\n");
  std::string expected;
  for (int room : {1, 3, 4, 5, 6})
    expected += "vyr/" + Name(room) + ".vyr: as translated (0 marked lines left)\n";
  EXPECT_EQ(out.str(), expected +
                           "5 of 6 outputs finished (0 marked lines left, 0 unknown words to "
                           "check, 0 conflicts, 0 out of date).\n");
}

TEST_F(BatchFaultsTest, RunningOutOfMemoryOverOneOutputFailsItsUndoAlone) {
  MakeStartingState();
  std::string err;
  {
    PosixDisk clean;  // it holds the folder's lock while it lives
    RunBatch(clean, err);
  }
  ASSERT_NE(Read("vyr/rm4.vyr"), Read("start/rm4.vyr")) << err;
  uint64_t run = KeptRun("vyr", "rm5.vyr");
  HookedDisk disk = OutOfMemoryReading("rm4.vyr");
  std::ostringstream errStream;
  EXPECT_EQ(PutBackMerges({{}, "vyr"}, disk, errStream), 1);
  EXPECT_EQ(errStream.str(),
            "Can't put back vyr/rm4.vyr: out of memory\n"
            "vyr/rm5.vyr put back as it was before the merge of " +
                LocalMinute(run) + "\n");
  EXPECT_EQ(Read("vyr/rm5.vyr"), Read("start/rm5.vyr"));
  EXPECT_NE(Read("vyr/rm4.vyr"), Read("start/rm4.vyr"));
}

}  // namespace

namespace {

/// Appends the line to the file, as a program that opens it, writes and
/// closes it again would.
void Append(const fs::path& path, const std::string& line) {
  std::ofstream(path, std::ios::binary | std::ios::app) << line << "\n";
}

// A line written to an output after the run's last look at it, just before
// its new text takes its place, reaches the file that is replaced: it is
// merged with the new translation, never lost, and the output says so.
TEST_F(BatchFaultsTest, AWriteLandingAsTheOutputIsReplacedIsMergedIn) {
  MakeStartingState();
  std::map<std::string, int> writes;
  std::string err;
  {
    HookedDisk appending([&writes](const char* op, const std::string& name) {
      if (std::string(op) == "place" && (name == "rm2.vyr" || name == "rm4.vyr") &&
          writes[name]++ == 0)
        Append("vyr/" + name, "; written late to " + name);
      return false;
    });
    EXPECT_EQ(RunBatch(appending, err), 1) << err;  // rm5's conflict
  }
  for (const char* name : {"rm2.vyr", "rm4.vyr"}) {
    std::string text = Read(std::string("vyr/") + name);
    EXPECT_NE(text.find(std::string("; written late to ") + name), std::string::npos) << name;
    EXPECT_NE(err.find(std::string("vyr/") + name + " merged with the changes made by hand"),
              std::string::npos)
        << err;
  }
  EXPECT_NE(Read("vyr/rm2.vyr").find("(= _score 22)"), std::string::npos);
  std::string rm4 = Read("vyr/rm4.vyr");
  EXPECT_NE(rm4.find("(= _score 44)"), std::string::npos);
  EXPECT_NE(rm4.find(HandLine(4)), std::string::npos);
  EXPECT_FALSE(fs::exists("vyr/.zanto/.zanto-journal"));
  // The records are the new translations: a run now changes nothing.
  PosixDisk disk;
  RunBatch(disk, err);
  EXPECT_NE(err.find("rm2.cg -> vyr/rm2.vyr kept as changed by hand"), std::string::npos) << err;
}

// Writes that go on landing on each new text as it takes the output's place
// are kept in a file beside the output, and the run fails for that file.
TEST_F(BatchFaultsTest, WritesThatDoNotStopAreKeptBesideTheOutput) {
  MakeStartingState();
  int writes = 0;
  HookedDisk appending([&writes](const char* op, const std::string& name) {
    if (std::string(op) == "place" && name == "rm2.vyr")
      Append("vyr/rm2.vyr", "; written late " + std::to_string(++writes));
    return false;
  });
  std::string err;
  EXPECT_EQ(RunBatch(appending, err), 1);
  EXPECT_NE(err.find("Can't write vyr/rm2.vyr: it was written to while zanto replaced it; "
                     "what it held then is kept in vyr/rm2.vyr.late-"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("rm2.cg: not translated\n"), std::string::npos) << err;
  std::string beside;
  for (const auto& entry : fs::directory_iterator("vyr"))
    if (entry.path().filename().string().starts_with("rm2.vyr.late-")) beside = Read(entry.path());
  for (int write = 1; write <= writes; ++write) {
    std::string line = "; written late " + std::to_string(write);
    EXPECT_TRUE(beside.find(line) != std::string::npos ||
                Read("vyr/rm2.vyr").find(line) != std::string::npos)
        << line << " lost";
  }
  EXPECT_NE(beside.find("; written late " + std::to_string(writes)), std::string::npos)
      << err << beside;
}

// A journal or a folder that the system fails to read is no damaged one:
// the run ends, naming it, and leaves it as it is.
TEST_F(BatchFaultsTest, AJournalOrFolderThatCannotBeReadEndsTheRunAndStays) {
  MakeStartingState();
  const std::string journal = EncodeJournal({"rm2.vyr", {"new\n", "../rm2.cg"}, "new\n"});
  Write("vyr/.zanto/.zanto-journal", journal);
  std::string err;
  FatalError error = CatchFatal([&] {
    HookedDisk failing([](const char* op, const std::string& name) {
      return std::string(op) == "read" && name == ".zanto-journal";
    });
    RunBatch(failing, err);
  });
  EXPECT_EQ(error.message,
            "Can't read the journal vyr/.zanto/.zanto-journal: Input/output error\n");
  EXPECT_EQ(Read("vyr/.zanto/.zanto-journal"), journal);

  fs::remove("vyr/.zanto/.zanto-journal");
  error = CatchFatal([&] {
    HookedDisk unlisted(
        [](const char* op, const std::string&) { return std::string(op) == "list"; });
    RunBatch(unlisted, err);
  });
  EXPECT_EQ(error.message, "Can't read the folder vyr: Input/output error\n");
  EXPECT_EQ(StateOf("vyr"), StateOf("start"));
}

}  // namespace

namespace {

// A folder that the status or undo fails to list is no empty folder: each
// ends, naming it, rather than report nothing to do.
TEST_F(BatchFaultsTest, StatusAndUndoEndOnAFolderTheyCannotList) {
  MakeStartingState();
  BatchOptions options;
  options.dir = "vyr";
  auto failingList = [](const char* op, const std::string&) { return std::string(op) == "list"; };
  std::ostringstream out, err;
  FatalError error = CatchFatal([&] {
    HookedDisk disk(failingList);
    ShowStatus(options, disk, out, err);
  });
  EXPECT_EQ(error.message, "Can't read the folder vyr/.zanto: Input/output error\n");
  error = CatchFatal([&] {
    HookedDisk disk(failingList);
    PutBackMerges(options, disk, err);
  });
  EXPECT_EQ(error.message, "Can't read the folder vyr/.zanto/.zanto: Input/output error\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(StateOf("vyr"), StateOf("start"));
}

}  // namespace

namespace {

// A record that the system fails to read (no permission, too many open
// files) is not known to be damaged: the output is refused, --adopt
// included, and neither it nor its record changes.
TEST_F(BatchFaultsTest, ARecordTheSystemCannotReadIsRefusedNotAdoptedOver) {
  MakeStartingState();
  for (bool adopt : {false, true}) {
    Restore();
    BatchOptions options;
    options.files = {"rm4.cg"};
    options.dir = "vyr";
    options.adopt = adopt;
    std::ostringstream err;
    {
      HookedDisk disk([](const char* op, const std::string& name) {
        return std::string(op) == "read" && name == "rm4.vyr";
      });
      EXPECT_EQ(TranslateAll(options, disk, err), 1);
    }
    EXPECT_NE(err.str().find("Can't write vyr/rm4.vyr: can't read its record "
                             "vyr/.zanto/rm4.vyr: Input/output error\nrm4.cg: not translated\n"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(StateOf("vyr"), StateOf("start"));
  }
}

}  // namespace

namespace {

// The merge of a late write cannot take the output's place when the output
// changes again meanwhile: what the late write left is kept beside it, and
// the new change stays in the output.
TEST_F(BatchFaultsTest, ALateWriteWhoseMergeCannotBePlacedIsKeptBeside) {
  MakeStartingState();
  int step = 0;
  std::string err;
  {
    HookedDisk appending([&step](const char* op, const std::string& name) {
      std::string what = op;
      if (what == "place" && name == "rm2.vyr" && step == 0) {
        Append("vyr/rm2.vyr", "; written late");
        step = 1;
      } else if (what == "place-in-records" && name == ".zanto-journal" && step == 1) {
        Append("vyr/rm2.vyr", "; written to the new text");
        step = 2;
      }
      return false;
    });
    EXPECT_EQ(RunBatch(appending, err), 1);
  }
  EXPECT_NE(err.find("Can't write vyr/rm2.vyr: it was written to while zanto replaced it; "),
            std::string::npos)
      << err;
  std::string beside;
  for (const auto& entry : fs::directory_iterator("vyr"))
    if (entry.path().filename().string().starts_with("rm2.vyr.late-")) beside = Read(entry.path());
  EXPECT_NE(beside.find("; written late\n"), std::string::npos) << err;
  EXPECT_NE(Read("vyr/rm2.vyr").find("; written to the new text\n"), std::string::npos);
  EXPECT_FALSE(fs::exists("vyr/.zanto/.zanto-journal"));
}

}  // namespace
