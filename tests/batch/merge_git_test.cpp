// The three-way merge against git's (`git merge-file --diff3`) over generated
// edits of real translations: each room of the example game is translated,
// its source is edited and translated again (the new translation), and the
// first translation is edited as by hand (lines inserted, deleted, changed and
// repeated, the file sometimes saved with CR LF ends). No merge may be clean
// where git finds a conflict, and a clean merge holds every line either side
// added. How many merges are identical to git's is written to the test log.
// Skipped where git is not on the PATH.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "batch/merge.h"
#include "driver/zanto.h"

namespace fs = std::filesystem;

namespace {

/// The example game's folder, found from this file's place in the tree.
const fs::path EXAMPLES = fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
const char* const ROOMS[] = {"rm1.cg", "rm2.cg", "rm3.cg", "rm4.cg"};
constexpr int CASES = 1000;
constexpr int SOURCE_EDITS = 25;  ///< edited sources per room

using Lines = std::vector<std::string>;

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Writes the file afresh: removed first, as a file cut short and written
/// again can cost the file system a flush to disk.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::remove(path);
  std::ofstream(path, std::ios::binary) << text;
}

/// Every line feed made CR LF.
std::string WithCrLf(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

bool GitFound() {
  return std::system("git --version >/dev/null 2>&1") == 0;
}

/// A few edits of a room's source, as its author makes them: a number
/// changed, a line deleted, repeated or copied elsewhere.
std::string EditSource(const std::string& source, std::mt19937& random) {
  Lines lines = SplitLines(source);
  for (unsigned edits = 1 + random() % 3; edits > 0 && lines.size() > 2; --edits) {
    const std::size_t at = random() % lines.size();
    switch (random() % 4) {
      case 0: {
        const std::size_t digit = lines[at].find_first_of("0123456789");
        if (digit != std::string::npos) lines[at][digit] = "123456789"[random() % 9];
        break;
      }
      case 1:
        lines.erase(lines.begin() + static_cast<long>(at));
        break;
      case 2:
        lines.insert(lines.begin() + static_cast<long>(at), lines[at]);
        break;
      default:
        lines.insert(lines.begin() + static_cast<long>(random() % lines.size()), lines[at]);
        break;
    }
  }
  return Join(lines);
}

/// A few edits of a translation, as a porter makes them by hand: lines
/// deleted, changed, and inserted (new lines, blank lines, closing
/// parentheses and copies of the line above, so that lines repeat).
std::string EditByHand(const std::string& text, std::mt19937& random) {
  Lines edited;
  int note = 0;
  for (const std::string& line : SplitLines(text)) {
    const unsigned roll = random() % 100;
    if (roll < 3) continue;  // deleted
    if (roll < 6)
      edited.push_back(line.substr(0, line.size() - 1) + " ; by hand\n");  // changed
    else
      edited.push_back(line);
    if (roll >= 6 && roll < 10) {
      static const char* const INSERTED[] = {"\n", ")\n", nullptr, nullptr};
      const char* inserted = INSERTED[random() % 4];
      edited.push_back(inserted != nullptr ? std::string(inserted)
                       : random() % 2 == 0 ? line
                                           : "; note " + std::to_string(++note) + " by hand\n");
    }
  }
  return Join(edited);
}

/// Translates the source in-process as room `name` in the current folder.
bool Translate(const std::string& name, const std::string& source, std::string& translation) {
  WriteFile(name, source);
  std::ostringstream out, err;
  const int status = Run({"zanto", name}, out, err);
  translation = out.str();
  return status == 0;
}

/// An earlier translation of a room and the new translation of its source
/// edited since.
struct Retranslation {
  std::string earlier, next;
};

/// For each example room, translations of its source (as it is or already
/// edited) and of that source edited again, where both translate.
std::vector<Retranslation> TranslateRooms(std::mt19937& random) {
  std::vector<Retranslation> translations;
  for (const char* room : ROOMS) {
    const std::string source = ReadFile(room);
    for (int edit = 0; edit < SOURCE_EDITS; ++edit) {
      const std::string earlier = edit == 0 ? source : EditSource(source, random);
      Retranslation pair;
      if (Translate(room, earlier, pair.earlier) &&
          Translate(room, EditSource(earlier, random), pair.next) && pair.next != pair.earlier)
        translations.push_back(pair);
    }
    WriteFile(room, source);
  }
  return translations;
}

/// git's merge of the three texts in the current folder: its text, and its
/// status (the number of conflicts).
struct GitMerge {
  std::string text;
  int conflicts = -1;
};

GitMerge MergeWithGit(const std::string& base, const std::string& ours, const std::string& theirs) {
  WriteFile("ours", ours);
  WriteFile("base", base);
  WriteFile("theirs", theirs);
  fs::remove("merged");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "merged", O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  const char* const args[] = {"git",  "merge-file", "-p",     "--diff3", "-L",   "ours",   "-L",
                              "base", "-L",         "theirs", "ours",    "base", "theirs", nullptr};
  pid_t pid = 0;
  GitMerge merge;
  if (posix_spawnp(&pid, "git", &actions, nullptr, const_cast<char* const*>(args), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) < 128) merge.conflicts = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  merge.text = ReadFile("merged");
  return merge;
}

/// How many times each line occurs outside the markers and the base's
/// lines of conflict hunks, its CR LF end taken for a line feed.
std::map<std::string, int> LineCounts(const std::string& text) {
  std::map<std::string, int> counts;
  bool inBase = false;
  for (std::string line : SplitLines(text)) {
    if (line.ends_with("\r\n")) line.erase(line.size() - 2, 1);
    if (line.starts_with("||||||| ")) inBase = true;
    if (line == "=======\n") inBase = false;
    if (inBase || line.starts_with("<<<<<<< ") || line.starts_with("=======") ||
        line.starts_with(">>>>>>> "))
      continue;
    ++counts[line];
  }
  return counts;
}

/// The first line that `side` holds more often than the base does and the
/// merge less often than that; empty when there is none.
std::string LostLine(const std::string& base, const std::string& side, const std::string& merged) {
  std::map<std::string, int> baseCounts = LineCounts(base);
  std::map<std::string, int> mergedCounts = LineCounts(merged);
  for (const auto& [line, count] : LineCounts(side))
    if (mergedCounts[line] < count - baseCounts[line]) return line;
  return "";
}

/// A tally of how the merges compare with git's.
struct Tally {
  int cases = 0;
  int identical = 0;
  int gitConflictOnly = 0;  ///< git finds a conflict, the merge is clean
  int ourConflictOnly = 0;  ///< the merge has a conflict, git's is clean
  int bothConflict = 0;     ///< both have conflicts, the texts differ
  int bothClean = 0;        ///< both are clean, the texts differ
};

class MergeAgainstGit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GitFound()) GTEST_SKIP() << "git is not on the PATH";
    home = fs::current_path();
    scratch = fs::temp_directory_path() / ("zanto_merge_git_" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const auto& entry : fs::directory_iterator(EXAMPLES))
      fs::copy_file(entry.path(), scratch / entry.path().filename());
    fs::current_path(scratch);
  }
  void TearDown() override {
    if (scratch.empty()) return;
    fs::current_path(home);
    fs::remove_all(scratch);
  }
  fs::path home, scratch;
};

TEST_F(MergeAgainstGit, NeverMergesCleanlyWhereGitFindsAConflict) {
  std::mt19937 random(20261217);
  const std::vector<Retranslation> translations = TranslateRooms(random);
  ASSERT_GE(translations.size(), std::size(ROOMS) * SOURCE_EDITS / 2);
  Tally tally;
  for (int round = 0; round < CASES; ++round) {
    const Retranslation& pair = translations[random() % translations.size()];
    const std::string& base = pair.earlier;
    const std::string& theirs = pair.next;
    const unsigned ends = random() % 10;  // 0: CR LF ends only, 1: edits and CR LF ends
    const std::string hand = ends == 0 ? base : EditByHand(base, random);
    const std::string ours = ends <= 1 ? WithCrLf(hand) : hand;

    const MergeResult merged =
        Merge3(base, ours, theirs, {.ours = "ours", .base = "base", .theirs = "theirs"});
    const GitMerge git = MergeWithGit(base, hand, theirs);
    ASSERT_GE(git.conflicts, 0) << "git merge-file failed";
    const std::string gitText = ends <= 1 ? WithCrLf(git.text) : git.text;
    SCOPED_TRACE(::testing::Message() << "case " << round << "\nbase:\n"
                                      << base << "ours:\n"
                                      << ours << "theirs:\n"
                                      << theirs << "merged:\n"
                                      << merged.text << "git:\n"
                                      << gitText);

    ++tally.cases;
    if (ends == 0) {
      EXPECT_EQ(merged.text, WithCrLf(theirs));
    }
    EXPECT_FALSE(merged.conflicts == 0 && git.conflicts > 0);
    if (merged.conflicts == 0) {
      EXPECT_EQ(LostLine(base, ours, merged.text), "");
      EXPECT_EQ(LostLine(base, theirs, merged.text), "");
    }
    if (merged.text == gitText)
      ++tally.identical;
    else if (merged.conflicts == 0 && git.conflicts > 0)
      ++tally.gitConflictOnly;
    else if (merged.conflicts > 0 && git.conflicts == 0)
      ++tally.ourConflictOnly;
    else if (merged.conflicts > 0)
      ++tally.bothConflict;
    else
      ++tally.bothClean;
  }
  std::cout << "Merges identical to git merge-file --diff3: " << tally.identical << " of "
            << tally.cases << "; clean where git has a conflict: " << tally.gitConflictOnly
            << "; a conflict where git is clean: " << tally.ourConflictOnly
            << "; both with conflicts, unlike: " << tally.bothConflict
            << "; both clean, unlike: " << tally.bothClean << "\n";
}

}  // namespace
