// A translation for a unit test: fresh, with nothing open, its output gate
// writing into a string and its messages into another, so that a test sees
// every character written so far.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "reader/translation.h"

class TestTranslation {
 public:
  explicit TestTranslation(bool verbose = false)
      : t_(std::make_unique<Translation>(messages_, &written_, verbose)) {}

  Translation& operator*() { return *t_; }
  Translation* operator->() { return t_.get(); }

  /// Everything written through the gate so far.
  std::string written() {
    t_->out.flush();
    return written_.str();
  }
  /// The warnings given so far.
  std::string messages() const { return messages_.str(); }

 private:
  std::ostringstream written_, messages_;
  std::unique_ptr<Translation> t_;
};
