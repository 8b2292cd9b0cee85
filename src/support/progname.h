// The program's own name, as messages and the usage text show it: the name
// part of the path the program was started with, in lower case.
#pragma once

#include <string>

/// The name part of path (no directory, no extension) in lower case, held
/// whole. A null path gives an empty name.
std::string GetProgName(const char* path);
