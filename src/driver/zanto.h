// The driver: the program's entry and the frame of every translation. It takes
// the switches and command files off the command line, prepares the symbol
// tables, writes the script's opening lines, runs the main loop over the one
// source file and writes the closing lines.
#pragma once

#include <ostream>
#include <string>
#include <vector>

/// Translates one source file completely.
void Translate(const char* name);

/// What became of translating one file.
struct FileRun {
  int status = 0;     ///< 0, or 1 after a fatal error
  long warnings = 0;  ///< the warnings the translation gave
};

/// Translates one file from the program's initial state (the switches
/// aside) into outStream, with its messages on err; a fatal error's message is
/// written where it belongs.
FileRun TranslateOne(const std::string& name, std::ostream& outStream, std::ostream& err);

/// Runs the whole program on the arguments (the program path first), writing
/// the translation to out and the messages to err; returns the exit status.
/// Every run starts from the program's initial state.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
