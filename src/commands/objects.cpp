// Animated objects: the sends to the object of argument 1 (with no value, with
// one value, with a position), the queries of a property into a variable, the
// distance between two objects, and the block given by four coordinates. An x
// coordinate is doubled by a VYR product, a y coordinate is written as it is.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"

namespace cmd {

/// "(" objStr row.a
void ObjSend(const Symbol&, const CommandRow& row) {
  NewObj();
  out << "(" << objStr << row.a;
}

/// "(" objStr row.a name(2) row.b
void ObjSet(const Symbol&, const CommandRow& row) {
  NewObj();
  out << "(" << objStr << row.a;
  const std::string value = ReadName();
  out << value << row.b;
}

/// "(= " name(2) row.a objStr row.b: the object is read before the variable.
void ObjQuery(const Symbol&, const CommandRow& row) {
  NewObj();
  const std::string var = ReadName();
  out << "(= " << var << row.a << objStr << row.b;
}

/// "(" objStr row.a "(* 2 " name(2) ") " name(3) ")"
void ObjPosn(const Symbol&, const CommandRow& row) {
  NewObj();
  out << "(" << objStr << row.a << "(* 2 ";
  const std::string x = ReadName();
  out << x << ") ";
  const std::string y = ReadName();
  out << y << ")";
}

/// Command 39: the x and the y of the object into two variables, a line each.
void Position(const Symbol&, const CommandRow&) {
  NewObj();
  const std::string x = ReadName();
  out << "(= " << x << " (" << objStr << "x?))\n(= ";
  const std::string y = ReadName();
  out << y << " (" << objStr << "y?))";
}

/// Command 69: the second object is the token before the variable when the
/// statement is written.
void Distance(const Symbol&, const CommandRow&) {
  NewObj();
  GetToken();
  GetToken();
  const std::string var = QEX(token);
  out << "(= " << var << " (" << objStr << "qexDistTo: " << QEX(prevToken) << "))";
}

/// Command 90: four numbers; the x values doubled.
void Block(const Symbol&, const CommandRow&) {
  const std::string x1 = ReadNumber();
  out << "(Block init: (* 2 " << x1 << ") ";
  const std::string y1 = ReadNumber();
  out << y1 << "(* 2 ";
  const std::string x2 = ReadNumber();
  out << x2 << ") ";
  const std::string y2 = ReadNumber();
  out << y2 << " "
      << ")";
}

}  // namespace cmd
