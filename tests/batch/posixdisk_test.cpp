// The system's disk for a batch: a file written through a temporary shows
// under its name whole or not at all, with the mode given; a new name never
// replaces a file; temporaries not placed vanish; files are read whole with
// the system's reason when they cannot be; a folder in the way of a file of
// ZANTO's own moves aside under a name no output has; the record folder's
// kind is told without following a link; a rename never replaces a file; a
// disk opened again lets go of its lock; and the signal handlers leave a
// signal alone that was ignored at start.
#include "batch/posixdisk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "../support/test_util.h"
#include "batch/dryrundisk.h"
#include "batch/ownnames.h"
#include "batch/tempfiles.h"

namespace fs = std::filesystem;

namespace {

class PosixDiskTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    ASSERT_EQ(disk_.openFolder("out"), "");
    std::string error;
    ASSERT_EQ(disk_.recordFolder(true, error), RecordFolderKind::Folder) << error;
  }
  size_t Entries(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
  }
  TempId Temp(const std::string& text, std::optional<mode_t> mode = std::nullopt) {
    std::string error;
    std::optional<Permissions> permissions;
    if (mode) permissions = Permissions{*mode};
    TempId temp = disk_.writeTemp(text, permissions, error);
    EXPECT_EQ(error, "");
    return temp;
  }

  PosixDisk disk_;
};

TEST_F(PosixDiskTest, AFileTakesItsNameWholeWithTheModeGivenAndLeavesNoTemporary) {
  std::string text("a\0b\r\nlast", 9);
  TempId temp = Temp(text, 0640);
  EXPECT_EQ(Entries("out/.zanto"), 1u);
  EXPECT_EQ(disk_.sync(temp), "");
  EXPECT_FALSE(fs::exists("out/rm1.vyr"));
  EXPECT_EQ(disk_.place(temp, Where::Output, "rm1.vyr", false), "");
  FileText file = disk_.read(Where::Output, "rm1.vyr");
  EXPECT_TRUE(file.exists);
  EXPECT_EQ(file.text, text);
  EXPECT_EQ(file.mode, 0640u);
  EXPECT_EQ(Entries("out/.zanto"), 0u);
}

TEST_F(PosixDiskTest, ANewNameNeverReplacesAFileAndAReplacementDoes) {
  Write("out/rm1.vyr", "someone else's\n");
  EXPECT_EQ(disk_.place(Temp("ours\n"), Where::Output, "rm1.vyr", false), "File exists");
  EXPECT_EQ(Read("out/rm1.vyr"), "someone else's\n");
  EXPECT_EQ(disk_.place(Temp("ours\n"), Where::Output, "rm1.vyr", true), "");
  EXPECT_EQ(Read("out/rm1.vyr"), "ours\n");
  EXPECT_EQ(Entries("out/.zanto"), 0u);
}

// A rename within a folder never replaces a file, and tells a file that is
// not there (nor its folder) from one that is in the way; a dry run's disk
// renames in memory alone, and answers the same.
TEST_F(PosixDiskTest, ARenameNeverReplacesAFileAndSaysWhenThereIsNone) {
  Write("out/rm4.vyr", "four\n");
  Write("out/rm5.vyr", "five\n");
  const std::string taken = SystemReason(EEXIST), none = SystemReason(ENOENT);
  DryRunDisk dry;
  ASSERT_EQ(dry.openFolder("out"), "");
  for (Disk* disk : {static_cast<Disk*>(&dry), static_cast<Disk*>(&disk_)}) {
    EXPECT_EQ(disk->rename(Where::Output, "rm4.vyr", "rm5.vyr"), taken);
    EXPECT_EQ(disk->rename(Where::Output, "rm3.vyr", "rm6.vyr"), none);
    EXPECT_EQ(disk->rename(Where::Kept, "rm4.vyr", "rm6.vyr"), none);  // no such folder
    EXPECT_EQ(disk->rename(Where::Output, "rm4.vyr", "rm6.vyr"), "");
    EXPECT_FALSE(disk->read(Where::Output, "rm4.vyr").exists);
    EXPECT_EQ(disk->read(Where::Output, "rm6.vyr").text, "four\n");
    EXPECT_EQ(disk->read(Where::Output, "rm5.vyr").text, "five\n");
    if (disk == &dry) {
      EXPECT_TRUE(fs::exists("out/rm4.vyr"));
      EXPECT_FALSE(fs::exists("out/rm6.vyr"));
    }
  }
  EXPECT_FALSE(fs::exists("out/rm4.vyr"));
  EXPECT_EQ(Read("out/rm6.vyr"), "four\n");
}

// Opened again, a disk lets go of the folder it held, and of its lock: the
// rename and the translation after it each take the folder.
TEST_F(PosixDiskTest, OpenedAgainADiskLetsGoOfItsLock) {
  ASSERT_TRUE(disk_.lock());
  PosixDisk other;
  ASSERT_EQ(other.openFolder("out"), "");
  EXPECT_FALSE(other.lock());
  ASSERT_EQ(disk_.openFolder("out"), "");
  EXPECT_TRUE(other.lock());
  EXPECT_FALSE(disk_.lock());
}

TEST_F(PosixDiskTest, TemporariesNotPlacedVanish) {
  disk_.drop(Temp("dropped"));
  EXPECT_EQ(Entries("out/.zanto"), 0u);
  {
    PosixDisk other;
    ASSERT_EQ(other.openFolder("out"), "");
    std::string error;
    ASSERT_EQ(other.recordFolder(false, error), RecordFolderKind::Folder);
    other.writeTemp("left", std::nullopt, error);
    EXPECT_EQ(Entries("out/.zanto"), 1u);
  }
  EXPECT_EQ(Entries("out/.zanto"), 0u);
}

TEST_F(PosixDiskTest, SaysWhyAFileCannotBeReadOrWritten) {
  FileText missing = disk_.read(Where::Output, "none");
  EXPECT_FALSE(missing.exists);
  EXPECT_EQ(missing.error, "");
  fs::create_directory("out/taken");
  EXPECT_EQ(disk_.read(Where::Output, "taken").error, "it is a folder");
  EXPECT_EQ(disk_.place(Temp("x"), Where::Output, "taken", true), "Is a directory");
  Write("elsewhere", "not ours\n");
  fs::create_symlink("../../elsewhere", "out/.zanto/rm1.vyr");
  EXPECT_EQ(disk_.read(Where::Records, "rm1.vyr").error, "it is a symbolic link");
  EXPECT_EQ(Entries("out/.zanto"), 1u);
}

TEST_F(PosixDiskTest, OnlyTemporariesOfTheRightShapeAreStale) {
  for (const char* name : {".zanto-tmp-Ab12Cd", ".zanto-tmp-Ab12C", ".zanto-tmp-Ab12Cde", "rm1"})
    Write(std::string("out/.zanto/") + name, "x");
  disk_.removeStaleTemps();
  EXPECT_FALSE(fs::exists("out/.zanto/.zanto-tmp-Ab12Cd"));
  EXPECT_EQ(Entries("out/.zanto"), 3u);
}

TEST_F(PosixDiskTest, AFolderInTheWayOfAFileMovesAsideUnderANameOfZantosOwn) {
  for (const char* name : {"rm1.vyr", ".zanto-journal"}) {
    Write(std::string("out/.zanto/") + name + "/inside", "x");
    EXPECT_EQ(disk_.clear(Where::Records, name), "");
    std::string error;
    std::vector<std::string> names = disk_.list(Where::Records, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(names.size(), 1u) << name;
    EXPECT_TRUE(names[0].starts_with(".zanto-damaged-")) << names[0];
    EXPECT_TRUE(IsOwnName(names[0])) << names[0];
    EXPECT_EQ(Read("out/.zanto/" + names[0] + "/inside"), "x");
    fs::remove_all("out/.zanto/" + names[0]);
  }
}

TEST(RecordFolderKindTest, ALinkOrAFileIsToldWithoutFollowingIt) {
  struct Case {
    const char* what;
    void (*make)();
    RecordFolderKind kind;
  };
  const Case cases[] = {
      {"missing", [] {}, RecordFolderKind::Missing},
      {"a folder", [] { fs::create_directory("out/.zanto"); }, RecordFolderKind::Folder},
      {"a link", [] { fs::create_directory_symlink(".", "out/.zanto"); },
       RecordFolderKind::SymbolicLink},
      {"a file", [] { ScratchDir::Write("out/.zanto", "x"); }, RecordFolderKind::NotAFolder},
  };
  fs::path home = fs::current_path();
  fs::path scratch = fs::temp_directory_path() / "zanto_kind";
  for (const Case& c : cases) {
    fs::remove_all(scratch);
    fs::create_directories(scratch / "out");
    fs::current_path(scratch);
    c.make();
    PosixDisk disk;
    ASSERT_EQ(disk.openFolder("out"), "");
    std::string error;
    EXPECT_EQ(disk.recordFolder(false, error), c.kind) << c.what;
    fs::current_path(home);
  }
  fs::remove_all(scratch);
}

TEST(SignalHandlers, ASignalIgnoredAtStartStaysIgnored) {
  auto hup = std::signal(SIGHUP, SIG_IGN);
  auto term = std::signal(SIGTERM, SIG_DFL);
  RemoveTempFileOnSignal();
  EXPECT_EQ(std::signal(SIGHUP, hup), SIG_IGN);
  EXPECT_NE(std::signal(SIGTERM, term), SIG_DFL);
}

}  // namespace
