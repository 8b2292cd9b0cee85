// The most the batch reads of one file. Everything a batch does with a file
// holds it whole in memory, several times over (the output as it stands, its
// record, the new translation, a merge of the three, their gzip forms), so a
// file past the cap is refused by name instead of being read: an oversized
// output, source or record then fails its own file, not the run. 256 MB keeps
// five times the largest room file the benchmarks translate (50 MB) and still
// bounds one file's share of memory to a few GB at worst.
#pragma once

#include <cstddef>
#include <string>

#include "batch/disk.h"

/// The largest output, source or record text the batch reads, in bytes.
inline constexpr size_t MAX_FILE_BYTES = size_t{256} << 20;

/// Room beside the texts of a record-folder file for its heading, lengths,
/// output name and source path (a header comment is read up to 64 KB).
inline constexpr size_t FILE_FRAME_BYTES = size_t{1} << 17;

/// The most a record keeps of the places of its text's lines: a record whose
/// places would take more keeps none.
inline constexpr size_t MAX_PLACES_BYTES = MAX_FILE_BYTES;

/// The most a record's data may hold: its text, the places of its lines,
/// its source path and the frame around them.
inline constexpr size_t MAX_RECORD_BYTES = MAX_FILE_BYTES + MAX_PLACES_BYTES + FILE_FRAME_BYTES;

/// The most a journal's data may hold: the output's name, its record and
/// new text, and for a merge the output's text and record before it.
inline constexpr size_t MAX_JOURNAL_BYTES =
    2 * MAX_FILE_BYTES + 2 * MAX_RECORD_BYTES + FILE_FRAME_BYTES;

/// The most a kept generation's data may hold: it is the journal of the
/// merge it keeps (the form of earlier versions holds less).
inline constexpr size_t MAX_KEPT_BYTES = MAX_JOURNAL_BYTES;

/// The most of a file in the folder that is read at all: an output's text, a
/// record folder's file in gzip form (which never grows its data by more than
/// a small fraction, and the largest of which is a journal), a kept one.
inline constexpr size_t ReadLimit(Where where) {
  switch (where) {
    case Where::Output:
      return MAX_FILE_BYTES;
    case Where::Records:
      return MAX_JOURNAL_BYTES + MAX_JOURNAL_BYTES / 64;
    case Where::Kept:
      return MAX_KEPT_BYTES + MAX_KEPT_BYTES / 64;
  }
  return MAX_FILE_BYTES;
}

/// Why a file longer than the limit is not read: "it is larger than 256 MB,
/// the most zanto reads".
inline std::string TooLargeReason(size_t limit = MAX_FILE_BYTES) {
  return "it is larger than " + std::to_string(limit >> 20) + " MB, the most zanto reads";
}
