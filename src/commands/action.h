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

/// Reads the next argument as an object and sets objStr from it.
void NewObj();
/// Reads the next argument as a message number; the message symbol of that
/// number, or null when the argument is no number or no such message exists.
Symbol* GetMsg();
/// Writes the marked line for a command that has no translation: the marker,
/// the command's name and its arguments up to the closing parenthesis, which
/// is left for the caller to read.
void YouDoIt(const char* commandName);

/// The marker that begins every comment line written in place of code.
inline constexpr const char* youDoIt = ";============ ";

/// The object reference of the command being translated, ending in a blank.
extern std::string objStr;
