// A test fixture for the reader: each test runs in a scratch folder of its
// own, with the reader, the input stack and the gate set back to their start
// and the translation written to a string.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "output/output.h"
#include "reader/input.h"
#include "reader/token.h"
#include "written_text.h"

/// Tokens as (type, text) pairs.
using Tokens = std::vector<std::pair<int, std::string>>;

class SourceTest : public testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("zanto_source_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    Reset();
  }

  void TearDown() override {
    Reset();
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }

  static void Reset() {
    ResetReader();
    ResetInput();
    fileDepth = 0;
    verbose = 0;
  }

  static void Write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }

  /// Starts reading the text as the source file src.txt.
  static void Open(const std::string& text) {
    Reset();
    Write("src.txt", text);
    OpenSourceFile("src.txt");
  }

  static Tokens ReadAll() {
    Tokens tokens;
    while (NewToken()) tokens.emplace_back(tokType, token);
    return tokens;
  }

  WrittenText output_;

 private:
  std::filesystem::path home_, dir_;
};
