// Tests of the platform layer: DOS names resolved without regard to case and
// with backslash separators, DOS text reading (CR LF, lone CR, Ctrl-Z), and
// the directory search behind pattern expansion.
#include "support/dosfs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "test_util.h"

namespace fs = std::filesystem;

namespace {

class DosFsTest : public ScratchDir {};

TEST_F(DosFsTest, ResolvesNamesWithoutRegardToCase) {
  Write("Src/Rooms/RM12.CG", "");
  Write("plain.h", "");
  struct Case {
    const char* name;
    const char* file;  ///< the file it stands for, or null for none
  };
  // A folder gives no result, with or without a trailing separator, and a bare rm12.cg is not
  // looked for in subfolders.
  const Case cases[] = {
      {"Src/Rooms/RM12.CG", "Src/Rooms/RM12.CG"},
      {"src\\rooms\\rm12.cg", "Src/Rooms/RM12.CG"},
      {"SRC/ROOMS/Rm12.cg", "Src/Rooms/RM12.CG"},
      {"./src/../SRC/rooms/rm12.cg", "Src/Rooms/RM12.CG"},
      {"PLAIN.H", "plain.h"},
      {"src\\rooms", nullptr},
      {"src\\rooms\\", nullptr},
      {"src\\missing\\rm12.cg", nullptr},
      {"rm12.cg", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto resolved = ResolveDosPath(c.name);
    if (!c.file) {
      EXPECT_FALSE(resolved) << c.name;
      continue;
    }
    ASSERT_TRUE(resolved) << c.name;
    // Compares the files themselves, since the resolved path may be spelled differently from the
    // expected one.
    EXPECT_TRUE(fs::equivalent(*resolved, c.file)) << c.name << " gave " << *resolved;
  }
}

TEST_F(DosFsTest, PrefersTheExactSpelling) {
  Write("Name.txt", "upper");
  Write("name.txt", "lower");
  EXPECT_EQ(ReadDosText("name.txt"), "lower");
  EXPECT_EQ(ReadDosText("Name.txt"), "upper");
  // Neither file has this spelling, so the test asks for a match and leaves open which one.
  EXPECT_TRUE(ReadDosText("NAME.TXT"));
}

TEST_F(DosFsTest, ReadsDosText) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // A carriage return goes only when a line feed directly follows, so CR CR LF keeps its first
  // one. The NUL case states its length, 9, because a plain literal would end at the NUL.
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb\n\r", "a\rb\n\r"},
      {"a\r\r\nb", "a\r\nb"},
      {"one\x1a two", "one"},
      {"\x1a", ""},
      {std::string("nul\0byte\n", 9), std::string("nul\0byte\n", 9)},
      {"", ""},
  };
  for (const Case& c : cases) {
    Write("t.txt", c.bytes);
    EXPECT_EQ(ReadDosText("T.TXT"), c.text);
  }
  EXPECT_FALSE(ReadDosText("absent.txt"));
}

TEST_F(DosFsTest, JoinsLineEndsAcrossBlocks) {
  // Carriage returns at every place around the ends of the 64 KiB blocks.
  std::string bytes, text;
  for (int i = 0; i < 3000; ++i) {
    std::string line(static_cast<size_t>(i % 97), 'x');
    bytes += line + (i % 5 == 0 ? "\r\r\n" : i % 7 == 0 ? "\r" : "\r\n");
    text += line + (i % 5 == 0 ? "\r\n" : i % 7 == 0 ? "\r" : "\n");
  }
  // The generated part starts with CR CR LF. At shift 0 the CRs take offsets 65534 and 65535 and
  // the LF opens the next block; at shift 1 the block ends between the two CRs. The last CR of the
  // file has no successor and must still come through.
  for (size_t shift = 0; shift < 4; ++shift) {
    Write("t.txt", std::string(65536 - 2 + shift, 'a') + bytes + "\r");
    EXPECT_EQ(ReadDosText("t.txt"), std::string(65536 - 2 + shift, 'a') + text + "\r") << shift;
  }
}

TEST_F(DosFsTest, OnlyRegularFilesOpen) {
  // An ordinary open of a FIFO for reading waits for a writer, so code that opened it that way
  // would hang here.
  ASSERT_EQ(mkfifo("pipe.cg", 0600), 0);
  fs::create_directory("dir.cg");
  for (const char* name : {"pipe.cg", "PIPE.CG", "dir.cg", "/dev/null"}) {
    DosTextFile file(name);
    EXPECT_FALSE(file.opened()) << name;
    EXPECT_FALSE(ReadDosText(name)) << name;
  }
}

TEST_F(DosFsTest, FindsRegularFilesSorted) {
  for (const char* name : {"b.CG", "A.cg", "c.txt", ".hidden.cg", "sub/d.cg"}) Write(name, "");
  fs::create_directory("dir.cg");
  // A leading dot does not hide a file from the star, while folders and files in subfolders stay
  // out.
  EXPECT_EQ(FindDosFiles("*.cg"), (std::vector<std::string>{".hidden.cg", "A.cg", "b.CG"}));
  // The names come back without the folder of the pattern.
  EXPECT_EQ(FindDosFiles("SUB\\*"), std::vector<std::string>{"d.cg"});
  EXPECT_EQ(FindDosFiles("?.*"), (std::vector<std::string>{"A.cg", "b.CG", "c.txt"}));
  EXPECT_TRUE(FindDosFiles("none/*.cg").empty());
  EXPECT_TRUE(FindDosFiles("*.h").empty());
}

}  // namespace
