// Translations on several threads at once: each run gives exactly what the
// same run gives alone, for rooms with includes, definition files, verbose
// runs, fatal errors and batches into folders of their own. Built with
// ThreadSanitizer (make tsan), the same test also shows that the runs share
// no state.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/zanto.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status;
  std::string out, err;
  bool operator==(const Outcome&) const = default;
};

Outcome RunZanto(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = Run(args, out, err);
  return {status, out.str(), err.str()};
}

/// The text of a folder's files, sorted by name, for comparing batches.
std::string FolderText(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::string text;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    text += fs::relative(file, dir).string() + ":\n" +
            std::string(std::istreambuf_iterator<char>(in), {});
  }
  return text;
}

class ThreadsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zanto_threads_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home_ = fs::current_path();
    dir_ = pattern;
    // Included names are found from the current folder, which all runs share.
    fs::current_path(dir_);
    Write("defs.h",
          "#var score 3\n#flag lit 4\n#action print(m) 101\n#test isset(f) 7\n"
          "#message 1 \"A lamp glows.\"\n#message 2 \"Dark.\"\n");
    Write("more.h", "#include defs.h\n#var moves 9\n:hidden\n");
    for (int i = 1; i <= 6; ++i) {
      std::string room = "#include " + std::string(i % 2 ? "defs.h" : "more.h") + "\n";
      for (int k = 0; k < 40 * i; ++k)
        room += "if (isset(lit) && score == " + std::to_string(k) + ") { print(" +
                std::to_string(1 + k % 2) + "); } else { ++score; }\n[ note " + std::to_string(k) +
                "\n:label" + std::to_string(k) + "\nbogus" + std::to_string(k % 3) + "\n";
      Write("rm" + std::to_string(i) + ".cg", room);
    }
    Write("rm7.cg", "#include defs.h\nif (score == 1 {\n");
    Write("rm8.cg", "#include missing.h\n");
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }

  fs::path home_, dir_;
};

TEST_F(ThreadsTest, EachRunGivesWhatItGivesAlone) {
  std::vector<std::vector<std::string>> runs;
  for (const char* file : {"rm1.cg", "rm2.cg", "rm3.cg", "rm4.cg", "rm5.cg", "rm6.cg", "rm7.cg",
                           "rm8.cg", "defs.h", "more.h"}) {
    runs.push_back({"zanto", file});
    runs.push_back({"zanto", "-v", file});
  }
  const int batches = 6;
  for (int b = 0; b < batches; ++b)
    runs.push_back({"zanto", "-obatch" + std::to_string(b), "rm1.cg", "rm2.cg", "rm7.cg", "defs.h",
                    b % 2 ? "-v" : "more.h"});

  // Each run alone first; the batches go into folders of their own.
  std::vector<Outcome> alone;
  std::vector<std::string> folders;
  for (const auto& args : runs) alone.push_back(RunZanto(args));
  for (int b = 0; b < batches; ++b) {
    folders.push_back(FolderText("batch" + std::to_string(b)));
    fs::remove_all("batch" + std::to_string(b));
  }

  // Then all of them at once, several times over, on four threads.
  const int rounds = 3;
  std::vector<Outcome> together(runs.size() * rounds);
  std::vector<std::thread> threads;
  for (int worker = 0; worker < 4; ++worker)
    threads.emplace_back([&, worker] {
      for (size_t i = static_cast<size_t>(worker); i < runs.size(); i += 4)
        for (int round = 0; round < rounds; ++round) {
          std::vector<std::string> args = runs[i];
          // Each round of a batch writes into a folder of its own.
          if (args[1].rfind("-obatch", 0) == 0) args[1] += "_" + std::to_string(round);
          together[i * rounds + static_cast<size_t>(round)] = RunZanto(args);
        }
    });
  for (std::thread& thread : threads) thread.join();

  for (size_t i = 0; i < runs.size(); ++i)
    for (int round = 0; round < rounds; ++round) {
      const Outcome& got = together[i * rounds + static_cast<size_t>(round)];
      std::string what = runs[i][1] + (runs[i].size() > 2 ? " " + runs[i][2] : "");
      if (runs[i][1].rfind("-obatch", 0) == 0) {
        // The report names the folder, which differs by round.
        std::string folder = runs[i][1].substr(2);
        std::string mine = folder + "_" + std::to_string(round);
        std::string err = got.err;
        for (size_t at; (at = err.find(mine + "/")) != std::string::npos;)
          err.replace(at, mine.size(), folder);
        EXPECT_EQ(got.status, alone[i].status) << what;
        EXPECT_EQ(err, alone[i].err) << what;
        EXPECT_EQ(FolderText(mine), folders[std::stoul(folder.substr(5))]) << what;
      } else {
        EXPECT_EQ(got, alone[i]) << what;
      }
    }
}

}  // namespace
