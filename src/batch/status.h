// Where the port stands, without translating: each output of a batch's folder
// with its state and the marked lines and conflict markers left in it, in the
// FILE:LINE: form that editors jump through.
#pragma once

#include <ostream>

#include "batch/batch.h"
#include "batch/disk.h"

/// Writes the status of the folder's outputs (those of the files named, or,
/// with none named, every one that has a record) on `out`; reads only.
/// Returns 1 when an output holds a conflict or has a damaged record, 0
/// otherwise. The disk is one that writes nothing.
int ShowStatus(const BatchOptions& options, Disk& disk, std::ostream& out, std::ostream& err);
