// The platform layer: how DOS names and DOS text files are found and read on
// this machine. A backslash in a name is a directory separator, names are
// matched without regard to case when the exact name does not exist, and text
// files are read as DOS text mode reads them.
#pragma once

#include <optional>
#include <string>
#include <vector>

/// The path of the regular file that the DOS name stands for: the name itself
/// when it exists, else the path whose parts match the name's parts without
/// regard to case. Nothing when no regular file matches.
std::optional<std::string> ResolveDosPath(const std::string& name);

/// Reads the regular file that the DOS name stands for as DOS text: a carriage
/// return and line feed pair becomes one line feed, a Ctrl-Z ends the text.
/// Nothing when the file cannot be opened.
std::optional<std::string> ReadDosText(const std::string& name);

/// The names of the regular files in the pattern's directory whose names match
/// the pattern's name part ('*' any run, '?' one character, without regard to
/// case), sorted by their lower-cased names. Only the found names are given,
/// without the directory.
std::vector<std::string> FindDosFiles(const std::string& pattern);
