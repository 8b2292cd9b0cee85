// Assignments and arithmetic: operator statements that begin with a variable
// (a variable followed by anything else is marked for the hand, with a
// warning), the prefix statements ++ and --, the plain assignment with its two
// variables that also need a method call, and the assignment and random
// commands.
#include <cstring>

#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/input.h"
#include "reader/token.h"
#include "reader/translation.h"
#include "symbols/builtins.h"

namespace {

/// The VYR operator of +=, -=, *= and /=, by operator value.
const char* ArithmeticForm(int op) {
  switch (op) {
    case OP_ADD:
      return "(+= ";
    case OP_SUBTRACT:
      return "(-= ";
    case OP_MULTIPLY:
      return "(*= ";
    default:
      return "(/= ";
  }
}

bool IsAssignOperator(const Symbol* op) {
  return op && op->type == T_ACTION && op->value >= OP_ASSIGN && op->value <= OP_LOAD_AT;
}

bool IsIncDec(const Symbol* op) {
  return op && op->type == T_INCDEC && (op->value == INC || op->value == DEC);
}

/// "++" or "--" after the variable: the increment or decrement of it.
void PostfixIncDec(Translation& t, const Symbol& op) {
  t.out << (op.value == INC ? "(Inc @" : "(Dec @") << AsQexName(t.prev.text) << ")\n";
}

/// The variable is followed by a word that makes no statement of it, or by
/// nothing: a warning, and the words left for the hand in a marked line.
void NotAnAssignment(Translation& t, bool endOfInput) {
  if (endOfInput) {
    Warn(t, {"Not an assignment: ", t.prev.text, "\n"});
    t.out.mark() << t.prev.text << "\n";
  } else {
    Warn(t, {"Not an assignment: ", t.prev.text, " ", t.tok.text, "\n"});
    t.out.mark() << t.prev.text << " " << t.tok.text << "\n";
  }
}

/// The assignment operators: "=" through Assign, the indexed store and load,
/// and the arithmetic ones.
void AssignOperation(Translation& t, int op) {
  if (op == OP_ASSIGN) {
    const std::string name = t.prev.text.str();
    GetToken(t);
    Assign(t, name.c_str(), t.tok.text.c_str());
    t.out << "\n";
  } else if (op == OP_STORE_AT || op == OP_LOAD_AT) {
    const std::string index = QEX(t.prev.text);
    GetToken(t);
    if (op == OP_STORE_AT)
      t.out << "(= [varBase " << index << "] " << AsQexName(t.tok.text) << ")\n";
    else
      t.out << "(= " << AsQexName(t.tok.text) << " [varBase " << index << "])\n";
  } else {
    t.out << ArithmeticForm(op) << AsQexName(t.prev.text) << " ";
    GetToken(t);
    t.out << AsQexName(t.tok.text) << ")\n";
  }
}

}  // namespace

void Infix(Translation& t, const Symbol* op, bool endOfInput) {
  CheckVar(t, t.prev.text);
  if (endOfInput)
    NotAnAssignment(t, true);
  else if (IsAssignOperator(op))
    AssignOperation(t, op->value);
  else if (IsIncDec(op))
    PostfixIncDec(t, *op);
  else
    NotAnAssignment(t, false);
}

void Prefix(Translation& t, Symbol& op) {
  if (op.value == INC || op.value == DEC) {
    GetToken(t);
    t.out << (op.value == INC ? "(Inc @" : "(Dec @") << AsQexName(t.tok.text) << ")";
  }
  t.out << "\n";
}

void Assign(Translation& t, const char* name, const char* value) {
  if (std::strcmp(name, "ego.dir") == 0)
    t.out << "(ego setDirection: " << AsQexName(value) << ")\n";
  else if (std::strcmp(name, "animation.interval") == 0)
    t.out << "(theGame setSpeed: " << AsQexName(value) << ")\n";
  t.out << "(= " << AsQexName(name) << " " << AsQexName(value) << ")";
}

namespace cmd {

/// Command 3: both arguments are read before the assignment is written.
void AssignVar(Translation& t, const Symbol&, const CommandRow&) {
  GetToken(t);
  GetToken(t);
  Assign(t, t.prev.text.c_str(), t.tok.text.c_str());
}

/// Command 130: "(= " name(3) " (Random " value(1) " " value(2) "))"
void Random(Translation& t, const Symbol&, const CommandRow&) {
  const std::string low = NumberArg(t);
  const std::string high = NumberArg(t);
  const std::string var = NameArg(t);
  t.out << "(= " << var << " (Random " << low << " " << high << "))";
}

}  // namespace cmd
