#include "symbols/builtins.h"

#include "symbols/symbol.h"

const BuiltIn builtIn[38] = {
    {"#include", T_DIRECTIVE, 0}, {"%include", T_DIRECTIVE, 0}, {"#define", T_DIRECTIVE, 1},
    {"%define", T_DIRECTIVE, 1},  {"#var", T_DIRECTIVE, 2},     {"%var", T_DIRECTIVE, 2},
    {"#flag", T_DIRECTIVE, 3},    {"%flag", T_DIRECTIVE, 3},    {"#view", T_DIRECTIVE, 4},
    {"%view", T_DIRECTIVE, 4},    {"#object", T_DIRECTIVE, 5},  {"%object", T_DIRECTIVE, 5},
    {"#message", T_DIRECTIVE, 8}, {"%message", T_DIRECTIVE, 8}, {"#action", T_DIRECTIVE, 6},
    {"%action", T_DIRECTIVE, 6},  {"#test", T_DIRECTIVE, 7},    {"%test", T_DIRECTIVE, 7},
    {"#tokens", T_DIRECTIVE, 9},  {"%tokens", T_DIRECTIVE, 9},  {"if", T_KEYWORD, 0},
    {"else", T_KEYWORD, 1},       {"&&", T_KEYWORD, 2},         {"||", T_KEYWORD, 3},
    {"goto", T_KEYWORD, 4},       {"++", T_INCDEC, 1},          {"--", T_INCDEC, 2},
    {"=", T_ACTION, 256},         {"+=", T_ACTION, 257},        {"-=", T_ACTION, 258},
    {"*=", T_ACTION, 259},        {"/=", T_ACTION, 260},        {"@=", T_ACTION, 261},
    {"=@", T_ACTION, 262},        {"==", T_COMPARE, 0},         {"!=", T_COMPARE, 1},
    {"<", T_COMPARE, 3},          {">", T_COMPARE, 2},
};

void InstallBuiltins(SymbolTables& tables) {
  for (const BuiltIn& word : builtIn)
    AddSymbol(tables, tables.symbols, word.name, word.type, word.value);
}
