// End-to-end golden cases. Each folder under tests/golden holds the input
// files of one case, `args` (the command line after the program name, as a
// shell would read it), and the expected `expected_stdout`, `expected_stderr`
// and `expected_status`. The program runs in the case's folder. Folders whose
// names begin with '_' hold files that several cases include.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(GOLDEN_DIR))
    if (entry.is_directory() && entry.path().filename().string()[0] != '_')
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, MatchesExpectedOutput) {
  fs::path dir = fs::path(GOLDEN_DIR) / GetParam();
  fs::path scratch = fs::temp_directory_path() / ("zanto_golden_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  fs::path outFile = scratch / (GetParam() + ".out");
  fs::path errFile = scratch / (GetParam() + ".err");
  std::string command = "cd '" + dir.string() + "' && '" ZANTO_BINARY "' >'" + outFile.string() +
                        "' 2>'" + errFile.string() + "' " + Trimmed(ReadFile(dir / "args")) +
                        " </dev/null";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "the program did not exit normally: " << command;
  EXPECT_EQ(WEXITSTATUS(raw), std::stoi(ReadFile(dir / "expected_status")));
  EXPECT_EQ(ReadFile(outFile), ReadFile(dir / "expected_stdout")) << "standard output differs";
  EXPECT_EQ(ReadFile(errFile), ReadFile(dir / "expected_stderr")) << "standard error differs";
  fs::remove(outFile);
  fs::remove(errFile);
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
