// Undo: each output a run merged with hand work gets back its text and its
// record as they were before that merge, from the generation kept (kept.h),
// unless it was changed after the merge. With no file named, the merges of
// the most recent run that merged are put back; the others stay kept.
#pragma once

#include <ostream>

#include "batch/batch.h"
#include "batch/disk.h"

/// Puts back the outputs of the files named (with none named, every output
/// whose kept generation the most recent run among them made) and reports
/// each on `err`, then the generations of earlier runs left kept; returns 1
/// when one could not be put back, 0 otherwise.
int PutBackMerges(const BatchOptions& options, Disk& disk, std::ostream& err);

/// The undo with nothing changed: its report on `err` is the undo's, and on
/// `out` goes the unified diff of every output it would put back, which
/// `patch -p0` applies. Returns the undo's status.
int PreviewUndo(const BatchOptions& options, std::ostream& out, std::ostream& err);
