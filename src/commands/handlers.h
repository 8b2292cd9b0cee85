// The inside of the command translator: the row type of the command table, the
// readers of the argument forms that every handler uses, and the handlers by
// group. A handler reads its arguments in the order of the QEX argument list. It
// writes nothing before it has read the argument its text begins with; after that,
// once it has read an argument it writes its text up to the next argument still
// to be read, so comment lines met between arguments land at those points.
#pragma once

#include <string>

#include "symbols/symbol.h"

struct CommandRow;

/// A command handler: the command's symbol and its row of the command table.
using Handler = void (*)(const Symbol& command, const CommandRow& row);

/// One entry of the command table: the handler and up to three texts that a
/// shared handler fits around the arguments.
struct CommandRow {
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
std::string ReadName();     ///< the argument in QEX name form
std::string ReadNumber();   ///< a number as a signed decimal; a word in QEX name form
std::string ReadAsRead();   ///< the argument's text unchanged
std::string ReadMessage();  ///< the message's VYR text; a stand-in when there is none
void SkipArgs(int count);   ///< reads count arguments and drops them

namespace cmd {

// Framework: commands that leave no trace, and the marked ones.
void Dropped(const Symbol&, const CommandRow&);
void Skip1(const Symbol&, const CommandRow&);
void Skip2(const Symbol&, const CommandRow&);
void Skip3(const Symbol&, const CommandRow&);
void Skip4(const Symbol&, const CommandRow&);
void Marked(const Symbol&, const CommandRow&);

// Shared shapes: fixed text, one name, two names.
void Text(const Symbol&, const CommandRow&);
void Name(const Symbol&, const CommandRow&);
void TwoNames(const Symbol&, const CommandRow&);

// Assignments and arithmetic.
void AssignVar(const Symbol&, const CommandRow&);
void Random(const Symbol&, const CommandRow&);

// Flags, rooms and pictures.
void FlagTested(const Symbol&, const CommandRow&);
void PicView(const Symbol&, const CommandRow&);

// Animated objects.
void ObjSend(const Symbol&, const CommandRow&);
void ObjSet(const Symbol&, const CommandRow&);
void ObjQuery(const Symbol&, const CommandRow&);
void ObjPosn(const Symbol&, const CommandRow&);
void Position(const Symbol&, const CommandRow&);
void Distance(const Symbol&, const CommandRow&);
void Block(const Symbol&, const CommandRow&);

// Cycling and motion.
void MoveTo(const Symbol&, const CommandRow&);
void Chase(const Symbol&, const CommandRow&);

// Inventory.
void Owner(const Symbol&, const CommandRow&);

// Text, printing and input.
void Print(const Symbol&, const CommandRow&);
void PrintAt(const Symbol&, const CommandRow&);
void PrintName(const Symbol&, const CommandRow&);
void PrintNameAt(const Symbol&, const CommandRow&);
void Display(const Symbol&, const CommandRow&);
void DisplayName(const Symbol&, const CommandRow&);
void StrCpy(const Symbol&, const CommandRow&);
void GetInput(const Symbol&, const CommandRow&);
void GetNumber(const Symbol&, const CommandRow&);
void SetKey(const Symbol&, const CommandRow&);

}  // namespace cmd
