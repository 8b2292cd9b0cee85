// What a run of a batch does with an output that may have been changed by
// hand since the batch last wrote it. The record (the exact text last written)
// tells a file untouched since from one changed by hand; a file changed by
// hand keeps its changes, merged with those of the new translation. This is
// the batch's pure core: it reads nothing and writes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/disk.h"
#include "batch/merge.h"
#include "batch/records.h"

/// What became of an output, each with the words its line shows after the
/// output's name.
enum class OutputState {
  Fresh,             ///< there was none: the translation is written
  Replaced,          ///< untouched since it was written: the new translation replaces it
  Unchanged,         ///< it already holds the new translation
  KeptByHand,        ///< changed by hand, and the translation is the one it was made from
  Merged,            ///< changed by hand: the new translation's changes are merged in
  KeptReadOnly,      ///< its owner made it read-only
  KeptConflicts,     ///< it holds conflict markers: nothing happens until they are resolved
  Adopted,           ///< it had no good record: the translation becomes its record, it stays
  AlreadyRecorded,   ///< asked to adopt, it has a good record: it is left alone
  NoRecord,          ///< it exists, differs from the translation and has no record: refused
  RecordDamaged,     ///< its record fails its check: refused
  RecordUnreadable,  ///< the system could not read its record: refused, nothing changes
};

/// The words after an output's name in its line ("" for none); a merge
/// that left conflicts says how many instead.
std::string StateWords(OutputState state, long conflicts);

/// Whether the state leaves the output's file not translated.
bool Refused(OutputState state);

/// What a plan starts from.
struct PlanInput {
  const std::string& next;   ///< the new translation
  const FileText& current;   ///< the output as it stands
  const RecordRead& record;  ///< its record
  bool adopt = false;        ///< take outputs without a good record as they stand
  /// The conflict labels of the output as changed by hand (ours), the
  /// earlier translation (base) and the new one (theirs).
  Labels labels{};
};

/// The plan for one output.
struct Rerun {
  OutputState state = OutputState::Fresh;
  std::optional<std::string> out;  ///< the text the output gets, when it changes
  bool record = false;             ///< whether the new translation becomes the record
  long conflicts = 0;              ///< the conflicts a merge left
};

/// Plans what happens to an output, as it stands with its record, given its
/// new translation.
Rerun PlanRerun(const PlanInput& input);

/// The markers of work left for a person in the text, wherever they stand in
/// a line.
long CountMarkers(std::string_view text);

/// The conflicts the text holds: the lines that open one ("<<<<<<< ").
long CountConflicts(std::string_view text);

/// Whether a line of the text is a conflict marker: one that begins with
/// "<<<<<<< ", "||||||| " or ">>>>>>> ", or is exactly "=======" (a CR before
/// its line feed allowed).
bool HasConflictMarkers(std::string_view text);
