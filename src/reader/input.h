// Input sources: the stack of open source files that the token reader reads
// from. Opening a source pushes it, so an included file is read before the rest
// of the file that includes it; a source that is used up is popped and
// destroyed, and reading goes on in the source below where it stopped. The
// source files count themselves in the input's fileDepth, which the output
// gate reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "support/dosfs.h"
#include "support/list.h"

struct Translation;

/// A source of text lines with a line counter and a read position.
class InputSource : public Object {
 public:
  explicit InputSource(const char* name) : Object(name) {}
  /// Releases what the source holds open; the stack calls it when it pops the source.
  virtual void close() {}
  /// Reads the next line; returns 0 when the whole input is used up.
  virtual int next() { return 0; }
  /// Reads the next line of this source only; 0 at its end (nothing is popped).
  virtual int nextInFile() { return 0; }
  /// True when the current piece ends inside a line that the next piece of
  /// this source goes on with (no line feed ends it).
  virtual bool goesOn() const { return false; }
  /// Reading goes on in this source after the one above it was used up.
  virtual void resume() {}

  int lineNo = 0;             ///< the number of lines read so far
  const char* pos = nullptr;  ///< the next unread character of the current line
};

/// A file read as DOS text, delivered a line at a time however long the line
/// is. The text is read a block at a time; each piece is handed out where it
/// stands in the block, with a NUL written after it. A line longer than the
/// block comes in several pieces, cut after a blank where the block holds
/// one; the line counter counts lines, not pieces.
class InputFile : public InputSource {
 public:
  /// Opens the named file as a source of the translation; isOpen() tells
  /// whether it could be opened.
  InputFile(Translation& t, const char* name);
  bool isOpen() const { return open_; }
  /// Why it could not be opened, as the system says it; empty when it was or
  /// when there is no such file.
  const std::string& openError() const { return file_.openError(); }

  /// Reads the next piece of this file, or pops the stack at its end; returns
  /// 1 while there is a line to read from in this source or a source below it.
  int next() override;
  int nextInFile() override;
  bool goesOn() const override { return goesOn_; }
  void resume() override;
  void close() override;

 protected:
  Translation& t_;  ///< the translation whose source this is

 private:
  /// Moves the unread text to the front of the block and reads more behind it.
  void refill();

  DosTextFile file_;
  std::unique_ptr<char[]> block_;  ///< the text read, with room for the NUL after a piece
  size_t begin_ = 0;               ///< where the next piece begins in block_
  size_t end_ = 0;                 ///< the end of the text in block_
  char* cut_ = nullptr;            ///< the character the NUL after the current piece covers
  char cutChar_ = 0;               ///< what stood there
  unsigned serial_;                ///< tells this source from every other one, for Sources::file
  bool open_ = false;
  bool goesOn_ = false;  ///< the current piece ends inside a line
};

/// A source file that counts itself in the input's fileDepth while it is
/// open.
class SourceFile : public InputFile {
 public:
  using InputFile::InputFile;
  void close() override;
};

/// The stack of open sources; the first entry is the current one. It owns its sources.
class InputStack : public List {
 public:
  InputStack() : List(10) {}
  ~InputStack() override;

  /// Puts the source on top of the stack; it becomes the current source.
  void push(InputSource* s);
  /// Closes and destroys the current source; returns 1 if a source is left.
  int pop();
  /// Destroys every source without closing it and empties the stack.
  void clear();

  InputSource* current = nullptr;
  unsigned long changes = 0;  ///< sources pushed and popped so far
};

/// The input of a translation: the stack of open sources, the place of the
/// line last read and the count of the source files open.
struct Sources {
  InputStack stack;
  int line = 0;             ///< the line number of the line last read from a file
  std::string file;         ///< the name of the file that line came from
  unsigned lastSerial = 0;  ///< the serial number given to the last source opened
  unsigned fileSerial = 0;  ///< the serial number of the source `file` names
  /// The source files open at the moment: the reader counts them, the output
  /// gate reads the count.
  int16_t fileDepth = 0;
};

/// Pushes an opened file onto the stack and reads its first line; a file that
/// did not open ends the run with "Can't open " and its name.
void StartFile(Translation& t, std::unique_ptr<InputFile> file);

/// Opens the named file as the next source: raises fileDepth, makes it the
/// current source and reads its first line. A file that cannot be opened ends
/// the run with "Can't open " and its name.
void OpenSourceFile(Translation& t, const std::string& name);

/// The most source files that may be open at once.
constexpr int MAX_OPEN_FILES = 64;

/// The place of the reader for messages: "name:line: " of the current source,
/// or of the last line read once the input is used up; empty before any file.
std::string Where(const Translation& t);
/// Ends the run with the message, preceded by the reader's place.
[[noreturn]] void SourceFatal(const Translation& t, const std::string& message);
/// Writes a warning, preceded by the reader's place, to the error stream;
/// when the two streams share one file, after the translation written so far.
/// To a stream apart from the translation the warnings go in blocks
/// (MessageState::handOn), all of them before the run ends.
void Warn(Translation& t, const std::string& message);
/// Warn with the message in pieces, written one after the other.
void Warn(Translation& t, std::initializer_list<std::string_view> message);
