// The gated output and the source files that keep the gate's count. Every
// piece of translated text passes through `out`, which drops what is produced
// while an included file is read unless the verbose switch was given.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "reader/input.h"

extern int16_t fileDepth;  ///< the number of source files open at the moment
extern int16_t verbose;    ///< set by -v: the gate is always open

/// The gated writer over the translation's stream.
class Output {
 public:
  /// True when text written now reaches the stream.
  bool isOpen() const { return isOpenAt(fileDepth); }
  /// True when text written at the given file depth reaches the stream.
  bool isOpenAt(int depth) const { return depth <= 1 || verbose != 0; }

  Output& operator<<(const char* text);
  Output& operator<<(const std::string& text);
  Output& operator<<(int n);
  Output& operator<<(long n);
  Output& put(char c);
  /// Writes the text gated as at the given file depth.
  Output& writeAt(int depth, const char* text);

  std::ostream* stream = nullptr;  ///< standard output unless a caller redirects it
};

extern Output out;

/// A source file that counts itself in fileDepth while it is open.
class SourceFile : public InputFile {
 public:
  using InputFile::InputFile;
  void close() override;
};

/// Opens the named file as the next source: raises fileDepth, makes it the
/// current source and reads its first line. A file that cannot be opened ends
/// the run with "Can't open " and its name.
void OpenSourceFile(const std::string& name);

/// The most source files that may be open at once.
constexpr int MAX_OPEN_FILES = 64;
