// Helpers shared by the unit tests: a writable argv built from
// strings, a scratch directory that the test runs in, and catching the
// FatalError that ends a run.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/fatal.h"

/// A writable argument list with its own copies of the words.
class Args {
 public:
  Args(std::initializer_list<const char*> words) {
    for (const char* word : words) store_.push_back(word ? std::string(word) : std::string());
    for (size_t i = 0; i < store_.size(); ++i)
      argv_.push_back(words.begin()[i] ? store_[i].data() : nullptr);
    argv_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(argv_.size()) - 1; }
  char** argv() { return argv_.data(); }
  char* operator[](int i) { return argv_[static_cast<size_t>(i)]; }

 private:
  std::vector<std::string> store_;
  std::vector<char*> argv_;
};

/// The FatalError that run throws; the test fails when it throws none.
inline FatalError CatchFatal(const std::function<void()>& run) {
  try {
    run();
  } catch (const FatalError& error) {
    return error;
  }
  ADD_FAILURE() << "expected a FatalError";
  return {};
}

/// A fixture that runs each test in a new empty directory, removed afterwards.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zanto-support-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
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
  std::filesystem::path previous_;
};
