// Cycling and motion: the move to a point, which also sets the step size when
// that argument is a non-zero number or a variable, and the chase of the ego.
// The other motion commands are plain sends through the shared object handlers.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"
#include "reader/translation.h"

namespace {

/// The step-size line of a move: a non-zero number sets it, a variable sets
/// it when the variable is not zero, anything else writes nothing.
void StepSize(Translation& t) {
  GetToken(t);
  const Symbol* symbol = Lookup(t.tables, t.tok.text);
  if (t.tok.kind == T_NUMBER && t.tok.value != 0) {
    t.out << "(" << t.objStr << "stepSize: " << static_cast<int>(t.tok.value) << ")\n";
  } else if (symbol && symbol->type == T_VAR) {
    const std::string var = QEX(t.tok.text);
    t.out << "(if " << var << " (" << t.objStr << "stepSize: " << var << "))\n";
  }
}

}  // namespace

namespace cmd {

/// Commands 81 and 82: object, x, y, step size, and the value given to MoveTo.
void MoveTo(Translation& t, const Symbol&, const CommandRow&) {
  NewObj(t);
  const std::string x = NumberArg(t);
  const std::string y = NumberArg(t);
  StepSize(t);
  const std::string last = NameArg(t);
  t.out << "(" << t.objStr << "setMotion: MoveTo (* 2 " << x << ") " << y << " " << last << ")";
}

/// Command 83: "(" objStr "setMotion: Chase ego " name(2) " " name(3) ")"
void Chase(Translation& t, const Symbol&, const CommandRow&) {
  NewObj(t);
  t.out << "(" << t.objStr << "setMotion: Chase ego ";
  const std::string distance = NameArg(t);
  t.out << distance << " ";
  const std::string done = NameArg(t);
  t.out << done << ")";
}

}  // namespace cmd
