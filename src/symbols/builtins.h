// The built-in words: directives, keywords and the assignment, increment and
// comparison operators, installed into the main symbol table at start-up. The
// values those words carry are named here, and every part of the translator
// that acts on a value uses these names.
#pragma once

#include "symbols/symbol.h"

/// The directive numbers: the values of the T_DIRECTIVE words. The "#" and
/// "%" spelling of a directive share its number.
enum DirectiveNumber : int {
  DIR_INCLUDE = 0,
  DIR_DEFINE = 1,
  DIR_VAR = 2,
  DIR_FLAG = 3,
  DIR_VIEW = 4,
  DIR_OBJECT = 5,
  DIR_ACTION = 6,
  DIR_TEST = 7,
  DIR_MESSAGE = 8,
  DIR_TOKENS = 9,
};
/// How many directive numbers there are.
inline constexpr int DIRECTIVE_COUNT = DIR_TOKENS + 1;

/// The values of the T_KEYWORD words.
enum KeywordValue : int {
  KW_IF = 0,
  KW_ELSE = 1,
  KW_AND = 2,  ///< "&&"
  KW_OR = 3,   ///< "||"
  KW_GOTO = 4,
};

/// The values of the T_INCDEC words.
enum IncDecValue : int {
  INC = 1,  ///< "++"
  DEC = 2,  ///< "--"
};

/// The values of the assignment operators, T_ACTION words numbered above every
/// command.
enum AssignOperator : int {
  OP_ASSIGN = 256,    ///< "="
  OP_ADD = 257,       ///< "+="
  OP_SUBTRACT = 258,  ///< "-="
  OP_MULTIPLY = 259,  ///< "*="
  OP_DIVIDE = 260,    ///< "/="
  OP_STORE_AT = 261,  ///< "@=": the variable indexes the store
  OP_LOAD_AT = 262,   ///< "=@": the variable indexes the load
};

/// The values of the T_COMPARE words.
enum CompareValue : int {
  CMP_EQUAL = 0,    ///< "=="
  CMP_UNEQUAL = 1,  ///< "!="
  CMP_GREATER = 2,  ///< ">"
  CMP_LESS = 3,     ///< "<"
};

struct BuiltIn {
  const char* name;
  TokenKind type;
  int value;
};

/// The 38 built-in words in the order they are installed.
extern const BuiltIn builtIn[38];

struct SymbolTables;

/// Puts every built-in word into the main table, each in front of its bucket.
void InstallBuiltins(SymbolTables& tables);
