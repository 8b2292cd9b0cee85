// A test fixture for whole translations run in-process: each case writes
// its source files into a scratch folder of its own, runs the program there
// and compares the status, the translation and the messages.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/zanto.h"

using Files = std::vector<std::pair<std::string, std::string>>;

inline const std::string kBanner = "ZANTO -- QEX to VYR source code translator\n";
inline const std::string kTop = ";;; t\n\n\n";
inline const std::string kHeader = "\n\n\n(instance t of Room\n\n(method (doit)\n";

struct RunCase {
  std::string what;
  Files files;
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
};

/// Runs each case in a scratch folder of its own.
class TranslationRun : public testing::Test {
 protected:
  void SetUp() override {
    home = std::filesystem::current_path();
    base = std::filesystem::temp_directory_path() / ("zanto_run_" + std::to_string(getpid()));
  }

  void TearDown() override {
    std::filesystem::current_path(home);
    std::filesystem::remove_all(base);
  }

  /// Writes the files into a fresh folder and goes there.
  void Enter(const std::filesystem::path& dir, const Files& files) {
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    for (const auto& [name, text] : files) std::ofstream(name, std::ios::binary) << text;
  }

  void Check(const RunCase& c) {
    Enter(base / std::to_string(count++), c.files);
    std::vector<std::string> args{"zanto"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    int status = ::Run(args, out, err);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(out.str(), c.out) << c.what;
    EXPECT_EQ(err.str(), c.err) << c.what;
    std::filesystem::current_path(home);
  }

  std::filesystem::path home;
  std::filesystem::path base;
  int count = 0;
};
