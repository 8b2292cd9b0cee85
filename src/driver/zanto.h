// The driver: the program proper. It takes the switches and command files off
// the command line and translates the first file named, or, in batch mode,
// every file named into a folder; a fatal error becomes its message and exit
// status 1.
#pragma once

#include <ostream>
#include <string>
#include <vector>

/// Runs the whole program on the arguments (the program path first), writing
/// the translation to out and the messages to err; returns the exit status.
/// Every run starts from the program's initial state.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
