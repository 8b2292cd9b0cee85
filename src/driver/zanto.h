// The driver: the program's entry and the frame of every translation. It takes
// the switches and command files off the command line, prepares the symbol
// tables, writes the script's opening lines, runs the main loop over the one
// source file and writes the closing lines. It also owns the room header.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

extern int16_t haveCode;      ///< 1 once the room header has been written
extern std::string gameName;  ///< the base name of the source file

/// Translates one source file completely.
void Translate(const char* name);

/// Writes the room's opening lines and sets haveCode.
void RoomHeader();

/// Writes the room header in front of a statement that produces code, unless
/// it has been written or the statement's output is dropped by the gate.
void StatementHeader();

/// Translates one file from the program's initial state (the switches
/// aside) into outStream, with its messages on err; a fatal error's message is
/// written where it belongs. Returns 0, or 1 after a fatal error.
int TranslateOne(const std::string& name, std::ostream& outStream, std::ostream& err);

/// Runs the whole program on the arguments (the program path first), writing
/// the translation to out and the messages to err; returns the exit status.
/// Every run starts from the program's initial state.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
