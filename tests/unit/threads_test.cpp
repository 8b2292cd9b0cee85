// Translations on several threads at once: each run gives exactly what the
// same run gives alone. One test runs rooms with includes, definition files,
// verbose runs, fatal errors and batches into folders of their own; the other
// runs the inputs of every golden case, which reach every command family, the
// conditions, the directives, the command line and the batch's re-runs over
// hand-edited outputs. Built with ThreadSanitizer (make tsan), the same tests
// also show that the runs share no state.
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/recordfile.h"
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
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A kept generation notes the time of the run that kept it: it is
    // compared with that time left out.
    if (file.parent_path().filename() == ".zanto" &&
        file.parent_path().parent_path().filename() == ".zanto")
      if (std::optional<JournalEntry> kept = DecodeJournal(bytes)) {
        kept->run = 0;
        bytes = EncodeJournal(*kept);
      }
    text += fs::relative(file, dir).string() + ":\n" + bytes;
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
  }
  /// Rooms of many statements, definition files, a room that ends in an
  /// error and one whose include is missing, in the scratch folder, which
  /// becomes the current folder: included names are found from there, and
  /// all runs share it.
  void WriteRooms() {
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
  WriteRooms();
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

// The golden cases, on several threads. Names on a command line and in
// #include are found from the current folder, which the threads of a process
// share: each worker thread therefore takes a current folder of its own
// (unshare(CLONE_FS)) and moves into the copy of the case it runs, so that
// each case runs with its own arguments in its own folder, as the golden
// harness runs it.

/// A golden case's command line: the words of its args file, as a shell reads
/// them, and what the redirections in it ask for.
struct CaseCommand {
  std::vector<std::string> args{"zanto"};
  bool merged = false;  ///< 2>&1: the messages go into the translation's stream
  std::string outFile;  ///< > NAME: the translation goes to that file
};

/// Splits an args file into words: blanks part them, single quotes keep the
/// text between them as it is, and 2>&1 and > NAME redirect. That is all the
/// shell the cases use; the test checks that each case, run alone this way,
/// gives what it expects.
CaseCommand ParseArgs(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : text) {
    if (c == '\'') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && isspace(static_cast<unsigned char>(c))) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  CaseCommand command;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "2>&1")
      command.merged = true;
    else if (words[i] == ">" && i + 1 < words.size())
      command.outFile = words[++i];
    else
      command.args.push_back(words[i]);
  }
  return command;
}

/// Runs a case's command in the current folder. A batch (-oDIR) runs twice:
/// the second run goes over the outputs and records of the first.
std::vector<Outcome> RunCase(const CaseCommand& command) {
  std::vector<Outcome> outcomes;
  bool batch = false;
  for (const std::string& arg : command.args) batch = batch || arg.rfind("-o", 0) == 0;
  for (int run = 0; run < (batch ? 2 : 1); ++run) {
    std::ostringstream out, err;
    int status;
    if (!command.outFile.empty()) {
      std::ofstream file(command.outFile, std::ios::binary);
      status = Run(command.args, file, err, false);
    } else if (command.merged) {
      status = Run(command.args, out, out, true);
    } else {
      status = Run(command.args, out, err, false);
    }
    outcomes.push_back({status, out.str(), err.str()});
  }
  return outcomes;
}

struct GoldenCase {
  std::string name;  ///< its folder, relative to the golden folder
  CaseCommand command;
};

/// Every golden case: each folder below the golden folder that holds args,
/// leaving out the folders of shared files and of expected files.
std::vector<GoldenCase> GoldenCases() {
  std::vector<GoldenCase> cases;
  fs::path root(GOLDEN_DIR);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (!it->is_directory()) continue;
    std::string leaf = it->path().filename().string();
    if (leaf[0] == '_' || leaf == "expected_files") {
      it.disable_recursion_pending();
    } else if (fs::exists(it->path() / "args")) {
      std::ifstream args(it->path() / "args", std::ios::binary);
      std::string text(std::istreambuf_iterator<char>(args), {});
      cases.push_back({fs::relative(it->path(), root).string(), ParseArgs(text)});
    }
  }
  std::sort(cases.begin(), cases.end(),
            [](const GoldenCase& a, const GoldenCase& b) { return a.name < b.name; });
  return cases;
}

/// Copies a case's folder to `run` (under the same name, so that names which
/// climb out of the folder find it), following links, without its README.
void CopyCase(const fs::path& dir, const fs::path& run) {
  fs::create_directories(run);
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename() != "README")
      fs::copy(entry.path(), run / entry.path().filename(), fs::copy_options::recursive);
}

/// What one run of a case gave: its runs' outcomes and its folder afterwards.
struct CaseResult {
  std::vector<Outcome> outcomes;
  std::string folder;
  bool operator==(const CaseResult&) const = default;
};

/// Shows a result as its texts, when a run differs from its run alone.
void PrintTo(const CaseResult& result, std::ostream* os) {
  for (const Outcome& outcome : result.outcomes)
    *os << "\nstatus " << outcome.status << "\nstdout:\n"
        << outcome.out << "\nstderr:\n"
        << outcome.err;
  *os << "\nfolder:\n" << result.folder;
}

/// A case to run in a folder of its own, and what it gave.
struct Job {
  const GoldenCase* golden;
  fs::path folder;
  CaseResult result;
  std::chrono::steady_clock::duration took{};  ///< how long its runs took
};

/// Runs the jobs on `threads` threads, each in a current folder of its own;
/// thread w takes jobs w, w + threads, ... Returns false when a thread could
/// not take a current folder of its own.
bool RunJobs(std::vector<Job>& jobs, size_t threads) {
  std::atomic<bool> ownFolders = true;
  std::vector<std::thread> workers;
  for (size_t worker = 0; worker < threads; ++worker)
    workers.emplace_back([&, worker] {
      if (unshare(CLONE_FS) != 0) {
        ownFolders = false;
        return;
      }
      for (size_t i = worker; i < jobs.size(); i += threads) {
        fs::current_path(jobs[i].folder);
        auto start = std::chrono::steady_clock::now();
        jobs[i].result.outcomes = RunCase(jobs[i].golden->command);
        jobs[i].took = std::chrono::steady_clock::now() - start;
        jobs[i].result.folder = FolderText(jobs[i].folder);
      }
    });
  for (std::thread& thread : workers) thread.join();
  return ownFolders;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(ThreadsTest, EveryGoldenCaseGivesWhatItGivesAlone) {
  const std::vector<GoldenCase> cases = GoldenCases();
  ASSERT_FALSE(cases.empty());
  // Each case alone first, one after another.
  std::vector<Job> alone;
  for (size_t i = 0; i < cases.size(); ++i) {
    fs::path golden = fs::path(GOLDEN_DIR) / cases[i].name;
    alone.push_back({&cases[i], dir_ / "alone" / std::to_string(i) / golden.filename(), {}});
    CopyCase(golden, alone.back().folder);
  }
  ASSERT_TRUE(RunJobs(alone, 1)) << "no current folder of its own for a thread";
  // Alone, each case gives what the case expects: the cases run here are
  // the golden cases, with their arguments and streams.
  for (const Job& job : alone) {
    fs::path golden = fs::path(GOLDEN_DIR) / job.golden->name;
    const Outcome& first = job.result.outcomes[0];
    EXPECT_EQ(first.status, std::stoi(ReadFile(golden / "expected_status"))) << job.golden->name;
    EXPECT_EQ(first.out, ReadFile(golden / "expected_stdout")) << job.golden->name;
    EXPECT_EQ(first.err, ReadFile(golden / "expected_stderr")) << job.golden->name;
  }

  // Then all of them at once on four threads, three times over, each round
  // in its own order so that different cases meet. A case that takes a
  // second or more alone (a million words from command files, under
  // ThreadSanitizer) runs in the first round only, which keeps the test's
  // time in seconds.
  const size_t rounds = 3;
  std::vector<Job> together;
  std::mt19937 random(23);
  for (size_t round = 0; round < rounds; ++round) {
    std::vector<size_t> order(cases.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (size_t i : order) {
      if (round > 0 && alone[i].took >= std::chrono::seconds(1)) continue;
      fs::path folder =
          dir_ / std::to_string(round) / std::to_string(i) / alone[i].folder.filename();
      together.push_back({&cases[i], folder, {}});
      CopyCase(fs::path(GOLDEN_DIR) / cases[i].name, folder);
    }
  }
  ASSERT_TRUE(RunJobs(together, 4)) << "no current folder of its own for a thread";
  for (const Job& job : together) {
    size_t i = static_cast<size_t>(job.golden - cases.data());
    EXPECT_EQ(job.result, alone[i].result) << job.golden->name;
  }
}

}  // namespace
