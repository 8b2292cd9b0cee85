// What a record keeps about an output, and the one form it takes inside the
// record's gzip member: a heading with the form's version, a line of the
// pieces' lengths, then the pieces one after the other (the source's path,
// the text last written, the places of its lines, the files its translation
// read). Records, the journal and
// the kept generations all hold records in this form, and only this module
// reads or writes it. The path and the text stand inside the compressed data
// alone, so no text tool run over the folder reaches them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A record as read back.
struct RecordText {
  std::string text;    ///< the text last written to the output
  std::string source;  ///< its source's path relative to the output folder; may be empty
  /// Where each line of the text came from, as EncodePlaces writes it; empty
  /// when the record does not say (a record of an earlier version).
  std::string places{};
  /// The files its translation read, as EncodeInputs writes them; empty when
  /// the record does not say.
  std::string inputs{};
};

/// A record's pieces, where they stand.
struct RecordRef {
  std::string_view text, source, places, inputs;
};

inline RecordRef RecordRefOf(const RecordText& record) {
  return {record.text, record.source, record.places, record.inputs};
}

/// The body of the record: its heading, which `heading` keeps, then the
/// pieces where they stand, to be written one after the other.
std::vector<std::string_view> BodyPieces(const RecordRef& record, std::string& heading);
/// Whether the data begins as a body does.
bool LooksLikeBody(std::string_view data);
/// The record in the body; nothing when the body fails any check (its
/// heading, its lengths, places that do not fit its text).
std::optional<RecordText> DecodeBody(std::string_view body);

/// The place a line of a translation came from: a line of one of the
/// places' files (`file` counts from 1), or none (`file` is 0).
struct LinePlace {
  uint32_t file = 0;
  uint32_t line = 0;
  bool operator==(const LinePlace&) const = default;
};

/// The places of a text's lines.
struct Places {
  std::vector<std::string> files;  ///< the sources, relative to the output folder
  std::vector<LinePlace> lines;    ///< one for each line of the text
  /// The lines (counted from 1) that hold words copied untranslated, in order.
  std::vector<uint32_t> unknown;
};

/// The lines of a text: its line feeds, and one more for a last line
/// without one.
size_t LinesOf(std::string_view text);
std::string EncodePlaces(const Places& places);
/// The places of a text of `lines` lines; nothing when they fail a check
/// (their form, a line count other than the text's, a file not listed).
std::optional<Places> DecodePlaces(std::string_view encoded, size_t lines);

/// A file a translation read (its source or a file it includes), as it was
/// then: its path relative to the output folder, its size and a hash of its
/// bytes (HashBytes).
struct SourceInput {
  std::string path;
  uint64_t size = 0;
  uint64_t hash = 0;
  bool operator==(const SourceInput&) const = default;
};
std::string EncodeInputs(const std::vector<SourceInput>& inputs);
/// The inputs encoded; nothing when they fail a check.
std::optional<std::vector<SourceInput>> DecodeInputs(std::string_view encoded);
