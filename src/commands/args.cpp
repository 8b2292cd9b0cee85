// The argument forms of the command handlers: the QEX name form, the object
// reference, message numbers and plain, numeric and dropped arguments. Each
// reader takes one token and gives back the text that its form writes.
#include "commands/action.h"
#include "commands/handlers.h"
#include "reader/input.h"
#include "reader/token.h"
#include "reader/translation.h"
#include "support/shorttext.h"

std::string QEX(std::string_view word) {
  if (!AsQexName(word).underscored()) return std::string(word);
  std::string name(word.size() + 1, '_');
  CopyText(name.data() + 1, word.data(), word.size());
  return name;
}

void NewObj(Translation& t) {
  GetToken(t);
  t.objStr = QEX(t.tok.text) + " ";
}

Symbol* GetMsg(Translation& t) {
  GetToken(t);
  if (t.tok.kind != T_NUMBER) return nullptr;
  Symbol* message = Lookup(t.tables, "msg" + std::to_string(t.tok.value));
  return message && message->type == T_MESSAGE ? message : nullptr;
}

std::string NameArg(Translation& t) {
  GetToken(t);
  return QEX(t.tok.text);
}

std::string NumberArg(Translation& t) {
  GetToken(t);
  return t.tok.kind == T_NUMBER ? std::to_string(t.tok.value) : QEX(t.tok.text);
}

std::string VerbatimArg(Translation& t) {
  GetToken(t);
  return t.tok.text.str();
}

/// A message number that names no message, or a word in its place, is
/// reported and written as msgN or as the word's name form.
std::string MessageArg(Translation& t) {
  if (const Symbol* message = GetMsg(t)) return message->text();
  Warn(t, "Unknown message: " + t.tok.text + "\n");
  return t.tok.kind == T_NUMBER ? "msg" + std::to_string(t.tok.value) : QEX(t.tok.text);
}

void SkipArgs(Translation& t, int count) {
  for (int i = 0; i < count; ++i) GetToken(t);
}
