// The preview of a batch: the run with nothing changed. Its report is the
// run's; its standard output is the unified diff of every output the run
// would change or make, which `patch -p0` applies to give the run's outputs.
#pragma once

#include <ostream>

#include "batch/batch.h"

/// Runs the batch on a dry-run disk, writes the diff on `out` and returns
/// the run's status.
int PreviewRun(const BatchOptions& options, std::ostream& out, std::ostream& err);
