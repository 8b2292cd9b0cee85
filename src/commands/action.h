// Command translation: the dispatcher of the numbered QEX commands, the helpers
// all command handlers share, and the assignment statements.
#pragma once

struct Translation;

#include <span>
#include <string>
#include <string_view>

#include "symbols/symbol.h"

/// Translates one command statement; the command word has just been read.
void Action(Translation& t, Symbol& command);
/// Translates a statement that begins with a variable: the variable is the
/// previous token, the word after it the current one, whose symbol is op
/// (null when it is none). endOfInput: the input ended right after the variable.
void Infix(Translation& t, const Symbol* op, bool endOfInput);
/// Translates a ++ or -- statement; the operator has just been read.
void Prefix(Translation& t, Symbol& op);
/// Writes the assignment of value to the variable name, both as read; no line end.
void Assign(Translation& t, const char* name, const char* value);

/// The QEX name form: a word beginning with a decimal digit unchanged, any
/// other word with a leading underscore (as AsQexName writes it to the output).
std::string QEX(std::string_view word);
/// Writes the not-supported note when the name is a reserved QEX name.
void CheckVar(Translation& t, std::string_view name);
/// The reserved QEX names: the system variables and flags VYR does not have.
std::span<const std::string_view> ReservedNames();
/// Writes the marker, "not supported: ", the name and a line end.
void NotSupported(Translation& t, std::string_view name);

/// Reads the next argument as an object and sets objStr from it.
void NewObj(Translation& t);
/// Reads the next argument as a message number; the message symbol of that
/// number, or null when the argument is no number or no such message exists.
Symbol* GetMsg(Translation& t);
/// Writes the marked line for a command that has no translation: the marker,
/// the command's name and its arguments up to the closing parenthesis, which
/// is left for the caller to read.
void YouDoIt(Translation& t, const char* commandName);
