// The command dispatcher: reads the parentheses around a command's arguments,
// runs the handler that the command table gives for its number and ends the
// statement's line. Also the handlers of the commands that have no translation:
// the dropped and skipped ones, which leave an empty line, and the marked ones.
#include "commands/action.h"

#include "commands/handlers.h"
#include "output/output.h"
#include "reader/expect.h"
#include "reader/token.h"

void Action(Symbol& command) {
  OpenP();
  if (const CommandRow* row = CommandFor(command.value)) row->run(command, *row);
  out << "\n";
  CloseP();
}

void YouDoIt(const char* commandName) {
  out << youDoIt << commandName << "(";
  for (GetToken(); tokType != ')'; GetToken()) out << token << " ";
  out << ")";
  UnGetTok();
}

namespace cmd {

void Dropped(const Symbol&, const CommandRow&) {}
void Skip1(const Symbol&, const CommandRow&) {
  SkipArgs(1);
}
void Skip2(const Symbol&, const CommandRow&) {
  SkipArgs(2);
}
void Skip3(const Symbol&, const CommandRow&) {
  SkipArgs(3);
}
void Skip4(const Symbol&, const CommandRow&) {
  SkipArgs(4);
}
void Marked(const Symbol& command, const CommandRow&) {
  YouDoIt(command.name());
}

}  // namespace cmd
