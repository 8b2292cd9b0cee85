// Strings, numbers and keys read from the player: copying a message into a
// user string, reading a string or a number with a message as the prompt, and
// setting a key. Each of these statements ends with its own line end.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"

namespace cmd {

/// Command 114: the string is the token before the message number when the
/// statement is written.
void StrCpy(const Symbol&, const CommandRow&) {
  GetToken();
  const std::string text = ReadMessage();
  out << "(StrCpy (UserStr " << QEX(prevToken) << ")\n" << text << "\n)\n";
}

/// Command 115: the string as read; the message; two arguments dropped; the value.
void GetInput(const Symbol&, const CommandRow&) {
  const std::string str = ReadAsRead();
  out << "(GetInput (UserStr " << str << ") ";
  const std::string text = ReadMessage();
  SkipArgs(2);
  const std::string value = ReadName();
  out << value << " " << text << ")\n";
}

/// Command 118: the message is read before the variable it is written after.
void GetNumber(const Symbol&, const CommandRow&) {
  const std::string text = ReadMessage();
  const std::string var = ReadName();
  out << "(= " << var << " (GetNumber " << text << " 0))\n";
}

/// Command 121: "(SetKey " name(1) " " name(2) " " name(3) ")\n"
void SetKey(const Symbol&, const CommandRow&) {
  const std::string first = ReadName();
  out << "(SetKey " << first << " ";
  const std::string second = ReadName();
  out << second << " ";
  const std::string third = ReadName();
  out << third << ")\n";
}

}  // namespace cmd
