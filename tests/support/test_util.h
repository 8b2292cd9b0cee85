// Helpers shared by the unit tests: a writable argv built from
// strings, a scratch directory that the test runs in (scratch_folder.h), and
// catching the FatalError that ends a run.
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

#include "scratch_folder.h"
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
