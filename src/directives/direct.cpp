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
#include "reader/translation.h"
#include "symbols/builtins.h"

namespace {

/// A space is replaced by a line feed once more than this many characters
/// stand on the current line of a message.
constexpr std::size_t MESSAGE_WRAP = 35;

/// Reads a directive's number operand; any other token ends the run, since
/// its value would be that of some earlier number.
void ExpectDirectiveNumber(Translation& t) {
  GetToken(t);
  if (t.tok.kind != T_NUMBER) SourceFatal(t, "Expected a number: " + t.tok.text + "\n");
}

/// #include: the include line, then the named file becomes the next input.
void IncludeFile(Translation& t) {
  t.out << "(include ";
  GetToken(t);
  t.out << t.tok.text << ")\n";
  const std::string name = t.tok.text.str();
  OpenSourceFile(t, name);
}

/// #define: the define line; an alias when the value is a variable, a flag,
/// a command or a test.
void DefineWord(Translation& t) {
  GetToken(t);
  GetToken(t);
  const std::string name = t.prev.text.str();
  const Symbol* value = Lookup(t.tables, t.tok.text);
  const bool isName = value && (value->type == T_VAR || value->type == T_FLAG);
  t.out << "(define " << AsQexName(name) << " ";
  if (isName)
    t.out << AsQexName(t.tok.text);
  else
    t.out << t.tok.text;
  t.out << ")\n";
  if (value && NeedDefinition(*value))
    AddSymbol(t.tables, t.tables.symbols, name.c_str(), value->type, value->value);
}

/// #var: QEX variable n is the VYR global n + 100.
void DeclareVar(Translation& t) {
  GetToken(t);
  Symbol* var = AddSymbol(t.tables, t.tables.vars, t.tok.text.c_str(), T_VAR);
  ExpectDirectiveNumber(t);
  var->value = t.tok.value;
  const int global = static_cast<int16_t>(t.tok.value + 100);
  t.out << "(global\t" << AsQexName(var->name()) << "\t" << global << ")\t\t\t\t;var\n";
}

/// #flag: the number is written as it was read.
void DeclareFlag(Translation& t) {
  GetToken(t);
  Symbol* flag = AddSymbol(t.tables, t.tables.flags, t.tok.text.c_str(), T_FLAG);
  ExpectDirectiveNumber(t);
  flag->value = t.tok.value;
  t.out << "(define\t" << AsQexName(flag->name()) << "\t" << t.tok.text << ")\t\t\t\t;flag\n";
}

/// #view: a define line only; nothing is registered.
void DefineView(Translation& t) {
  GetToken(t);
  GetToken(t);
  t.out << "(define\t" << AsQexName(t.prev.text) << "\t" << t.tok.text << ")\t\t\t\t;view\n";
}

/// #object: a numbered object n is the VYR actor actn; nothing is registered.
void DefineObject(Translation& t) {
  GetToken(t);
  GetToken(t);
  const bool numbered = !t.tok.text.empty() && t.tok.text[0] >= '0' && t.tok.text[0] <= '9';
  t.out << "(define\t" << AsQexName(t.prev.text) << "\t" << (numbered ? "act" : "") << t.tok.text
        << ")\t\t\t\t;object\n";
}

void DeclareAction(Translation& t) {
  DefineActTest(t, T_ACTION);
}

void DeclareTest(Translation& t) {
  DefineActTest(t, T_TEST);
}

/// #message: the text is kept in its quoted VYR form under the name msgN.
void DefineMessage(Translation& t) {
  ExpectDirectiveNumber(t);
  const std::string name = "msg" + std::to_string(t.tok.value);
  GetToken(t);
  MessageSymbol* message = AddMessage(t.tables, t.tables.symbols, name);
  message->setText(MakeString(t));
  t.out << "(define " << name << " " << message->text() << ")\n";
}

/// #tokens: the one token after it is passed over.
void SkipTokens(Translation& t) {
  GetToken(t);
}

/// A directive number with its handler.
struct DirectiveRow {
  DirectiveNumber number;
  void (*run)(Translation&);
};

/// The handlers, indexed by directive number: each row names its number, and
/// the build checks that every row stands at the index of its number.
constexpr DirectiveRow handlers[] = {
    {DIR_INCLUDE, IncludeFile},  {DIR_DEFINE, DefineWord}, {DIR_VAR, DeclareVar},
    {DIR_FLAG, DeclareFlag},     {DIR_VIEW, DefineView},   {DIR_OBJECT, DefineObject},
    {DIR_ACTION, DeclareAction}, {DIR_TEST, DeclareTest},  {DIR_MESSAGE, DefineMessage},
    {DIR_TOKENS, SkipTokens},
};
static_assert(std::size(handlers) == static_cast<std::size_t>(DIRECTIVE_COUNT),
              "one handler for each directive number");
/// True when every row stands at the index of its directive number.
constexpr bool RowsInNumberOrder() {
  for (std::size_t i = 0; i < std::size(handlers); ++i)
    if (handlers[i].number != static_cast<int>(i)) return false;
  return true;
}
static_assert(RowsInNumberOrder(), "each directive's row stands at the index of its number");

}  // namespace

void Directive(Translation& t, Symbol& directive) {
  if (directive.value >= 0 && directive.value < DIRECTIVE_COUNT) handlers[directive.value].run(t);
}

Symbol* DefineActTest(Translation& t, TokenKind type) {
  GetToken(t);
  const std::string name = t.tok.text.str();
  GetToken(t);  // the input may not end before the parameter list
  UnGetTok(t);
  OpenP(t);
  do GetToken(t);
  while (t.tok.kind != ')');
  ExpectDirectiveNumber(t);
  return AddSymbol(t.tables, t.tables.symbols, name.c_str(), type, t.tok.value);
}

bool NeedDefinition(const Symbol& s) {
  return s.type == T_VAR || s.type == T_FLAG || s.type == T_ACTION || s.type == T_TEST;
}

std::string MakeString(std::string_view text) {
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

std::string MakeString(Translation& t) {
  return MakeString(t.tok.text);
}
