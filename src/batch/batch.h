// Batch mode: every file named is translated in a run of its own into a file
// of its own in one folder, written whole or not at all, with a line for each
// file and a summary on the error stream.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

/// The name a file's translation takes in the output folder: the base name
/// with ".vyr" for a room file, the name and extension as they are otherwise.
std::string OutputName(const std::string& source);

/// Translates each file into the folder (made when missing), with -v when
/// verbose is set; returns 0 when every file was translated and no output
/// holds a conflict, 1 otherwise.
int TranslateAll(const std::vector<std::string>& files, const std::string& dir, std::ostream& err,
                 int16_t verbose);
