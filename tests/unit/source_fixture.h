// A test fixture for the reader: each test runs in a scratch folder of its
// own, and each source it opens is read in a fresh translation whose output
// and messages are kept in strings.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/test_util.h"
#include "output/output.h"
#include "reader/input.h"
#include "reader/token.h"
#include "written_text.h"

/// Tokens as (type, text) pairs.
using Tokens = std::vector<std::pair<int, std::string>>;

class SourceTest : public ScratchDir {
 protected:
  /// Starts reading the text as the source file src.txt, in a fresh
  /// translation (with -v when verbose is set) that the fixture keeps.
  Translation& Open(const std::string& text, bool verbose = false) {
    Write("src.txt", text);
    translation_ = std::make_unique<TestTranslation>(verbose);
    OpenSourceFile(**translation_, "src.txt");
    return **translation_;
  }

  static Tokens ReadAll(Translation& t) {
    Tokens tokens;
    while (NewToken(t)) tokens.emplace_back(t.tok.kind, t.tok.text);
    return tokens;
  }

  /// What the translation last opened wrote through its gate so far.
  std::string Written() { return translation_->written(); }
  /// The warnings it gave so far.
  std::string Messages() const { return translation_->messages(); }

  std::unique_ptr<TestTranslation> translation_;
};
