// Assignments and arithmetic: operator statements that begin with a variable,
// the prefix statements ++ and --, the plain assignment with its two variables
// that also need a method call, and the assignment and random commands.
#include <cstring>

#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"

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

void Infix(Symbol* op) {
  CheckVar(prevToken.c_str());
  if (!op || op->value < ASSIGN || op->value > LOAD_AT) return;
  if (op->value == ASSIGN) {
    const std::string name = prevToken;
    GetToken();
    Assign(name.c_str(), token.c_str());
    out << "\n";
  } else if (op->value == STORE_AT || op->value == LOAD_AT) {
    const std::string index = QEX(prevToken);
    GetToken();
    if (op->value == STORE_AT)
      out << "(= [varBase " << index << "] " << QEX(token) << ")\n";
    else
      out << "(= " << QEX(token) << " [varBase " << index << "])\n";
  } else {
    out << ArithmeticForm(op->value) << QEX(prevToken) << " ";
    GetToken();
    out << QEX(token) << ")\n";
  }
}

void Prefix(Symbol& op) {
  if (op.value == 1 || op.value == 2) {
    GetToken();
    out << (op.value == 1 ? "(Inc @" : "(Dec @") << QEX(token) << ")";
  }
  out << "\n";
}

void Assign(const char* name, const char* value) {
  if (std::strcmp(name, "ego.dir") == 0)
    out << "(ego setDirection: " << QEX(value) << ")\n";
  else if (std::strcmp(name, "animation.interval") == 0)
    out << "(theGame setSpeed: " << QEX(value) << ")\n";
  out << "(= " << QEX(name) << " " << QEX(value) << ")";
}

namespace cmd {

/// Command 3: both arguments are read before the assignment is written.
void AssignVar(const Symbol&, const CommandRow&) {
  GetToken();
  GetToken();
  Assign(prevToken.c_str(), token.c_str());
}

/// Command 130: "(= " name(3) " (Random " value(1) " " value(2) "))"
void Random(const Symbol&, const CommandRow&) {
  const std::string low = ReadNumber();
  const std::string high = ReadNumber();
  const std::string var = ReadName();
  out << "(= " << var << " (Random " << low << " " << high << "))";
}

}  // namespace cmd
