// The output gate: every piece of translated text passes through `out`, which
// drops what is produced while an included file is read unless the verbose
// switch was given. Text that passes is gathered in a buffer of the gate's own
// and handed to the sink stream in large chunks; flush() hands on the rest.
// The driver flushes at the end of each translation. When the messages go to
// the very stream the translation goes to (the two streams write one file),
// a message enters the gate's buffer at its place, past the gate, so that the
// order holds without a write of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "output/places.h"
#include "support/shorttext.h"

/// The marker that begins every comment line written in place of code: the
/// work left for the person who finishes the port.
inline constexpr const char* youDoIt = ";============ ";

/// A word to be written in its QEX name form: a leading underscore, unless
/// the word begins with a digit.
struct QexName {
  std::string_view word;
  bool underscored() const { return word.empty() || word[0] < '0' || word[0] > '9'; }
};
/// Tags a word so that the output writes it in its QEX name form.
inline QexName AsQexName(std::string_view word) {
  return {word};
}

/// The gate's buffer: text gathered here goes to the sink when the buffer is
/// full or flushed.
class OutputBuffer : public std::streambuf {
 public:
  OutputBuffer();

  /// Adds the text to the buffer, handing the buffer on first when it is full.
  void append(const char* text, size_t length) {
    if (length <= static_cast<size_t>(epptr() - pptr())) {
      CopyText(pptr(), text, length);
      pbump(static_cast<int>(length));
    } else {
      spill(text, length);
    }
  }
  /// Hands the gathered text to the sink (dropped when there is none).
  void drain();
  /// How many characters were appended so far.
  size_t written() const { return drained_ + static_cast<size_t>(pptr() - pbase()); }

  std::ostream* sink = nullptr;

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* text, std::streamsize length) override;
  int sync() override;

 private:
  /// append for text that does not fit in the room left.
  void spill(const char* text, size_t length);

  std::unique_ptr<char[]> buffer_;
  size_t drained_ = 0;  ///< the characters handed on (or dropped) so far
};

/// The file depth of the file being translated: what is written while no file
/// it includes is open passes the gate.
inline constexpr int MAIN_FILE_DEPTH = 1;

/// The gated writer over the translation's stream.
class Output {
 public:
  /// A gate that reads the number of source files open from the count its
  /// owner keeps.
  explicit Output(const int16_t& fileDepth) : fileDepth_(fileDepth) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool verbose = false;        ///< set by -v: the gate is always open
  long markedLines = 0;        ///< the marked lines that passed the gate
  PlaceLog* places = nullptr;  ///< where the places of the text are noted; none: not noted

  /// Notes the reader's place, when places are noted (see PlaceLog::note).
  void notePlace(unsigned serial, std::string_view name, int line) {
    if (places) places->note(buffer_.written(), serial, name, line);
  }
  /// Notes that a word copied untranslated is written next, when places are
  /// noted and the word passes the gate.
  void noteUnknown() {
    if (places && isOpen()) places->noteUnknown(buffer_.written());
  }

  /// True when text written now reaches the stream.
  bool isOpen() const { return isOpenAt(fileDepth_); }
  /// True when text written at the given file depth reaches the stream.
  bool isOpenAt(int depth) const { return depth <= MAIN_FILE_DEPTH || verbose; }

  Output& operator<<(const char* text) {
    if (isOpen()) buffer_.append(text, std::strlen(text));
    return *this;
  }
  Output& operator<<(const std::string& text) {
    if (isOpen()) buffer_.append(text.data(), text.size());
    return *this;
  }
  Output& operator<<(std::string_view text) {
    if (isOpen()) buffer_.append(text.data(), text.size());
    return *this;
  }
  Output& operator<<(QexName name) {
    if (!isOpen()) return *this;
    if (name.underscored()) buffer_.append("_", 1);
    buffer_.append(name.word.data(), name.word.size());
    return *this;
  }
  Output& operator<<(int n);
  Output& operator<<(long n);
  Output& put(char c) {
    if (isOpen()) buffer_.append(&c, 1);
    return *this;
  }
  /// Writes the marker that begins a marked line, and counts the line.
  Output& mark() {
    if (isOpen()) ++markedLines;
    return *this << youDoIt;
  }
  /// Writes the text gated as at the given file depth.
  Output& writeAt(int depth, const char* text);
  /// Puts a message in after the text written so far, whatever the gate
  /// says: for a message to the stream that is the sink (see writesTo).
  void message(std::string_view text) { buffer_.append(text.data(), text.size()); }
  /// True when the sink writes into the same buffer as the stream, so that
  /// a message to the stream belongs in the gate's buffer to keep its place.
  bool writesTo(const std::ostream& stream) const {
    return buffer_.sink && buffer_.sink->rdbuf() == stream.rdbuf();
  }

  /// Flushes what was written to the old sink, then writes to the new one
  /// (null: the text is dropped).
  void setSink(std::ostream* sink);
  /// Hands every character written so far to the sink and flushes it; true
  /// when the sink has taken everything (it is in a good state).
  bool flush();

 private:
  const int16_t& fileDepth_;  ///< the number of source files open at the moment
  OutputBuffer buffer_;
};
