/*
 * Holds the fixed vocabulary as one table and feeds it, row by row, through AddSymbol into the
 * main symbol table. A row's value has meaning only together with its type, since the numbering
 * restarts between types: "#include", "if" and "==" all carry 0.
 */
#include "symbols/builtins.h"

#include "symbols/symbol.h"

// The size is stated here and in the header, and both must match the rows: a missing row would be
// zero-filled, and its null name would reach AddSymbol.
const BuiltIn builtIn[38] = {
    {"#include", T_DIRECTIVE, DIR_INCLUDE},
    {"%include", T_DIRECTIVE, DIR_INCLUDE},
    {"#define", T_DIRECTIVE, DIR_DEFINE},
    {"%define", T_DIRECTIVE, DIR_DEFINE},
    {"#var", T_DIRECTIVE, DIR_VAR},
    {"%var", T_DIRECTIVE, DIR_VAR},
    {"#flag", T_DIRECTIVE, DIR_FLAG},
    {"%flag", T_DIRECTIVE, DIR_FLAG},
    {"#view", T_DIRECTIVE, DIR_VIEW},
    {"%view", T_DIRECTIVE, DIR_VIEW},
    {"#object", T_DIRECTIVE, DIR_OBJECT},
    {"%object", T_DIRECTIVE, DIR_OBJECT},
    {"#message", T_DIRECTIVE, DIR_MESSAGE},
    {"%message", T_DIRECTIVE, DIR_MESSAGE},
    {"#action", T_DIRECTIVE, DIR_ACTION},
    {"%action", T_DIRECTIVE, DIR_ACTION},
    {"#test", T_DIRECTIVE, DIR_TEST},
    {"%test", T_DIRECTIVE, DIR_TEST},
    {"#tokens", T_DIRECTIVE, DIR_TOKENS},
    {"%tokens", T_DIRECTIVE, DIR_TOKENS},
    {"if", T_KEYWORD, KW_IF},
    {"else", T_KEYWORD, KW_ELSE},
    {"&&", T_KEYWORD, KW_AND},
    {"||", T_KEYWORD, KW_OR},
    {"goto", T_KEYWORD, KW_GOTO},
    {"++", T_INCDEC, INC},
    {"--", T_INCDEC, DEC},
    {"=", T_ACTION, OP_ASSIGN},
    {"+=", T_ACTION, OP_ADD},
    {"-=", T_ACTION, OP_SUBTRACT},
    {"*=", T_ACTION, OP_MULTIPLY},
    {"/=", T_ACTION, OP_DIVIDE},
    {"@=", T_ACTION, OP_STORE_AT},
    {"=@", T_ACTION, OP_LOAD_AT},
    {"==", T_COMPARE, CMP_EQUAL},
    {"!=", T_COMPARE, CMP_UNEQUAL},
    {"<", T_COMPARE, CMP_LESS},
    {">", T_COMPARE, CMP_GREATER},
};

// AddSymbol does not look for an existing entry, so a second call on the same tables would add
// every word again.
void InstallBuiltins(SymbolTables& tables) {
  for (const BuiltIn& word : builtIn)
    AddSymbol(tables, tables.symbols, word.name, word.type, word.value);
}
