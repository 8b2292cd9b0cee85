// The kept generation of a merged output: before a run rewrites an output
// that holds hand work, the output's text and its record as they were are
// kept, with the text the run gives it, in one gzip member in the record
// folder's folder of kept generations. `zanto --undo` puts them back. One
// generation is kept: a later merge replaces it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/disk.h"
#include "batch/recordfile.h"
#include "batch/sizecap.h"

/// The folder of kept generations in the record folder. It bears the record
/// folder's own name: the one name whose record no output can have, since an
/// output of that name would be the record folder itself.
inline constexpr const char* KEPT_FOLDER = ".zanto";

/// An output's text and record before a merge, and the text the merge gave it.
struct KeptGeneration {
  std::string before;  ///< the output's text before the merge
  RecordText record;   ///< its record before the merge
  std::string after;   ///< the text the merge gave it
};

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

/// Keeps the generation of the output of that name, replacing any earlier
/// one; empty, or why it could not be kept. The record folder must exist. It
/// is written whole, as the records are, but not synced: syncing each one
/// alone doubles the time of a run that merges many outputs. After a power
/// cut it may fail its check, and --undo then says it is damaged.
/// The copy gets the permissions given (the output's), or a new file's.
std::string Keep(Disk& disk, const std::string& name, const KeptGeneration& kept,
                 std::optional<Permissions> permissions);
