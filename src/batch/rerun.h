// What a re-run of a batch does with an output that may have been changed by
// hand since the batch last wrote it. The record (the exact text last written)
// tells a file untouched since from one changed by hand; a file changed by
// hand keeps its changes, merged with those of the new translation.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/wholefile.h"

/// What became of an output.
enum class OutputState {
  Fresh,         ///< there was none: the translation is written
  Replaced,      ///< untouched since it was written: the new translation replaces it
  Unchanged,     ///< it already holds the new translation
  KeptByHand,    ///< changed by hand, and the translation is the one it was made from
  Merged,        ///< changed by hand: the new translation's changes are merged in
  KeptReadOnly,  ///< its owner made it read-only
  NotOurs,       ///< it was not written by a batch: it is left alone
};

/// The plan for one output.
struct Rerun {
  OutputState state = OutputState::Fresh;
  std::optional<std::string> out;  ///< the text the output gets, when it changes
  bool record = false;             ///< whether the new translation becomes the record
};

/// Plans what happens to an output (as it stands, with the record the batch
/// kept of it) given its new translation. The labels name the two sides of a
/// conflict: the output as changed by hand and the new translation.
Rerun PlanRerun(const std::string& next, const FileText& current, const FileText& record,
                const std::string& handLabel, const std::string& nextLabel);

/// The lines of the text that begin with the marker of work left for a person.
long CountMarkedLines(std::string_view text);

/// The conflicts the text holds: the lines that open one ("<<<<<<<").
long CountConflicts(std::string_view text);
