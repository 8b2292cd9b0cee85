// Animated objects: the sends to the object of argument 1 (with no value, with
// one value, with a position), the queries of a property into a variable, the
// distance between two objects, and the block given by four coordinates. An x
// coordinate is doubled by a VYR product, a y coordinate is written as it is.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"
#include "reader/translation.h"

namespace cmd {

/// "(" objStr row.a
void ObjSend(Translation& t, const Symbol&, const CommandRow& row) {
  NewObj(t);
  t.out << "(" << t.objStr << row.a;
}

/// "(" objStr row.a name(2) row.b
void ObjSet(Translation& t, const Symbol&, const CommandRow& row) {
  NewObj(t);
  t.out << "(" << t.objStr << row.a;
  const std::string value = NameArg(t);
  t.out << value << row.b;
}

/// "(= " name(2) row.a objStr row.b: the object is read before the variable.
void ObjQuery(Translation& t, const Symbol&, const CommandRow& row) {
  NewObj(t);
  const std::string var = NameArg(t);
  t.out << "(= " << var << row.a << t.objStr << row.b;
}

/// "(" objStr row.a "(* 2 " name(2) ") " name(3) ")"
void ObjPosn(Translation& t, const Symbol&, const CommandRow& row) {
  NewObj(t);
  t.out << "(" << t.objStr << row.a << "(* 2 ";
  const std::string x = NameArg(t);
  t.out << x << ") ";
  const std::string y = NameArg(t);
  t.out << y << ")";
}

/// Command 39: the x and the y of the object into two variables, a line each.
void Position(Translation& t, const Symbol&, const CommandRow&) {
  NewObj(t);
  const std::string x = NameArg(t);
  t.out << "(= " << x << " (" << t.objStr << "x?))\n(= ";
  const std::string y = NameArg(t);
  t.out << y << " (" << t.objStr << "y?))";
}

/// Command 69: the second object is the token before the variable when the
/// statement is written.
void Distance(Translation& t, const Symbol&, const CommandRow&) {
  NewObj(t);
  GetToken(t);
  GetToken(t);
  const std::string var = QEX(t.tok.text);
  t.out << "(= " << var << " (" << t.objStr << "qexDistTo: " << AsQexName(t.prev.text) << "))";
}

/// Command 90: four numbers; the x values doubled.
void Block(Translation& t, const Symbol&, const CommandRow&) {
  const std::string x1 = NumberArg(t);
  t.out << "(Block init: (* 2 " << x1 << ") ";
  const std::string y1 = NumberArg(t);
  t.out << y1 << "(* 2 ";
  const std::string x2 = NumberArg(t);
  t.out << x2 << ") ";
  const std::string y2 = NumberArg(t);
  t.out << y2 << " "
        << ")";
}

}  // namespace cmd
