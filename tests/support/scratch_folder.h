// The scratch folder every test that touches files works in: a new empty
// folder under the system's temporary folder, removed with all it holds at
// the end; and the fixture that runs each test inside one. It needs nothing
// of the program's, so that the runner of the golden cases, which runs the
// program as a process, shares it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

/// A new empty folder of its own, removed with everything in it when it goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zanto-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("can't make a scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// A fixture that runs each test in a scratch folder of its own, the
/// current folder while the test runs.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace();
    dir_ = folder_->path();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    folder_.reset();
  }

 public:
  /// Writes bytes to the file at path (relative to the scratch directory),
  /// making its directories first.
  static void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  /// The bytes of the file at path; empty when there is none.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

 protected:
  std::filesystem::path dir_;  ///< the scratch directory

 private:
  std::optional<ScratchFolder> folder_;
  std::filesystem::path previous_;
};
