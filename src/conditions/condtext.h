// The text a condition is written into: pieces appended to a buffer, with
// the QEX name form of a word written in place, so that a condition of many
// terms costs no stream operation per piece and no temporary string per name.
#pragma once

#include <string>
#include <string_view>

#include "support/textbuffer.h"

/// A word to be written in its QEX name form: a leading underscore, unless
/// the word begins with a digit.
struct QexName {
  std::string_view word;
};
inline QexName Qex(std::string_view word) {
  return {word};
}

/// Text appended to a buffer, piece by piece.
class CondText {
 public:
  explicit CondText(TextBuffer& text) : text_(text) {}

  CondText& operator<<(std::string_view piece) {
    text_ += piece;
    return *this;
  }
  CondText& operator<<(const char* piece) { return *this << std::string_view(piece); }
  CondText& operator<<(const std::string& piece) { return *this << std::string_view(piece); }
  CondText& operator<<(QexName name) {
    if (name.word.empty() || name.word[0] < '0' || name.word[0] > '9') text_ += '_';
    text_ += name.word;
    return *this;
  }

 private:
  TextBuffer& text_;
};
