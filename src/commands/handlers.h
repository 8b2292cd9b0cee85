// The inside of the command translator: the row type of the command table, the
// readers of the argument forms that every handler uses, and the handlers by
// group. A handler reads its arguments in the order of the QEX argument list. It
// writes nothing before it has read the argument its text begins with; after that,
// once it has read an argument it writes its text up to the next argument still
// to be read, so comment lines met between arguments land at those points.
#pragma once

struct Translation;

#include <string>

#include "symbols/symbol.h"

struct CommandRow;

/// A command handler: the command's symbol and its row of the command table.
using Handler = void (*)(Translation& t, const Symbol& command, const CommandRow& row);

/// One entry of the command table: the command's usual declaration, the
/// handler and up to three texts that a shared handler fits around the arguments.
struct CommandRow {
  /// The word a definition file usually declares for the number, with the
  /// arguments the handler reads, as written after #action: "position(obj, num, num)".
  /// The translator knows commands by number alone; the reference page shows this.
  const char* usual;
  Handler run;
  const char* a = "";
  const char* b = "";
  const char* c = "";
};

/// The number of QEX commands: 0 to 181.
constexpr int COMMAND_COUNT = 182;

/// The row of the command number, or null for a number outside 0 to 181.
const CommandRow* CommandFor(int number);

// Argument forms. Each reads one argument with GetToken.
std::string NameArg(Translation& t);      ///< the argument in QEX name form
std::string NumberArg(Translation& t);    ///< a number as a signed decimal; a word in QEX name form
std::string VerbatimArg(Translation& t);  ///< the argument's text unchanged
std::string MessageArg(Translation& t);   ///< the message's VYR text; a stand-in when there is none
void SkipArgs(Translation& t, int count);  ///< reads count arguments and drops them

namespace cmd {

// Framework: commands that leave no trace, and the marked ones.
void Dropped(Translation& t, const Symbol&, const CommandRow&);
void Skip1(Translation& t, const Symbol&, const CommandRow&);
void Skip2(Translation& t, const Symbol&, const CommandRow&);
void Skip3(Translation& t, const Symbol&, const CommandRow&);
void Skip4(Translation& t, const Symbol&, const CommandRow&);
void Marked(Translation& t, const Symbol&, const CommandRow&);

// Shared shapes: fixed text, one name, two names.
void Text(Translation& t, const Symbol&, const CommandRow&);
void Name(Translation& t, const Symbol&, const CommandRow&);
void TwoNames(Translation& t, const Symbol&, const CommandRow&);

// Assignments and arithmetic.
void AssignVar(Translation& t, const Symbol&, const CommandRow&);
void Random(Translation& t, const Symbol&, const CommandRow&);

// Flags, rooms and pictures.
void FlagTested(Translation& t, const Symbol&, const CommandRow&);
void PicView(Translation& t, const Symbol&, const CommandRow&);

// Animated objects.
void ObjSend(Translation& t, const Symbol&, const CommandRow&);
void ObjSet(Translation& t, const Symbol&, const CommandRow&);
void ObjQuery(Translation& t, const Symbol&, const CommandRow&);
void ObjPosn(Translation& t, const Symbol&, const CommandRow&);
void Position(Translation& t, const Symbol&, const CommandRow&);
void Distance(Translation& t, const Symbol&, const CommandRow&);
void Block(Translation& t, const Symbol&, const CommandRow&);

// Cycling and motion.
void MoveTo(Translation& t, const Symbol&, const CommandRow&);
void Chase(Translation& t, const Symbol&, const CommandRow&);

// Inventory.
void Owner(Translation& t, const Symbol&, const CommandRow&);

// Text, printing and input.
void Print(Translation& t, const Symbol&, const CommandRow&);
void PrintAt(Translation& t, const Symbol&, const CommandRow&);
void PrintName(Translation& t, const Symbol&, const CommandRow&);
void PrintNameAt(Translation& t, const Symbol&, const CommandRow&);
void Display(Translation& t, const Symbol&, const CommandRow&);
void DisplayName(Translation& t, const Symbol&, const CommandRow&);
void StrCpy(Translation& t, const Symbol&, const CommandRow&);
void GetInput(Translation& t, const Symbol&, const CommandRow&);
void GetNumber(Translation& t, const Symbol&, const CommandRow&);
void SetKey(Translation& t, const Symbol&, const CommandRow&);

}  // namespace cmd
