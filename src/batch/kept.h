// The kept generation of a merged output: when a run rewrites an output that
// holds hand work, the output's text and its record as they were are kept,
// with the text the run gives it, in the record folder's folder of kept
// generations: the journal of that update, moved there once the update is
// complete (see records.h). `zanto --undo` puts them back. One generation is
// kept: a later merge replaces it. The form of earlier versions, a gzip
// member of its own, is still read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/disk.h"
#include "batch/ownnames.h"
#include "batch/recordfile.h"
#include "batch/sizecap.h"

/// The folder of kept generations in the record folder. It bears the record
/// folder's own name: the one name whose record no output can have, since an
/// output of that name would be the record folder itself.
inline constexpr const char* KEPT_FOLDER = RECORD_FOLDER;

/// An output's text and record before a merge, and the text the merge gave it.
struct KeptGeneration {
  std::string before;  ///< the output's text before the merge
  RecordText record;   ///< its record before the merge
  std::string after;   ///< the text the merge gave it
  uint64_t run = 0;    ///< the run that merged it (RunStamp); 0 when not known
};

/// The form of earlier versions.
std::string EncodeKept(const KeptGeneration& kept);
/// The generation in the bytes; nothing when they fail any check (their gzip
/// form, their heading, their lengths, data longer than `limit`), and then
/// `why`, when given, says which.
std::optional<KeptGeneration> DecodeKept(std::string_view bytes, size_t limit = MAX_KEPT_BYTES,
                                         std::string* why = nullptr);

/// A kept generation as found in the folder.
struct KeptRead {
  /// Unreadable: the system could not read it; it is not known to be damaged.
  enum Kind { Missing, Good, Damaged, Unreadable } kind = Missing;
  KeptGeneration kept;
  std::string error;  ///< why it is damaged or unreadable
};

KeptRead ReadKept(Disk& disk, const std::string& name);
