// Strings, numbers and keys read from the player: copying a message into a
// user string, reading a string or a number with a message as the prompt, and
// setting a key. Each of these statements ends with its own line end.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"
#include "reader/translation.h"

namespace cmd {

/// Command 114: the string is the token before the message number when the
/// statement is written.
void StrCpy(Translation& t, const Symbol&, const CommandRow&) {
  GetToken(t);
  const std::string text = MessageArg(t);
  t.out << "(StrCpy (UserStr " << AsQexName(t.prev.text) << ")\n" << text << "\n)\n";
}

/// Command 115: the string as read; the message; two arguments dropped; the value.
void GetInput(Translation& t, const Symbol&, const CommandRow&) {
  const std::string str = VerbatimArg(t);
  t.out << "(GetInput (UserStr " << str << ") ";
  const std::string text = MessageArg(t);
  SkipArgs(t, 2);
  const std::string value = NameArg(t);
  t.out << value << " " << text << ")\n";
}

/// Command 118: the message is read before the variable it is written after.
void GetNumber(Translation& t, const Symbol&, const CommandRow&) {
  const std::string text = MessageArg(t);
  const std::string var = NameArg(t);
  t.out << "(= " << var << " (GetNumber " << text << " 0))\n";
}

/// Command 121: "(SetKey " name(1) " " name(2) " " name(3) ")\n"
void SetKey(Translation& t, const Symbol&, const CommandRow&) {
  const std::string first = NameArg(t);
  t.out << "(SetKey " << first << " ";
  const std::string second = NameArg(t);
  t.out << second << " ";
  const std::string third = NameArg(t);
  t.out << third << ")\n";
}

}  // namespace cmd
