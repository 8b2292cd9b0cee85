// Where the port stands, as one HTML page: the status's summary and a table
// of every output with its counts and a bar of its lines, then each output
// with its lines numbered and those left for a person marked, each beside the
// QEX line it came from, then those QEX sources. The page holds everything it
// shows (no file or address outside it) and reads with scripts off.
#pragma once

#include <ostream>

#include "batch/batch.h"
#include "batch/disk.h"

/// Writes the page of the folder's outputs (those the status would show) on
/// `out`; reads only, and writes nothing else. A file named whose output
/// cannot be read is named on `err` as the status names it. Returns the
/// status's exit status. The disk is one that writes nothing.
int WriteReport(const BatchOptions& options, Disk& disk, std::ostream& out, std::ostream& err);
