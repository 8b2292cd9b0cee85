// Files read and written whole: what each gives back, why a write fails, that
// a pending file shows under its name only once placed, and that the signal handlers leave a signal
// alone that was ignored at start.
#include "batch/wholefile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Checks whole-file reads and writes, pending files, the sweep of stale temporaries and the signal
// handlers against the real file system and process. Each fixture test gets a fresh folder that is
// removed afterwards, so a count of its entries shows whether a temporary stayed behind. The
// signal test needs no folder, but it changes process-wide state and must put it back.
class WholeFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zanto_whole_XXXXXX").string();
    // mkdtemp rewrites the X's in place, so pattern holds the real folder name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(WholeFileTest, WritesTheTextWholeWithTheModeGivenAndLeavesNoTemporary) {
  // The explicit length keeps the NUL; without it the string would end after "a".
  std::string text("a\0b\r\nlast", 9);
  EXPECT_EQ(WriteWholeFile(Path("out"), dir_.string(), text, 0640), "");
  FileText file = ReadWholeFile(Path("out"));
  EXPECT_TRUE(file.exists);
  EXPECT_EQ(file.text, text);
  EXPECT_EQ(file.mode, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(WholeFileTest, SaysWhyAFileCannotBeReadOrWritten) {
  FileText missing = ReadWholeFile(Path("none"));
  EXPECT_FALSE(missing.exists);
  // A missing file is told by exists alone; error stays empty.
  EXPECT_EQ(missing.error, "");
  FileText folder = ReadWholeFile(dir_.string());
  EXPECT_TRUE(folder.exists);
  EXPECT_EQ(folder.error, "Is a directory");
  // The target's folder exists here; the folder given for the temporary does not.
  EXPECT_EQ(WriteWholeFile(Path("out"), Path("none"), "x"), "No such file or directory");
  fs::create_directory(Path("taken"));
  EXPECT_EQ(WriteWholeFile(Path("taken"), dir_.string(), "x"), "Is a directory");
  // The one entry is the folder "taken".
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(WholeFileTest, PendingFilesTakeTheirNamesOnlyWhenPlacedAndVanishOtherwise) {
  std::ofstream(Path("old")) << "older";
  {
    PendingFile placed(dir_.string(), "new text");
    // Never placed, so it must be gone when the block ends.
    PendingFile dropped(dir_.string(), "dropped");
    EXPECT_TRUE(placed.sync());
    EXPECT_EQ(ReadWholeFile(Path("old")).text, "older");
    EXPECT_TRUE(placed.place(Path("old")));
    EXPECT_EQ(placed.error(), "");
  }
  EXPECT_EQ(ReadWholeFile(Path("old")).text, "new text");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  PendingFile nowhere(Path("none"), "x");
  EXPECT_EQ(nowhere.error(), "No such file or directory");
  EXPECT_FALSE(nowhere.sync());
  EXPECT_FALSE(nowhere.place(Path("old")));
  EXPECT_EQ(ReadWholeFile(Path("old")).text, "new text");
}

TEST_F(WholeFileTest, OnlyTemporariesOfTheRightShapeAreStale) {
  // Six characters must follow the prefix: Ab12Cd fits, five or seven do not.
  for (const char* name : {".zanto-tmp-Ab12Cd", ".zanto-tmp-Ab12C", ".zanto-tmp-Ab12Cde", "rm1"})
    std::ofstream(Path(name)) << "x";
  EXPECT_EQ(RemoveStaleTempFiles(dir_.string()), 1);
  EXPECT_FALSE(fs::exists(Path(".zanto-tmp-Ab12Cd")));
  EXPECT_TRUE(fs::exists(Path(".zanto-tmp-Ab12C")));
}

TEST(SignalHandlers, ASignalIgnoredAtStartStaysIgnored) {
  auto hup = std::signal(SIGHUP, SIG_IGN);
  // Starting from the default makes an installed handler visible below.
  auto term = std::signal(SIGTERM, SIG_DFL);
  RemoveTempFileOnSignal();
  // signal returns the handler it replaces, so this both checks and restores.
  EXPECT_EQ(std::signal(SIGHUP, hup), SIG_IGN);
  EXPECT_NE(std::signal(SIGTERM, term), SIG_DFL);
}

}  // namespace
