// The directive translator: one handler per directive number, each reading its
// operands with the token reader, writing its VYR definition through the gated
// output and registering the declared names. Also the wrapping of message
// texts into quoted VYR strings.
#include "directives/direct.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "commands/action.h"
#include "output/output.h"
#include "reader/expect.h"
#include "reader/input.h"
#include "reader/token.h"

namespace {

/// A space is replaced by a line feed once more than this many characters
/// stand on the current line of a message.
constexpr std::size_t MESSAGE_WRAP = 35;

/// Reads a directive's number operand; any other token ends the run, since
/// its value would be that of some earlier number.
void GetNumber() {
  GetToken();
  if (tokType != T_NUMBER) SourceFatal("Expected a number: " + token + "\n");
}

/// #include: the include line, then the named file becomes the next input.
void IncludeFile() {
  out << "(include ";
  GetToken();
  out << token << ")\n";
  const std::string name = token;
  OpenSourceFile(name);
}

/// #define: the define line; an alias when the value is a variable, a flag,
/// a command or a test.
void DefineWord() {
  GetToken();
  GetToken();
  const std::string name = prevToken;
  const Symbol* value = Lookup(token);
  const bool isName = value && (value->type == T_VAR || value->type == T_FLAG);
  out << "(define " << QEX(name) << " ";
  out << (isName ? QEX(token) : token) << ")\n";
  if (value && NeedDefinition(*value)) AddSymbol(symbols, name.c_str(), value->type, value->value);
}

/// #var: QEX variable n is the VYR global n + 100.
void DeclareVar() {
  GetToken();
  Symbol* var = AddSymbol(vars, token.c_str(), T_VAR);
  GetNumber();
  var->value = tokVal;
  const int global = static_cast<int16_t>(tokVal + 100);
  out << "(global\t" << QEX(var->name()) << "\t" << global << ")\t\t\t\t;var\n";
}

/// #flag: the number is written as it was read.
void DeclareFlag() {
  GetToken();
  Symbol* flag = AddSymbol(flags, token.c_str(), T_FLAG);
  GetNumber();
  flag->value = tokVal;
  out << "(define\t" << QEX(flag->name()) << "\t" << token << ")\t\t\t\t;flag\n";
}

/// #view: a define line only; nothing is registered.
void DefineView() {
  GetToken();
  GetToken();
  out << "(define\t" << QEX(prevToken) << "\t" << token << ")\t\t\t\t;view\n";
}

/// #object: a numbered object n is the VYR actor actn; nothing is registered.
void DefineObject() {
  GetToken();
  GetToken();
  const bool numbered = !token.empty() && token[0] >= '0' && token[0] <= '9';
  out << "(define\t" << QEX(prevToken) << "\t" << (numbered ? "act" : "") << token
      << ")\t\t\t\t;object\n";
}

void DeclareAction() {
  DefineActTest(T_ACTION);
}

void DeclareTest() {
  DefineActTest(T_TEST);
}

/// #message: the text is kept in its quoted VYR form under the name msgN.
void DefineMessage() {
  GetNumber();
  const std::string name = "msg" + std::to_string(tokVal);
  GetToken();
  Symbol* message = AddSymbol(symbols, name.c_str(), T_MESSAGE);
  message->text = MakeString();
  out << "(define " << name << " " << message->text << ")\n";
}

/// #tokens: the one token after it is passed over.
void SkipTokens() {
  GetToken();
}

/// The handlers by directive number.
constexpr void (*handlers[])() = {IncludeFile,   DefineWord,   DeclareVar,    DeclareFlag,
                                  DefineView,    DefineObject, DeclareAction, DeclareTest,
                                  DefineMessage, SkipTokens};

}  // namespace

void Directive(Symbol& directive) {
  if (directive.value >= 0 && directive.value < static_cast<int>(std::size(handlers)))
    handlers[directive.value]();
}

Symbol* DefineActTest(int type) {
  GetToken();
  const std::string name = token;
  GetToken();  // the input may not end before the parameter list
  UnGetTok();
  OpenP();
  do GetToken();
  while (tokType != ')');
  GetNumber();
  return AddSymbol(symbols, name.c_str(), type, tokVal);
}

bool NeedDefinition(const Symbol& s) {
  return s.type == T_VAR || s.type == T_FLAG || s.type == T_ACTION || s.type == T_TEST;
}

std::string MakeString(const std::string& text) {
  std::string quoted = "\"";
  std::size_t column = 0;
  for (char c : text) {
    if (column > MESSAGE_WRAP && c == ' ') {
      quoted += '\n';
      column = 0;
    } else {
      quoted += c;
      column = c == '\n' ? 0 : column + 1;
    }
  }
  quoted += '"';
  return quoted;
}

std::string MakeString() {
  return MakeString(token);
}
