// The room header: the lines that open a room's doit method, written in front
// of the first statement of a room file that produces code. The main loop asks
// for it; the driver sets the game name before the translation begins.
#pragma once

#include <cstdint>
#include <string>

extern int16_t haveCode;      ///< 1 once the room header has been written
extern std::string gameName;  ///< the base name of the source file

/// Writes the room's opening lines and sets haveCode.
void RoomHeader();

/// Writes the room header in front of a statement that produces code, unless
/// it has been written or the statement's output is dropped by the gate.
void StatementHeader();
