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
/// Every run starts from the program's initial state. sharedFile says that
/// out and err write one file (a merged stream), so that a message must wait
/// for the translation written before it; otherwise the translation is handed
/// on in large pieces. When out and err are the same stream, a message goes
/// into the translation's buffer at its place, with no write of its own.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        bool sharedFile = true);
