// Printing and display of messages. A message number is written as the text
// of its message; the commands that take a message as a name instead have no
// VYR counterpart and are written as marked lines with the name in its place.
// A text position is written inside a product by 8.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/translation.h"

namespace {

/// The position pair "#p_at: (* 8 " name ") (* 8 " name: the first position
/// follows the text before it, the second is followed by the given end.
void Positions(Translation& t, const char* end) {
  const std::string x = NameArg(t);
  t.out << x << ") (* 8 ";
  const std::string y = NameArg(t);
  t.out << y << end;
}

}  // namespace

namespace cmd {

/// Command 101: "(Print\n" text(1) "\n)"
void Print(Translation& t, const Symbol&, const CommandRow&) {
  const std::string text = MessageArg(t);
  t.out << "(Print\n"
        << text << "\n"
        << ")";
}

/// Command 151: the message, two positions, and one argument dropped at the end.
void PrintAt(Translation& t, const Symbol&, const CommandRow&) {
  const std::string text = MessageArg(t);
  t.out << "(Print\n"
        << text << "\n"
        << "#p_at: (* 8 ";
  Positions(t, ")\n)");
  SkipArgs(t, 1);
}

/// Command 102: the message as a name, on a marked line.
void PrintName(Translation& t, const Symbol&, const CommandRow&) {
  const std::string name = NameArg(t);
  t.out.mark() << "(Print " << name << ")";
}

/// Command 152: the message as a name and two positions, on a marked line.
void PrintNameAt(Translation& t, const Symbol&, const CommandRow&) {
  const std::string name = NameArg(t);
  t.out.mark() << "(Print " << name << " #p_at: (* 8 ";
  Positions(t, "))");
  SkipArgs(t, 1);
}

/// Command 103: the positions come first, the message third; each is kept
/// until the statement is written.
void Display(Translation& t, const Symbol&, const CommandRow&) {
  const std::string x = NameArg(t);
  const std::string y = NameArg(t);
  const std::string text = MessageArg(t);
  t.out << "(Display\n"
        << text << "\n"
        << "#p_at: (* 8 " << x << ") "
        << "(* 8 " << y << ")\n)";
}

/// Command 104: as 103 with the message as a name, on a marked line.
void DisplayName(Translation& t, const Symbol&, const CommandRow&) {
  const std::string x = NameArg(t);
  const std::string y = NameArg(t);
  const std::string name = NameArg(t);
  t.out.mark() << "(Display " << name << " #p_at: (* 8 " << x << ") "
               << "(* 8 " << y << "))";
}

}  // namespace cmd
