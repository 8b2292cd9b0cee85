// The room header: the lines that open a room's doit method, written in front
// of the first statement of a room file that produces code. The main loop asks
// for it; the translation's frame sets the game name before it begins.
#pragma once

#include <string>

struct Translation;

/// The extension of the file's own name (the part after its last `\`, `/` or
/// `:`), from its first dot; empty when the name has no dot. A file is a room
/// file when this is exactly ".cg".
std::string OwnExtension(const std::string& file);

/// Writes the room's opening lines and sets haveCode.
void RoomHeader(Translation& t);

/// Writes the room header in front of a statement that produces code, unless
/// it has been written or the statement's output is dropped by the gate.
void StatementHeader(Translation& t);
