// Where each piece of a translation came from. A batch asks the output gate
// for a log of places: the reader notes each source line it reads, with the
// length of the translation written at that moment, and the statement loop
// notes where a word it could not translate is copied. A line of the
// translation then comes from the place the reader stood at when the line's
// first character was written. A run without the log pays one test per
// source line read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The reader's place when the translation was `offset` bytes long: a line
/// of the log's file `file` (an index into PlaceLog::files).
struct PlaceMark {
  size_t offset = 0;
  uint32_t file = 0;
  uint32_t line = 0;
};

/// The places of one translation, in the order they were noted.
class PlaceLog {
 public:
  /// Notes that the reader stands on the line of the source with the serial
  /// number and name given, with `offset` bytes of translation written.
  void note(size_t offset, unsigned serial, std::string_view name, int line) {
    if (serial != serial_) {
      serial_ = serial;
      file_ = FileIndex(name);
    }
    PlaceMark mark{offset, file_, static_cast<uint32_t>(line < 0 ? 0 : line)};
    // Lines read while nothing was written place nothing: the last one stands.
    if (!marks_.empty() && marks_.back().offset == offset)
      marks_.back() = mark;
    else
      marks_.push_back(mark);
  }
  /// Notes that the translation opened the source of that name.
  void opened(std::string_view name) { FileIndex(name); }
  /// Notes that a word copied untranslated begins at `offset`.
  void noteUnknown(size_t offset) { unknown_.push_back(offset); }

  /// The names of the sources opened, as the translation opened them.
  const std::vector<std::string>& files() const { return files_; }
  const std::vector<PlaceMark>& marks() const { return marks_; }
  /// Where words copied untranslated begin, in the order written.
  const std::vector<size_t>& unknown() const { return unknown_; }

 private:
  uint32_t FileIndex(std::string_view name) {
    for (size_t i = 0; i < files_.size(); ++i)
      if (files_[i] == name) return static_cast<uint32_t>(i);
    files_.emplace_back(name);
    return static_cast<uint32_t>(files_.size() - 1);
  }

  std::vector<std::string> files_;
  std::vector<PlaceMark> marks_;
  std::vector<size_t> unknown_;
  unsigned serial_ = 0;  ///< the serial of the source last noted; 0 before any
  uint32_t file_ = 0;
};
