// The platform layer: how DOS names and DOS text files are found and read on
// this machine. A backslash in a name is a directory separator, names are
// matched without regard to case when the exact name does not exist, and text
// files are read as DOS text mode reads them, a block at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// The path of the regular file that the DOS name stands for: the name itself
/// when it exists, else the path whose parts match the name's parts without
/// regard to case. Nothing when no regular file matches.
std::optional<std::string> ResolveDosPath(const std::string& name);

/// A DOS text file open for reading: a carriage return and line feed pair is
/// read as one line feed, and a Ctrl-Z ends the text. The file is opened once,
/// without waiting on it, and only a regular file counts as opened: a FIFO, a
/// device or a directory by that name is a file that cannot be opened.
class DosTextFile {
 public:
  /// Opens the file that the DOS name stands for (the name as written first,
  /// then its parts matched without regard to case).
  explicit DosTextFile(const std::string& name);
  ~DosTextFile();
  DosTextFile(const DosTextFile&) = delete;
  DosTextFile& operator=(const DosTextFile&) = delete;

  /// True when the file could be opened (also after its text has been read).
  bool opened() const { return opened_; }
  /// Why the file could not be opened, as the system says it ("Too many open
  /// files"); empty when it was, or when no file of that name exists.
  const std::string& openError() const { return openError_; }
  /// Reads the next text into dst, at most size characters (size at least 2);
  /// the number read, 0 at the end of the text. A read error ends the text.
  size_t read(char* dst, size_t size);
  /// True when every character of the text has been read.
  bool atEnd() const { return ended_ && !heldCR_; }
  /// Closes the file; further reads find the end of the text.
  void close();

 private:
  /// Joins the CR LF pairs of a block in place and holds back a carriage
  /// return that ends it; the block's new length.
  size_t joinLineEnds(char* text, size_t length);

  void NoteOpenError();

  int fd_ = -1;
  bool opened_ = false;
  std::string openError_;
  bool heldCR_ = false;  ///< a carriage return at the end of the last block, not yet given
  bool ended_ = false;   ///< the end of the file or a Ctrl-Z has been reached
};

/// Reads the whole file that the DOS name stands for as DOS text (as
/// DosTextFile reads it). Nothing when the file cannot be opened.
std::optional<std::string> ReadDosText(const std::string& name);

/// The names of the regular files in the pattern's directory whose names match
/// the pattern's name part ('*' any run, '?' one character, without regard to
/// case), sorted by their lower-cased names. Only the found names are given,
/// without the directory.
std::vector<std::string> FindDosFiles(const std::string& pattern);
