// Batch mode: every file named is translated in a run of its own into a file
// of its own in one folder, written whole or not at all, with a line for each
// file and a summary on the error stream.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class Disk;

/// What a batch is asked to do.
struct BatchOptions {
  std::vector<std::string> files;  ///< the files named, in order
  std::string dir;                 ///< the output folder as the user wrote it
  int16_t verbose = 0;             ///< -v: included files are translated too
  bool adopt = false;              ///< outputs without a good record are recorded as they stand
  long earlierWarnings = 0;        ///< warnings the command line gave before the batch
};

/// The name a file's translation takes in the output folder: the base name
/// with ".vyr" for a room file, the name and extension as they are otherwise.
std::string OutputName(const std::string& source);

/// Translates each file into the folder (made when missing) on the disk
/// given; returns 0 when every file was translated and no output holds a
/// conflict, 1 otherwise.
int TranslateAll(const BatchOptions& options, Disk& disk, std::ostream& err);
