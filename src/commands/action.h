// Command translation: the dispatcher of the numbered QEX commands, the helpers
// all command handlers share, and the assignment statements.
#pragma once

#include <string>

#include "symbols/symbol.h"

/// Translates one command statement; the command word has just been read.
void Action(Symbol& command);
/// Translates an operator statement; the variable is prevToken, the operator token.
void Infix(Symbol* op);
/// Translates a ++ or -- statement; the operator has just been read.
void Prefix(Symbol& op);
/// Writes the assignment of value to the variable name, both as read; no line end.
void Assign(const char* name, const char* value);

/// The QEX name form: a word beginning with a decimal digit unchanged, any
/// other word with a leading underscore.
std::string QEX(const std::string& word);
/// Writes the not-supported note when the name is a reserved QEX name.
void CheckVar(const char* name);
/// Writes the marker, "not supported: ", the name and a line end.
void NotSupported(const char* name);

/// The marker that begins every comment line written in place of code.
inline constexpr const char* youDoIt = ";============ ";

/// The object reference of the command being translated, ending in a blank.
extern std::string objStr;
