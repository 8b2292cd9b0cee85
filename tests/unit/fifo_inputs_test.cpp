// Inputs that are no regular file: a FIFO in place of the source file, an
// included file or a command file must end the run just as a missing file
// does ("Can't open ..."), at once. Each run happens in a child process that
// is killed when it takes longer than a few seconds, so a run that blocks on
// the FIFO fails the test instead of hanging it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/zanto.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  bool finished = false;  ///< false: the run was still going when its time was up
  int status = -1;
  std::string out, err;

  bool operator==(const Outcome&) const = default;
};

/// Runs the program in a child process in the current folder and collects
/// what it wrote; a run that takes longer than the limit is killed.
Outcome RunWithTimeLimit(const std::vector<std::string>& args, int limitMs = 5000) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    std::ostringstream out, err;
    int status = Run(args, out, err);
    // status, then the two texts, each preceded by its length
    std::string report = std::to_string(status) + "\n" + std::to_string(out.str().size()) + "\n" +
                         out.str() + std::to_string(err.str().size()) + "\n" + err.str();
    for (size_t done = 0; done < report.size();) {
      ssize_t n = write(pipeFds[1], report.data() + done, report.size() - done);
      if (n <= 0) _exit(2);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(pipeFds[1]);
  std::string report;
  Outcome outcome;
  pollfd wait{pipeFds[0], POLLIN, 0};
  char buffer[4096];
  while (true) {
    if (poll(&wait, 1, limitMs) <= 0) {
      kill(child, SIGKILL);
      break;
    }
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) {
      outcome.finished = true;
      break;
    }
    report.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  if (!outcome.finished) return outcome;
  std::istringstream in(report);
  size_t length = 0;
  in >> outcome.status >> length;
  in.get();
  outcome.out.resize(length);
  in.read(outcome.out.data(), static_cast<std::streamsize>(length));
  in >> length;
  in.get();
  outcome.err.resize(length);
  in.read(outcome.err.data(), static_cast<std::streamsize>(length));
  return outcome;
}

class FifoInputs : public testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "zanto_fifo_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }

 private:
  fs::path home_, dir_;
};

TEST_F(FifoInputs, AFifoIsAFileThatCannotBeOpened) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string fifo;  ///< the name made a FIFO
    std::vector<std::string> args;
    std::string lastMessage;  ///< how standard error or output ends
  };
  const Case cases[] = {
      {"source file", {}, "rm1.cg", {"zanto", "rm1.cg"}, "Can't open rm1.cg\n"},
      {"source file by a name in another case",
       {},
       "Rm1.cg",
       {"zanto", "rm1.cg"},
       "Can't open rm1.cg\n"},
      {"included file",
       {{"rm1.cg", ":top\n#include x.h\n:after\n"}},
       "x.h",
       {"zanto", "rm1.cg"},
       "Can't open x.h\n"},
      {"included file with -v",
       {{"rm1.cg", "#include x.h\n"}},
       "x.h",
       {"zanto", "-v", "rm1.cg"},
       "Can't open x.h\n"},
      {"command file",
       {{"rm1.cg", ":top\n"}},
       "list",
       {"zanto", "@list"},
       "Can't open command file @list\n"},
      {"nested command file",
       {{"rm1.cg", ":top\n"}, {"outer", "@inner rm1.cg\n"}},
       "inner",
       {"zanto", "@outer"},
       "Can't open command file @inner\n"},
  };
  for (const Case& c : cases) {
    for (const auto& [name, text] : c.files) std::ofstream(name, std::ios::binary) << text;
    Outcome missing = RunWithTimeLimit(c.args);
    ASSERT_EQ(mkfifo(c.fifo.c_str(), 0600), 0) << c.what;
    Outcome fifo = RunWithTimeLimit(c.args);
    EXPECT_TRUE(fifo.finished) << c.what << ": the run waits on the FIFO";
    EXPECT_EQ(fifo.status, 1) << c.what;
    std::string last =
        c.lastMessage.find("command file") == std::string::npos ? fifo.err : fifo.out;
    EXPECT_TRUE(last.ends_with(c.lastMessage)) << c.what << ": " << last;
    EXPECT_EQ(fifo, missing) << c.what << ": a FIFO should read as a missing file";
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
  }
}

}  // namespace
