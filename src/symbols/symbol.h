// Symbols: every word that means something to the translator, with the type
// codes that tokens and symbols share, the symbol tables and the search list
// through which every name is looked up (flags, then variables, then the rest).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/hashtbl.h"
#include "support/namestore.h"
#include "support/pool.h"

/// The kinds of tokens and of symbols, which share their codes. A
/// one-character token's kind is its character code (below 128).
enum TokenKind : int16_t {
  T_WORD = 128,       ///< a word or an operator word (token)
  T_DIRECTIVE = 129,  ///< a directive word; value: the directive number
  T_NUMBER = 130,     ///< a number (token); its value is the token's value
  T_VAR = 131,        ///< a variable; value: its number
  T_FLAG = 132,       ///< a flag; value: its number
  T_MESSAGE = 136,    ///< a message; its text is the VYR string
  T_ACTION = 137,     ///< a command (0 to 181) or an assignment operator (256 to 262)
  T_TEST = 138,       ///< a test; value: the test number
  T_KEYWORD = 139,    ///< if, else, &&, ||, goto: values 0 to 4
  T_COMPARE = 140,    ///< ==, !=, >, <: values 0, 1, 2, 3
  T_LABEL = 141,      ///< a word beginning with a colon (token)
  T_INCDEC = 142,     ///< ++ and --: values 1 and 2
  T_EOF = 143,        ///< the end of the input (token)
  T_STRING = 144,     ///< a string in double quotes (token)
};

class Symbol : public Object {
 public:
  Symbol(const char* name, TokenKind type) : Object(name), type(type) {}
  Symbol(std::string_view name, TokenKind type) : Object(name), type(type) {}
  Symbol(NameCopy name, TokenKind type) : Object(name), type(type) {}

  /// Writes the name, ": type: ", the type, " value: " and the value (the text of a message).
  void show(std::ostream& out) const override;

  /// The VYR text of a message symbol; empty for any other symbol.
  virtual const std::string& text() const;

  TokenKind type;
  int16_t value = 0;
};

// A symbol is small, for a room may declare hundreds of thousands: its type
// and value take the room the name leaves at the end of the object.
static_assert(sizeof(void*) != 8 || sizeof(Symbol) == 24, "a symbol takes three words");

/// A symbol of type T_MESSAGE, which holds its VYR text: kept apart from the
/// others, which are many and hold none.
class MessageSymbol final : public Symbol {
 public:
  explicit MessageSymbol(std::string_view name) : Symbol(name, T_MESSAGE) {}
  const std::string& text() const override { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

/// The symbol tables of one translation and the search list through which
/// every name is looked up: flags, then variables, then the main table. The
/// tables point to their symbols; `owned` keeps every symbol made.
struct SymbolTables {
  /// Makes the tables and puts them into the search list.
  SymbolTables();
  SymbolTables(const SymbolTables&) = delete;
  SymbolTables& operator=(const SymbolTables&) = delete;

  HashTbl symbols{253, "symbols"};     ///< built-in words, commands, tests, messages, aliases
  HashTbl vars{89, "variables"};       ///< variables
  HashTbl flags{89, "flags"};          ///< flags
  TblList syms{"symbol tables", 5};    ///< the search list: flags, vars, symbols
  NameStore longNames;                 ///< the names too long to stay in their symbols
  Pool<Symbol> owned;                  ///< made in blocks: a symbol costs no allocation of its own
  std::deque<MessageSymbol> messages;  ///< the message symbols made, as `owned` keeps the others
};

/// Makes a symbol that lives as long as the tables, adds it to the table (in
/// front of its bucket) and gives it the value; a symbol of type T_MESSAGE is
/// a MessageSymbol, with no text yet.
Symbol* AddSymbol(SymbolTables& tables, HashTbl& table, const char* name, TokenKind type,
                  int value = 0);
/// Makes a message symbol, with no text yet, as AddSymbol makes the others.
MessageSymbol* AddMessage(SymbolTables& tables, HashTbl& table, std::string_view name);

/// The first symbol of that name in the search list, or null.
inline Symbol* Lookup(SymbolTables& tables, std::string_view name) {
  return static_cast<Symbol*>(tables.syms.lookup(name));
}
