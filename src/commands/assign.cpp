// Assignments and arithmetic: operator statements that begin with a variable,
// the prefix statements ++ and --, the plain assignment with its two variables
// that also need a method call, and the assignment and random commands.
#include <cstring>

#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"
#include "reader/translation.h"

namespace {

/// The operator values of the assignment words "=" to "=@".
enum Operator { ASSIGN = 256, ADD, SUBTRACT, MULTIPLY, DIVIDE, STORE_AT, LOAD_AT };

/// The VYR operator of +=, -=, *= and /=, by operator value.
const char* ArithmeticForm(int op) {
  switch (op) {
    case ADD:
      return "(+= ";
    case SUBTRACT:
      return "(-= ";
    case MULTIPLY:
      return "(*= ";
    default:
      return "(/= ";
  }
}

}  // namespace

void Infix(Translation& t, Symbol* op) {
  CheckVar(t, t.prevToken);
  if (!op || op->value < ASSIGN || op->value > LOAD_AT) return;
  if (op->value == ASSIGN) {
    const std::string name = t.prevToken.str();
    GetToken(t);
    Assign(t, name.c_str(), t.token.c_str());
    t.out << "\n";
  } else if (op->value == STORE_AT || op->value == LOAD_AT) {
    const std::string index = QEX(t.prevToken);
    GetToken(t);
    if (op->value == STORE_AT)
      t.out << "(= [varBase " << index << "] " << Qex(t.token) << ")\n";
    else
      t.out << "(= " << Qex(t.token) << " [varBase " << index << "])\n";
  } else {
    t.out << ArithmeticForm(op->value) << Qex(t.prevToken) << " ";
    GetToken(t);
    t.out << Qex(t.token) << ")\n";
  }
}

void Prefix(Translation& t, Symbol& op) {
  if (op.value == 1 || op.value == 2) {
    GetToken(t);
    t.out << (op.value == 1 ? "(Inc @" : "(Dec @") << Qex(t.token) << ")";
  }
  t.out << "\n";
}

void Assign(Translation& t, const char* name, const char* value) {
  if (std::strcmp(name, "ego.dir") == 0)
    t.out << "(ego setDirection: " << Qex(value) << ")\n";
  else if (std::strcmp(name, "animation.interval") == 0)
    t.out << "(theGame setSpeed: " << Qex(value) << ")\n";
  t.out << "(= " << Qex(name) << " " << Qex(value) << ")";
}

namespace cmd {

/// Command 3: both arguments are read before the assignment is written.
void AssignVar(Translation& t, const Symbol&, const CommandRow&) {
  GetToken(t);
  GetToken(t);
  Assign(t, t.prevToken.c_str(), t.token.c_str());
}

/// Command 130: "(= " name(3) " (Random " value(1) " " value(2) "))"
void Random(Translation& t, const Symbol&, const CommandRow&) {
  const std::string low = ReadNumber(t);
  const std::string high = ReadNumber(t);
  const std::string var = ReadName(t);
  t.out << "(= " << var << " (Random " << low << " " << high << "))";
}

}  // namespace cmd
