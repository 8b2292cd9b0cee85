// The built-in words: directives, keywords and the assignment, increment and
// comparison operators, installed into the main symbol table at start-up.
#pragma once

struct BuiltIn {
  const char* name;
  int type;
  int value;
};

/// The 38 built-in words in the order they are installed.
extern const BuiltIn builtIn[38];

struct SymbolTables;

/// Puts every built-in word into the main table, each in front of its bucket.
void InstallBuiltins(SymbolTables& tables);
