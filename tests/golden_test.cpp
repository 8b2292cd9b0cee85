// End-to-end golden cases. A case is a folder under tests/golden (at any depth)
// that holds `args` (the command line after the program name, as a shell would
// read it), its input files, the expected `expected_stdout`, `expected_stderr`
// and `expected_status`, and a one-line `README` saying what it checks. A case
// may also hold `expected_files/`: every folder inside it must, after the run,
// hold exactly those files with exactly those bytes (so a leftover or a partial
// file shows), and every file directly inside it must match the file of that
// name.
//
// The program runs in UTC, in a scratch copy of the case's folder, made in a fresh
// temporary folder (under the same folder name, so names that climb out of the
// case's folder still find it) and removed afterwards. The copy leaves out the
// case's README, so a pattern such as `*` never meets it. Folders whose names
// begin with '_' hold files that several cases link to; the copy follows links.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The data of a gzip file (the program's records), or a note that it is none.
std::string ReadGzipFile(const fs::path& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return "<not readable>";
  std::string text;
  char block[4096];
  for (int n; (n = gzread(file, block, sizeof block)) > 0;) text.append(block, n);
  gzclose(file);
  return text;
}

/// The text a record holds: a record's data is a heading, a line of the
/// lengths of its source path, text, places and inputs, then those pieces.
/// Data in any other form is returned whole.
std::string RecordTextOf(const std::string& data) {
  const std::string heading = "zanto record 2\n";
  if (data.rfind(heading, 0) != 0) return data;
  std::istringstream lengths(data.substr(heading.size(), data.find('\n', heading.size())));
  size_t source = 0, text = 0, places = 0, inputs = 0;
  lengths >> source >> text >> places >> inputs;
  size_t start = data.find('\n', heading.size()) + 1 + source;
  if (!lengths || start + text + places + inputs != data.size())
    return "<a record that fails its checks>";
  return data.substr(start, text);
}

/// A journal's data (a kept generation's) with the line that stamps its run
/// with the time written as RUN: no expected file can know that time.
std::string WithoutRunStamp(std::string data) {
  const std::string heading = "zanto journal 4\n";
  if (data.rfind(heading, 0) != 0) return data;
  size_t end = data.find('\n', heading.size());
  if (end == std::string::npos) return data;
  return data.replace(heading.size(), end - heading.size(), "RUN");
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

/// The cases: every folder below the golden folder that holds `args`, as a
/// path relative to the golden folder.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  fs::path root(GOLDEN_DIR);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    std::string leaf = it->path().filename().string();
    if (!it->is_directory()) continue;
    if (leaf[0] == '_' || leaf == "expected_files") {
      it.disable_recursion_pending();
      continue;
    }
    if (fs::exists(it->path() / "args"))
      names.push_back(fs::relative(it->path(), root).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// The name of the file in which a case says what it checks; it is no input.
const char* const README_NAME = "README";

/// Copies a case's folder to `run` for the program, following links and
/// leaving out the case's README.
void CopyCase(const fs::path& dir, const fs::path& run) {
  fs::create_directory(run, dir);
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename() != README_NAME)
      fs::copy(entry.path(), run / entry.path().filename(), fs::copy_options::recursive);
}

/// The regular files directly inside a folder, by name, with their bytes. With
/// unzip, a file in gzip form (a record of the program's) stands under its
/// name with ".gz" added, with the text it records: an expected folder holds
/// that text under that name.
std::map<std::string, std::string> FilesIn(const fs::path& dir, bool unzip) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file()) {
      files[name] = "<not a regular file>";
      continue;
    }
    std::string bytes = ReadFile(entry.path());
    if (unzip && bytes.starts_with("\x1f\x8b"))
      files[name + ".gz"] = RecordTextOf(WithoutRunStamp(ReadGzipFile(entry.path())));
    else
      files[name] = std::move(bytes);
  }
  return files;
}

/// Compares the run's folder with the case's expected_files folder.
void ExpectFiles(const fs::path& expected, const fs::path& run) {
  for (const auto& entry : fs::recursive_directory_iterator(expected)) {
    fs::path relative = fs::relative(entry.path(), expected);
    if (entry.is_directory()) {
      ASSERT_TRUE(fs::is_directory(run / relative)) << relative << " is missing";
      EXPECT_EQ(FilesIn(run / relative, true), FilesIn(entry.path(), false))
          << "the files in " << relative << " differ";
    } else if (relative.parent_path().empty()) {
      EXPECT_EQ(ReadFile(run / relative), ReadFile(entry.path())) << relative << " differs";
    }
  }
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, MatchesExpectedOutput) {
  fs::path dir = fs::path(GOLDEN_DIR) / GetParam();
  ScratchFolder scratch;
  fs::path run = scratch.path() / dir.filename();
  CopyCase(dir, run);
  fs::path outFile = scratch.path() / "stdout";
  fs::path errFile = scratch.path() / "stderr";
  // Times the program shows are local times: every case runs in UTC.
  std::string command = "cd '" + run.string() + "' && TZ=UTC0 '" ZANTO_BINARY "' >'" +
                        outFile.string() + "' 2>'" + errFile.string() + "' " +
                        Trimmed(ReadFile(dir / "args")) + " </dev/null";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "the program did not exit normally: " << command;
  EXPECT_EQ(WEXITSTATUS(raw), std::stoi(ReadFile(dir / "expected_status")));
  EXPECT_EQ(ReadFile(outFile), ReadFile(dir / "expected_stdout")) << "standard output differs";
  EXPECT_EQ(ReadFile(errFile), ReadFile(dir / "expected_stderr")) << "standard error differs";
  if (fs::is_directory(dir / "expected_files")) ExpectFiles(dir / "expected_files", run);
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
