// Captures what the output gate writes: while a WrittenText lives, the gate's
// sink is a string stream of its own, and reading the text flushes the gate
// first, so a test sees every character written so far.
#pragma once

#include <ostream>
#include <sstream>
#include <string>

#include "output/output.h"

class WrittenText {
 public:
  WrittenText() : saved_(out.sink()) { out.setSink(&text_); }
  ~WrittenText() { out.setSink(saved_); }
  WrittenText(const WrittenText&) = delete;
  WrittenText& operator=(const WrittenText&) = delete;

  /// Everything written through the gate since the capture began (or was cleared).
  std::string str() {
    out.flush();
    return text_.str();
  }
  /// Replaces the captured text.
  void str(const std::string& text) {
    out.flush();
    text_.str(text);
  }

 private:
  std::ostringstream text_;
  std::ostream* saved_;
};
