// The forms of the files in the record folder. A record is one gzip member:
// its data is the text the batch last wrote to an output, its header's comment
// the path of the source that output was translated from, relative to the
// output folder. Text tools do not match inside it, `zcat` shows it, and the
// member's CRC-32 and length show any change made to it. The journal is a
// gzip member too, holding one pending update.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// A record as read back.
struct RecordText {
  std::string text;    ///< the text last written to the output
  std::string source;  ///< its source's path relative to the output folder; may be empty
};

/// The gzip member of the data with the comment in its header.
std::string Gzip(std::string_view data, const std::string& comment);

/// The data and comment of a gzip member; an error (why the bytes are not a
/// whole, unchanged member) when they are not one.
struct Gunzipped {
  std::string data, comment, error;
};
Gunzipped Gunzip(std::string_view bytes);

/// Whether the bytes begin as a gzip member does.
bool LooksGzipped(std::string_view bytes);

std::string EncodeRecord(const RecordText& record);
/// The record in the bytes, or why they hold none (`error` set).
struct DecodedRecord {
  RecordText record;
  std::string error;
};
DecodedRecord DecodeRecord(std::string_view bytes);

/// One update of an output in progress: its name, the record it is to get
/// and the text it is to get; for a merge, also the output's text and record
/// before it, to be kept for undo once the merge is written.
struct JournalEntry {
  std::string name;
  RecordText record;
  std::string out;
  bool keeps = false;         ///< whether the text and record before are to be kept
  std::string before{};       ///< the output's text before the update
  RecordText beforeRecord{};  ///< ... and its record
};

std::string EncodeJournal(const JournalEntry& entry);
/// The entry in the journal's bytes; nothing when they fail any check (its
/// form, its lengths, its sums, a name that is no output's name).
std::optional<JournalEntry> DecodeJournal(std::string_view bytes);
