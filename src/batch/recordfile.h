// The forms of the files in the record folder. A record is one gzip member
// whose data is the record's body (see recordbody.h), with nothing but the
// form in its header: text tools do not match inside it, `zcat` shows it, and
// the member's CRC-32 and length show any change made to it. The journal is a
// gzip member too, holding one pending update. Records of earlier versions,
// plain text or a gzip member of the text alone with the source's path in its
// header's comment, are still read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/recordbody.h"
#include "batch/sizecap.h"

/// The gzip member of the data, its header naming no file and holding no comment.
std::string Gzip(std::string_view data);
/// The gzip member of the pieces' data, one after the other.
std::string Gzip(const std::vector<std::string_view>& pieces);

/// What a gzip member holds.
struct Gunzipped {
  std::string data, comment, error;
  bool hasComment = false;  ///< whether its header holds a comment
};
/// The data and comment of a gzip member; an error (why the bytes are not a
/// whole, unchanged member) when they are not one, or "too large" when its
/// data would be longer than `limit` bytes: inflating stops there, so that a
/// small member that inflates to gigabytes costs no more than the limit.
Gunzipped Gunzip(std::string_view bytes, size_t limit);
/// Gunzip's error for a member whose data is longer than its bound.
inline constexpr const char* GUNZIP_TOO_LARGE = "too large";

/// Whether the bytes begin as a gzip member does.
bool LooksGzipped(std::string_view bytes);

std::string EncodeRecord(const RecordText& record);
/// The record in the bytes, or why they hold none (`error` set). A record
/// whose text is longer than `limit` (no output can be: the batch reads none
/// past the cap) is "too large".
struct DecodedRecord {
  RecordText record;
  std::string error;
  bool earlierForm = false;  ///< the text alone, its source in the header's comment
};
DecodedRecord DecodeRecord(std::string_view bytes, size_t limit = MAX_FILE_BYTES);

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
  uint64_t run = 0;           ///< the run that made it (RunStamp); 0 when not known
};

/// An update's pieces as the journal notes them, each where it stands.
struct JournalPieces {
  std::string_view name;
  RecordRef record;
  std::string_view out;
  bool keeps = false;
  std::string_view before;
  RecordRef beforeRecord;
  uint64_t run = 0;
};

/// What tells a run from the runs before it, and when it was: the time it
/// began, in microseconds since 1970.
uint64_t RunStamp();

std::string EncodeJournal(const JournalEntry& entry);
std::string EncodeJournalPieces(const JournalPieces& entry);
/// The entry in the journal's bytes; nothing when they fail any check (its
/// form, its lengths, its sums, a name that is no output's name, data longer
/// than `limit`).
std::optional<JournalEntry> DecodeJournal(std::string_view bytes, size_t limit = MAX_JOURNAL_BYTES);

/// The file of the record folder that notes the sources whose last run
/// failed, until a run translates them.
inline constexpr const char* FAILED_RUNS_NAME = ".zanto-failed";

/// A source whose last run failed: its output's name, the source's path
/// relative to the output folder, and the message that ended the run.
struct FailedRun {
  std::string output, source, message;
  bool operator==(const FailedRun&) const = default;
};

std::string EncodeFailedRuns(const std::vector<FailedRun>& runs);
/// The failed runs in the bytes; nothing when they fail any check.
std::optional<std::vector<FailedRun>> DecodeFailedRuns(std::string_view bytes);

/// A rename in progress: an output, its record and its kept generation
/// taking a new name, all three or none (see records.h). The journal notes
/// the two names alone.
struct JournalMove {
  std::string from, to;
  bool operator==(const JournalMove&) const = default;
};

std::string EncodeMoveJournal(const JournalMove& move);
/// The rename in the journal's bytes; nothing when they hold no rename or
/// fail any check (a name that is no output's name, or one of ZANTO's own).
std::optional<JournalMove> DecodeMoveJournal(std::string_view bytes);
