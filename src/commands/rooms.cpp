// Flags, rooms and pictures: the flag commands that treat the flag have.match
// as a call of HaveMatch, and the picture-view command, which builds a
// temporary view in -sysTmp- and draws it into the picture.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"
#include "reader/translation.h"

namespace cmd {

/// Commands 12, 13, 15 and 16: row.a for the flag have.match exactly as
/// read, else row.b name(1) ")".
void FlagTested(Translation& t, const Symbol&, const CommandRow& row) {
  GetToken(t);
  if (t.tok.text == "have.match")
    t.out << row.a;
  else
    t.out << row.b << AsQexName(t.tok.text) << ")";
}

/// Commands 122 and 123: view, loop, cel, x, y and priority each on a line of
/// its own; the seventh argument is read after the statement is written and dropped.
void PicView(Translation& t, const Symbol&, const CommandRow&) {
  static constexpr const char* kAfter[] = {
      ",\nloop: ", ",\ncel: ", ",\nx: ", ",\ny: ", ",\npriority: ", "\n)\n(-sysTmp- doit:)"};
  for (const char* after : kAfter) {
    const std::string value = NameArg(t);
    if (after == kAfter[0]) t.out << "((= -sysTmp- (PicView new:))\nview: ";
    t.out << value << after;
  }
  SkipArgs(t, 1);
}

}  // namespace cmd
