// A batch with no file named translates again every source its folder's
// records name: the porter need not list the whole game again.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "batch/batch.h"

/// The sources that the records of the folder name (and those whose last
/// run failed), each once, in the order of their outputs' names, as paths
/// from the current folder; each one that no longer exists is listed on err
/// as "OUT: its source SRC is gone". Ends the run when the folder holds no
/// record.
std::vector<std::string> RecordedSources(const BatchOptions& options, std::ostream& err);
