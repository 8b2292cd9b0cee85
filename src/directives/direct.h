// Definition directives: translates #include, #define, #var, #flag, #view,
// #object, #action, #test, #message and #tokens into VYR definitions and
// registers the declared names in the symbol tables.
#pragma once

struct Translation;

#include <string>
#include <string_view>

#include "symbols/symbol.h"

/// Translates one directive; the directive word has just been read.
void Directive(Translation& t, Symbol& directive);

/// Reads the rest of an #action or #test directive (name, parameter list,
/// number) and registers the name with the given type code (T_ACTION or
/// T_TEST). Returns the new symbol.
Symbol* DefineActTest(Translation& t, TokenKind type);

/// True when a #define of the symbol must make an alias of it: the symbol is a
/// variable, a flag, a command or a test.
bool NeedDefinition(const Symbol& s);

/// The text as a quoted VYR string, wrapped into lines: a space that comes
/// after at least 36 characters of the current line becomes a line feed.
/// The result is always the text's length plus the two quotes.
std::string MakeString(std::string_view text);

/// MakeString of the current token's text.
std::string MakeString(Translation& t);
