#include "symbols/symbol.h"

#include <memory>
#include <vector>

HashTbl symbols(253, "symbols");
HashTbl vars(89, "variables");
HashTbl flags(89, "flags");
HashTbl msgs(89, "messages");
TblList syms("symbol tables", 5);

namespace {

/// Every symbol made; the tables only point to them.
std::vector<std::unique_ptr<Symbol>>& Owned() {
  static std::vector<std::unique_ptr<Symbol>> owned;
  return owned;
}

}  // namespace

void Symbol::show(std::ostream& out) const {
  Object::show(out);
  out << ": type: " << type << " value: ";
  if (type == T_MESSAGE)
    out << text;
  else
    out << value;
}

Symbol* AddSymbol(HashTbl& table, const char* name, int type, int value) {
  Owned().push_back(std::make_unique<Symbol>(name, type));
  Symbol* symbol = Owned().back().get();
  table.add(symbol);
  symbol->value = static_cast<int16_t>(value);
  return symbol;
}

Symbol* Lookup(const char* name) {
  return static_cast<Symbol*>(syms.lookup(name));
}

void SetUpSearchList() {
  syms.add(&symbols);
  syms.add(&vars);
  syms.add(&flags);
}

void ResetSymbols() {
  while (!syms.isEmpty()) syms.List::remove(syms.at(0));
  for (HashTbl* table : {&symbols, &vars, &flags, &msgs}) table->clear();
  Owned().clear();
}
