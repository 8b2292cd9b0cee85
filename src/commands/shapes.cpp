// The handlers shared by many commands whose statement is fixed text around
// at most two arguments in name form: the texts come from the command's row.
// Each argument is written, with the text up to the next argument, once read.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/translation.h"

namespace cmd {

/// row.a, with no argument.
void Text(Translation& t, const Symbol&, const CommandRow& row) {
  t.out << row.a;
}

/// row.a name(1) row.b
void Name(Translation& t, const Symbol&, const CommandRow& row) {
  const std::string name = NameArg(t);
  t.out << row.a << name << row.b;
}

/// row.a name(1) row.b name(2) row.c
void TwoNames(Translation& t, const Symbol&, const CommandRow& row) {
  const std::string first = NameArg(t);
  t.out << row.a << first << row.b;
  const std::string second = NameArg(t);
  t.out << second << row.c;
}

}  // namespace cmd
