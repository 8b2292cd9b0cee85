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
  return text_ ? *text_ : none;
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
  // The table fetches the name's place while the symbol is made.
  size_t hash = table.expect(name);
  Symbol* symbol = &tables.owned.emplace_back(name, type);
  table.add(symbol, hash);
  symbol->value = static_cast<int16_t>(value);
  return symbol;
}
