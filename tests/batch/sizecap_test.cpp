// Files past the size cap: an output, a source or a record that would cost
// more memory than any one file may is refused by name, in every mode, and
// the run goes on with the other files. The files past the cap are sparse,
// and a record's gzip member is made a block at a time, so the tests hold
// none of them in memory.
#include "batch/sizecap.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../support/test_util.h"
#include "batch/recordfile.h"
#include "driver/zanto.h"
#include "run_zanto.h"

namespace fs = std::filesystem;

namespace {

// Each expected error stream below starts with this line, since the tests compare the whole stream
// and not only the message they are about.
const std::string kBanner = "ZANTO -- QEX to VYR source code translator\n";
// The size is spelled out here, not worked out from MAX_FILE_BYTES, so a cap that changes the
// message needs this text changed too.
const std::string kTooLarge = "it is larger than 256 MB, the most zanto reads";

/// A gzip member of `length` zero bytes with the source path in its
/// header's comment, as a record holding that text is written.
std::string ZerosRecord(size_t length, const std::string& source) {
  z_stream z{};
  // Adding 16 to the 15 window bits makes zlib write a gzip wrapper; without it there is no header
  // to carry the comment, and deflateSetHeader would fail.
  EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // zlib keeps pointers to the header and its comment and reads them during deflate, so both must
  // outlive the loop; the copy also gives the non-const, zero-ended bytes it wants.
  std::string comment = source;
  gz_header header{};
  header.comment = reinterpret_cast<Bytef*>(comment.data());
  deflateSetHeader(&z, &header);
  // One buffer of 1 MiB is fed again and again: a length of 2 MiB + 1 goes in as 1 MiB, 1 MiB and
  // 1 byte.
  std::string zeros(size_t{1} << 20, '\0'), bytes;
  char block[1 << 16];
  // With no condition here, even a length of 0 gets one Z_FINISH call, which writes the member's
  // trailer.
  for (size_t left = length;;) {
    size_t piece = std::min(left, zeros.size());
    left -= piece;
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(piece);
    int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH, status = Z_OK;
    // A block filled to its end may mean output is still waiting, so deflate is called again until
    // it leaves room; by then the piece is wholly taken in.
    do {
      z.next_out = reinterpret_cast<Bytef*>(block);
      z.avail_out = sizeof block;
      status = deflate(&z, flush);
      bytes.append(block, sizeof block - z.avail_out);
    } while (z.avail_out == 0);
    // Only Z_FINISH, given with the last piece, can bring Z_STREAM_END.
    if (status == Z_STREAM_END) break;
  }
  deflateEnd(&z);
  return bytes;
}

class SizeCapTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    Write("rm1.cg", "#var score 3\nscore = 1;\n");
    Write("rm2.cg", "#var score 3\nscore = 2;\n");
    std::string out, err;
    ASSERT_EQ(Zanto({"-ovyr", "rm1.cg", "rm2.cg"}, out, err), 0) << err;
  }
  static int Zanto(const std::vector<std::string>& args, std::string& out, std::string& err) {
    return RunZantoWith(args, out, err);
  }
};

TEST_F(SizeCapTest, AnOutputPastTheCapIsRefusedByNameInEveryMode) {
  // Growing the file leaves a hole after the translated text; one byte over is the smallest size
  // refused.
  fs::resize_file("vyr/rm2.vyr", MAX_FILE_BYTES + 1);
  const std::string refused =
      "Can't write the translation to vyr/rm2.vyr: " + kTooLarge + "\nrm2.cg: not translated\n";
  const std::string summary =
      "1 of 2 files translated, 0 marked lines left, 0 warnings.\nNot translated: rm2.cg.\n";
  struct Case {
    std::vector<std::string> args;
    std::string out, err;
  };
  // The cases share one folder, which works because none of them changes it: rm1 is already
  // translated, and rm2's output must keep its size.
  const Case cases[] = {
      {{"-ovyr", "rm1.cg", "rm2.cg"},
       "",
       "rm1.cg -> vyr/rm1.vyr unchanged (0 marked lines)\n" + refused + summary},
      {{"-n", "-ovyr", "rm1.cg", "rm2.cg"},
       "",
       "rm1.cg -> vyr/rm1.vyr unchanged (0 marked lines)\n" + refused + summary},
      {{"--adopt", "-ovyr", "rm1.cg", "rm2.cg"},
       "",
       "rm1.cg -> vyr/rm1.vyr already recorded (0 marked lines)\n" + refused + summary},
      {{"--status", "-ovyr"},
       "vyr/rm1.vyr: as translated (0 marked lines left)\n"
       "1 of 2 outputs finished (0 marked lines left, 0 unknown words to check, 0 conflicts, 0 out "
       "of date).\n",
       "Can't read vyr/rm2.vyr: " + kTooLarge + "\n"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(Zanto(c.args, out, err), 1) << c.args[0];
    EXPECT_EQ(out, c.out) << c.args[0];
    EXPECT_EQ(err, kBanner + c.err) << c.args[0];
    EXPECT_EQ(fs::file_size("vyr/rm2.vyr"), MAX_FILE_BYTES + 1) << c.args[0];
  }
}

TEST_F(SizeCapTest, ASourcePastTheCapIsNotTranslated) {
  fs::resize_file("rm2.cg", MAX_FILE_BYTES + 1);
  const std::vector<std::string> modes[] = {{}, {"-n"}, {"--adopt"}};
  for (std::vector<std::string> args : modes) {
    // SetUp's outputs would make rm1 "unchanged" and leave an rm2.vyr behind, failing the checks
    // below.
    fs::remove_all("vyr");
    // The refused source comes first, so rm1's line shows that the run went on after it.
    args.insert(args.end(), {"-ovyr", "rm2.cg", "rm1.cg"});
    std::string out, err;
    EXPECT_EQ(Zanto(args, out, err), 1);
    EXPECT_EQ(err, kBanner + "Can't translate rm2.cg: " + kTooLarge +
                       "\n"
                       "rm2.cg: not translated\n"
                       "rm1.cg -> vyr/rm1.vyr (0 marked lines)\n"
                       "1 of 2 files translated, 0 marked lines left, 0 warnings.\n"
                       "Not translated: rm2.cg.\n");
    EXPECT_FALSE(fs::exists("vyr/rm2.vyr"));
  }
}

TEST_F(SizeCapTest, ARecordWhoseTextIsPastTheCapIsDamaged) {
  // Zeros deflate to a small fraction of their length, so the record's file is itself well under
  // the cap; only its unpacked text is past it.
  Write("vyr/.zanto/rm1.vyr", ZerosRecord(MAX_FILE_BYTES + 1, "../rm1.cg"));
  std::string out, err;
  EXPECT_EQ(Zanto({"--status", "-ovyr", "rm1.cg"}, out, err), 1);
  EXPECT_EQ(out,
            "vyr/rm1.vyr: record damaged (0 marked lines left)\n"
            "1 of 1 outputs finished (0 marked lines left, 0 unknown words to check, 0 conflicts, "
            "0 out of date).\n");
  // A translation needs the record that status merely reports on, so here rm1 is refused and not
  // counted as translated.
  EXPECT_EQ(Zanto({"-ovyr", "rm1.cg"}, out, err), 1);
  EXPECT_EQ(err, kBanner +
                     "Can't write vyr/rm1.vyr: its record vyr/.zanto/rm1.vyr is damaged; zanto "
                     "--adopt keeps vyr/rm1.vyr as it stands\n"
                     "rm1.cg: not translated\n"
                     "0 of 1 files translated, 0 marked lines left, 0 warnings.\n"
                     "Not translated: rm1.cg.\n");
}

}  // namespace
