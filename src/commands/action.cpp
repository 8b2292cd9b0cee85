// The command dispatcher: reads the parentheses around a command's arguments,
// runs the handler that the command table gives for its number and ends the
// statement's line. Also the handlers of the commands that have no translation:
// the dropped and skipped ones, which leave an empty line, and the marked ones.
#include "commands/action.h"

#include "commands/handlers.h"
#include "output/output.h"
#include "reader/expect.h"
#include "reader/token.h"
#include "reader/translation.h"

void Action(Translation& t, Symbol& command) {
  OpenP(t);
  if (const CommandRow* row = CommandFor(command.value)) row->run(t, command, *row);
  t.out << "\n";
  CloseP(t);
}

void YouDoIt(Translation& t, const char* commandName) {
  t.out.mark() << commandName << "(";
  for (GetToken(t); t.tok.kind != ')'; GetToken(t)) t.out << t.tok.text << " ";
  t.out << ")";
  UnGetTok(t);
}

namespace cmd {

void Dropped(Translation&, const Symbol&, const CommandRow&) {}
void Skip1(Translation& t, const Symbol&, const CommandRow&) {
  SkipArgs(t, 1);
}
void Skip2(Translation& t, const Symbol&, const CommandRow&) {
  SkipArgs(t, 2);
}
void Skip3(Translation& t, const Symbol&, const CommandRow&) {
  SkipArgs(t, 3);
}
void Skip4(Translation& t, const Symbol&, const CommandRow&) {
  SkipArgs(t, 4);
}
void Marked(Translation& t, const Symbol& command, const CommandRow&) {
  YouDoIt(t, command.name());
}

}  // namespace cmd
