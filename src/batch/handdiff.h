// The hand work in a batch's folder, as a unified diff: for each output that
// differs from the text ZANTO last wrote to it (its record's), the diff from
// that text to the output, which `patch -R -p0` takes back out.
#pragma once

#include <ostream>

#include "batch/batch.h"
#include "batch/disk.h"

/// Writes on `out` the diff of each output (those of the files named, or,
/// with none named, every one that has a record) from its record's text,
/// labelled "OUT (as translated)" and "OUT"; an output deleted since is a
/// diff to /dev/null. Reads only, and takes no lock: a run writing into the
/// folder meanwhile is not waited for. Returns 1 when an output or its
/// record cannot be read or a record is damaged (each said on `err`, the
/// other outputs still shown), 0 otherwise. The disk is one that writes
/// nothing.
int ShowHandWork(const BatchOptions& options, Disk& disk, std::ostream& out, std::ostream& err);
