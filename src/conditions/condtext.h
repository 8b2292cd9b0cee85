// The text a condition is written into: pieces appended to a buffer, with
// the QEX name form of a word written in place, so that a condition of many
// terms costs no stream operation per piece and no temporary string per name.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "output/output.h"
#include "support/textbuffer.h"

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
    if (name.underscored()) text_ += '_';
    text_ += name.word;
    return *this;
  }
  /// The pieces one after the other, with room made for all of them at once.
  void pieces(std::initializer_list<std::string_view> pieces) { text_.append(pieces); }
  /// What goes before a word to write it in its QEX name form.
  static std::string_view Prefix(QexName name) { return name.underscored() ? "_" : ""; }

 private:
  TextBuffer& text_;
};
