// The main loop.
//
//   statement -> directive | command | ++var | --var | var op value | if ... | goto word | :label
//
// Each translator reads the rest of its statement and leaves the reader at the
// first token after it. The loop itself writes labels and goto as marker lines
// and copies any token that begins no statement, with a warning.
#include "statements/parse.h"

#include "commands/action.h"
#include "directives/direct.h"
#include "output/output.h"
#include "reader/input.h"
#include "reader/token.h"
#include "statements/if.h"
#include "statements/room.h"
#include "symbols/symbol.h"

namespace {

/// A token that begins no statement: reported, and copied into the translation.
void Unknown() {
  Warn("Unknown token: " + token + "\n");
  out << token;
}

/// statement -> var op value: the operator's symbol, or null, goes to Infix.
void VariableStatement() {
  StatementHeader();
  NewToken();
  Infix(Lookup(token));
}

/// statement -> goto word
void Goto() {
  StatementHeader();
  GetToken();
  out << youDoIt << "goto " << token << "\n";
}

void Keyword(const Symbol& keyword) {
  switch (keyword.value) {
    case 0:
      StatementHeader();
      If();
      break;
    case 4:
      Goto();
      break;
    case 1:
    case 2:
    case 3:
      break;  // else, && and || standing alone are dropped
    default:
      Unknown();
  }
}

/// Hands the statement that a known word begins to its translator.
void Dispatch(Symbol& symbol) {
  switch (symbol.type) {
    case T_DIRECTIVE:
      Directive(symbol);
      break;
    case T_ACTION:
      StatementHeader();
      Action(symbol);
      break;
    case T_INCDEC:
      StatementHeader();
      Prefix(symbol);
      break;
    case T_VAR:
      VariableStatement();
      break;
    case T_KEYWORD:
      Keyword(symbol);
      break;
    default:
      Unknown();
  }
}

}  // namespace

void Parse() {
  while (NewToken()) {
    // A string begins no statement, whatever its text.
    if (Symbol* symbol = tokType == T_STRING ? nullptr : Lookup(token)) {
      Dispatch(*symbol);
    } else if (tokType == '}') {
      UnGetTok();
      return;
    } else if (tokType == T_LABEL) {
      StatementHeader();
      out << youDoIt << "label " << token << "\n";
    } else {
      Unknown();
    }
  }
}
