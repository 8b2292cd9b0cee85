// The argument forms of the command handlers: the QEX name form, the object
// reference, message numbers and plain, numeric and dropped arguments. Each
// reader takes one token and gives back the text that its form writes.
#include "commands/action.h"
#include "commands/handlers.h"
#include "reader/input.h"
#include "reader/token.h"

std::string objStr;

std::string QEX(const std::string& word) {
  if (!word.empty() && word[0] >= '0' && word[0] <= '9') return word;
  return "_" + word;
}

void NewObj() {
  GetToken();
  objStr = QEX(token) + " ";
}

Symbol* GetMsg() {
  GetToken();
  if (tokType != T_NUMBER) return nullptr;
  Symbol* message = Lookup("msg" + std::to_string(tokVal));
  return message && message->type == T_MESSAGE ? message : nullptr;
}

std::string ReadName() {
  GetToken();
  return QEX(token);
}

std::string ReadNumber() {
  GetToken();
  return tokType == T_NUMBER ? std::to_string(tokVal) : QEX(token);
}

std::string ReadAsRead() {
  GetToken();
  return token;
}

/// A message number that names no message, or a word in its place, is
/// reported and written as msgN or as the word's name form.
std::string ReadMessage() {
  if (const Symbol* message = GetMsg()) return message->text;
  Warn("Unknown message: " + token + "\n");
  return tokType == T_NUMBER ? "msg" + std::to_string(tokVal) : QEX(token);
}

void SkipArgs(int count) {
  for (int i = 0; i < count; ++i) GetToken();
}
