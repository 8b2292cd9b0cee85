// The program's own name, as messages and the usage text show it: the name
// part of the path the program was started with, in lower case.
#pragma once

#include <string>

/// The name set by the last GetProgName; empty at start.
extern std::string progName;

/// Sets progName to the name part of path (no directory, no extension) in
/// lower case, held whole, and returns it. A null path gives an empty name.
const char* GetProgName(const char* path);
