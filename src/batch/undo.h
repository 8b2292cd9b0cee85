// Undo: each output a run merged with hand work gets back its text and its
// record as they were before that merge, from the generation kept (kept.h),
// unless it was changed after the merge.
#pragma once

#include <ostream>

#include "batch/batch.h"

/// Puts back the outputs of the files named (with none named, every output
/// that has a kept generation) and reports each on `err`; returns 1 when one
/// could not be put back, 0 otherwise.
int PutBackMerges(const BatchOptions& options, std::ostream& err);

/// The same on the disk given.
int PutBackMerges(const BatchOptions& options, Disk& disk, std::ostream& err);
