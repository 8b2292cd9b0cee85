// A source renamed: the porter renamed a source file (rm4.cg to rm5.cg), and
// its output, the output's record and its kept generation take the names of
// the new source's output, through the record folder's journal. The new
// source is then translated as a batch translates it: the record, the old
// name's translation, is the base the new translation is merged with, so
// what the new name changes (a room's script number and names) reaches the
// hand work, and the hand work stays.
#pragma once

#include <ostream>

#include "batch/batch.h"
#include "batch/disk.h"

/// Gives the output of the old source, options.files[0], the name of the
/// output of the new source, options.files[1], says so on `err` and
/// translates the new source into the folder, reporting as a batch does.
/// Refused on `err`, with nothing changed, when the old source's output has
/// no record in the folder, the new source does not exist, or the new
/// source's output, record or kept generation does. Returns 0 when the
/// output is renamed and translated without a conflict, 1 otherwise. The
/// translation opens the disk again.
int RenameSource(const BatchOptions& options, Disk& disk, std::ostream& err);
