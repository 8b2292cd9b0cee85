// Cycling and motion: the move to a point, which also sets the step size when
// that argument is a non-zero number or a variable, and the chase of the ego.
// The other motion commands are plain sends through the shared object handlers.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"

namespace {

/// The step-size line of a move: a non-zero number sets it, a variable sets
/// it when the variable is not zero, anything else writes nothing.
void StepSize() {
  GetToken();
  const Symbol* symbol = Lookup(token);
  if (tokType == T_NUMBER && tokVal != 0) {
    out << "(" << objStr << "stepSize: " << static_cast<int>(tokVal) << ")\n";
  } else if (symbol && symbol->type == T_VAR) {
    const std::string var = QEX(token);
    out << "(if " << var << " (" << objStr << "stepSize: " << var << "))\n";
  }
}

}  // namespace

namespace cmd {

/// Commands 81 and 82: object, x, y, step size, and the value given to MoveTo.
void MoveTo(const Symbol&, const CommandRow&) {
  NewObj();
  const std::string x = ReadNumber();
  const std::string y = ReadNumber();
  StepSize();
  const std::string last = ReadName();
  out << "(" << objStr << "setMotion: MoveTo (* 2 " << x << ") " << y << " " << last << ")";
}

/// Command 83: "(" objStr "setMotion: Chase ego " name(2) " " name(3) ")"
void Chase(const Symbol&, const CommandRow&) {
  NewObj();
  out << "(" << objStr << "setMotion: Chase ego ";
  const std::string distance = ReadName();
  out << distance << " ";
  const std::string done = ReadName();
  out << done << ")";
}

}  // namespace cmd
