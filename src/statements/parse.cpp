// The main loop.
//
//   statement -> directive | command | ++var | --var | var op value | var++ | var--
//              | if ... | goto word | :label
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
#include "reader/translation.h"
#include "statements/if.h"
#include "statements/room.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

namespace {

/// A token that begins no statement: reported, and copied into the translation.
void Unknown(Translation& t) {
  Warn(t, {"Unknown token: ", t.tok.text, "\n"});
  t.out.noteUnknown();
  t.out << t.tok.text;
}

/// statement -> var op value | var ++ | var --
/// The word after the variable goes to Infix with its symbol, or null when it
/// is none (a string never is one, whatever its text).
void VariableStatement(Translation& t) {
  StatementHeader(t);
  if (!NewToken(t)) return Infix(t, nullptr, true);
  Infix(t, t.tok.kind == T_STRING ? nullptr : Lookup(t.tables, t.tok.text), false);
}

/// statement -> goto word
void Goto(Translation& t) {
  StatementHeader(t);
  GetToken(t);
  t.out.mark() << "goto " << t.tok.text << "\n";
}

void Keyword(Translation& t, const Symbol& keyword) {
  switch (keyword.value) {
    case KW_IF:
      StatementHeader(t);
      If(t);
      break;
    case KW_GOTO:
      Goto(t);
      break;
    case KW_ELSE:
    case KW_AND:
    case KW_OR:
      break;  // else, && and || standing alone are dropped
    default:
      Unknown(t);
  }
}

/// Hands the statement that a known word begins to its translator.
void Dispatch(Translation& t, Symbol& symbol) {
  switch (symbol.type) {
    case T_DIRECTIVE:
      Directive(t, symbol);
      break;
    case T_ACTION:
      StatementHeader(t);
      Action(t, symbol);
      break;
    case T_INCDEC:
      StatementHeader(t);
      Prefix(t, symbol);
      break;
    case T_VAR:
      VariableStatement(t);
      break;
    case T_KEYWORD:
      Keyword(t, symbol);
      break;
    default:
      Unknown(t);
  }
}

}  // namespace

void Parse(Translation& t) {
  while (NewToken(t)) {
    // A string begins no statement, whatever its text.
    if (Symbol* symbol = t.tok.kind == T_STRING ? nullptr : Lookup(t.tables, t.tok.text)) {
      Dispatch(t, *symbol);
    } else if (t.tok.kind == '}') {
      UnGetTok(t);
      return;
    } else if (t.tok.kind == T_LABEL) {
      StatementHeader(t);
      t.out.mark() << "label " << t.tok.text << "\n";
    } else {
      Unknown(t);
    }
  }
}
