/*
 * Makes symbols and enters them in a hash table, with their storage held by SymbolTables. Message
 * symbols go into a container of their own, and the others come from a pool.
 */
#include "symbols/symbol.h"

#include <memory>
#include <vector>

SymbolTables::SymbolTables() {
  syms.add(&symbols);
  syms.add(&vars);
  syms.add(&flags);
}

const std::string& Symbol::text() const {
  static const std::string none;
  return none;
}

void Symbol::show(std::ostream& out) const {
  Object::show(out);
  out << ": type: " << type << " value: ";
  if (type == T_MESSAGE)
    out << text();
  else
    out << value;
}

Symbol* AddSymbol(SymbolTables& tables, HashTbl& table, const char* name, TokenKind type,
                  int value) {
  std::string_view text(name);
  Symbol* symbol;
  if (type == T_MESSAGE) {
    symbol = AddMessage(tables, table, text);
  } else {
    // The table fetches the name's place while the symbol is made.
    size_t hash = table.expect(text);
    // A name of up to 11 characters is copied into the symbol; a longer one stays in longNames,
    // which must outlive the symbol.
    symbol = text.size() <= Object::NAME_IN_PLACE
                 ? &tables.owned.make(text, type)
                 : &tables.owned.make(tables.longNames.keep(text), type);
    table.add(symbol, hash);
  }
  // Only 16 bits survive: 40000 would be stored as -25536.
  symbol->value = static_cast<int16_t>(value);
  return symbol;
}

MessageSymbol* AddMessage(SymbolTables& tables, HashTbl& table, std::string_view name) {
  // The table is given this element's address, so messages must not move its elements as it grows.
  MessageSymbol* message = &tables.messages.emplace_back(name);
  table.add(message, HashTbl::NameHash(name));
  return message;
}
