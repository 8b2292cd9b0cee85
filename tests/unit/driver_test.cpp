// Whole runs of the translator in-process: a run starts from the program's
// initial state every time, and its output and messages go to the streams
// given. The output gate: what is written at which file depth, and the
// marked lines it counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/zanto.h"
#include "output/output.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int status;
  std::string out, err;
};

Result RunZanto(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = Run(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(DriverTest, RunsRepeatFromTheInitialState) {
  fs::path dir = fs::temp_directory_path() / ("zanto_driver_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string room = (dir / "rm12.cg").string();
  std::ofstream(room) << ":top\n";
  const std::string banner = "ZANTO -- QEX to VYR source code translator\n";
  const std::string expected =
      ";;; rm12\n\n\n(script# 12)\n\n(public rm12 0)\n\n\n\n\n\n(instance rm12 of Room\n\n"
      "(method (doit)\n;============ label :top\n)\n)\n";
  for (int run = 0; run < 2; ++run) {
    Result result = RunZanto({"zanto", "-v", room});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, banner);
  }
  Result missing = RunZanto({"zanto", (dir / "none.h").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, ";;; none\n\n\n");
  EXPECT_EQ(missing.err, banner + "Can't open " + (dir / "none.h").string() + "\n");
  Result again = RunZanto({"zanto", room});
  EXPECT_EQ(again.out, expected);
  fs::remove_all(dir);
}

TEST(DriverTest, WarningsToAStreamApartKeepTheirOrderBeforeAFatalError) {
  fs::path dir = fs::temp_directory_path() / ("zanto_held_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string room = (dir / "rm1.cg").string();
  // More warnings than are held back at once, then a string left open.
  std::string source, expected = "ZANTO -- QEX to VYR source code translator\n";
  for (int line = 1; line <= 600; ++line) {
    source += "xyzzy" + std::to_string(line) + "\n";
    expected +=
        room + ":" + std::to_string(line) + ": Unknown token: xyzzy" + std::to_string(line) + "\n";
  }
  source += "\"open";
  expected += room + ":601: Unexpected end of input\n";
  std::ofstream(room) << source;
  std::ostringstream out, err;
  EXPECT_EQ(::Run({"zanto", room}, out, err, false), 1);
  EXPECT_EQ(err.str(), expected);
  fs::remove_all(dir);
}

/// Warnings into the stream the translation goes to (the two streams on one
/// file): each keeps its place among the translation's text, also when they
/// fill the buffer many times over, and an error that ends the run comes
/// after everything written before it.
TEST(DriverTest, WarningsInTheTranslationsStreamKeepTheirPlaces) {
  fs::path dir = fs::temp_directory_path() / ("zanto_merged_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string room = (dir / "rm1.cg").string();
  const int lines = 6000;
  const std::string header =
      "ZANTO -- QEX to VYR source code translator\n"
      ";;; rm1\n\n\n(script# 1)\n\n(public rm1 0)\n\n\n";
  std::string source, expected = header;
  for (int line = 1; line <= lines; ++line) {
    std::string word = "xyzzy" + std::to_string(line);
    source += word + "\n";
    expected += room + ":" + std::to_string(line) + ": Unknown token: " + word + "\n" + word;
  }
  struct Case {
    std::string ending;  // what the source ends with
    std::string tail;    // what the run writes after the last word
    int status;
  };
  const Case cases[] = {
      {"", ")\n)\n", 0},
      {"\"open", room + ":" + std::to_string(lines + 1) + ": Unexpected end of input\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    std::ofstream(room, std::ios::trunc) << source << c.ending;
    std::ostringstream merged;
    EXPECT_EQ(::Run({"zanto", room}, merged, merged, true), c.status);
    EXPECT_EQ(merged.str(), expected + c.tail);
  }
  fs::remove_all(dir);
}

TEST(DriverTest, UsageNamesTheProgram) {
  Result result = RunZanto({"/usr/local/bin/ZANTO.EXE"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "ZANTO -- QEX to VYR source code translator\nusage: zanto file_spec\nswitches:\n"
            "\t-v       verbose output                          \n"
            "\t-o<str>  translate every file into this folder   \n"
            "\t-n       show the run's changes (also --dry-run) \n");
}

TEST(OutputGateTest, WritesOnlyAtDepthOneOrWhenVerbose) {
  std::ostringstream sink;
  int16_t fileDepth = 1;
  Output out(fileDepth);
  out.setSink(&sink);
  out << "a" << 3 << "b" << 5 << -5 << 70000L << -70000L;
  out.put('!');
  fileDepth = 2;
  out << "dropped" << 7;
  out.put('?');
  out.verbose = 1;
  out << "kept" << -1;
  fileDepth = 0;
  out.verbose = 0;
  out << "z";
  out.flush();
  EXPECT_EQ(sink.str(), "a3b5-570000-70000!kept-1z");
}

TEST(OutputGateTest, CountsTheMarkedLinesThatPass) {
  std::ostringstream sink;
  int16_t fileDepth = 1;
  Output out(fileDepth);
  out.setSink(&sink);
  out.mark() << "label :a\n";
  out << "a text that wraps to\n" << youDoIt << "is not a marked line\n";
  fileDepth = 2;
  out.mark() << "dropped\n";
  out.flush();
  EXPECT_EQ(out.markedLines, 1);
  EXPECT_EQ(sink.str(), std::string(youDoIt) + "label :a\na text that wraps to\n" + youDoIt +
                            "is not a marked line\n");
}

}  // namespace
