#include "reader/token.h"

#include <string>
#include <string_view>

#include "output/output.h"
#include "reader/ctype.h"
#include "reader/input.h"
#include "symbols/symbol.h"

std::string token;
std::string prevToken;
int16_t tokType = 0;
int16_t tokVal = 0;
int16_t tokDepth = 0;

namespace {

bool pushedBack = false;
int16_t savedType = 0;
int16_t savedVal = 0;
int16_t savedDepth = 0;

void SaveToken() {
  savedType = tokType;
  savedVal = tokVal;
  savedDepth = tokDepth;
}

bool Is(char c, uint8_t bits) {
  return (CharClass(c) & bits) != 0;
}

/// Moves p on to the next piece when it stands at the end of a piece that
/// its line goes on after, so that a token runs on across the cut; false
/// anywhere else.
bool GoOn(const char*& p) {
  if (*p != '\0' || !is.current->goesOn() || !is.current->nextInFile()) return false;
  p = is.current->pos;
  return true;
}

/// Moves p to the next line of the current file when it stands at a line's
/// end; a text that is still open where the file ends is an error.
void StayInFile(const char*& p) {
  while (*p == '\n' || *p == '\0') {
    if (!is.current->nextInFile()) SourceFatal("Unexpected end of input\n");
    p = is.current->pos;
  }
}

/// Passes over characters of class CT_SKIP, reading further lines (and going
/// back to the including file) as needed. False at the end of the input.
bool SkipBlanks(const char*& p) {
  while (Is(*p, CT_SKIP)) {
    if (*p == '\n' || *p == '\0') {
      if (!is.current->next()) return false;
      p = is.current->pos;
    } else {
      ++p;
    }
  }
  return true;
}

/// Copies a comment, from the '[' to the line's end, to the output, a piece
/// of the line at a time.
void PassComment(const char*& p) {
  out << "\t\t\t\t\t;";
  do {
    const char* start = p;
    while (*p != '\n' && *p != '\0') ++p;
    out << std::string_view(start, static_cast<size_t>(p - start));
  } while (GoOn(p));
  out << "\n";
}

void ReadNumber(const char*& p) {
  token.clear();
  int sign = 1;
  if (*p == '-') {
    token += *p++;
    sign = -1;
  }
  tokVal = 0;
  do {
    const char* start = p;
    while (Is(*p, CT_DIGIT)) tokVal = static_cast<int16_t>(tokVal * 10 + (*p++ - '0'));
    token.append(start, p);
  } while (GoOn(p));
  tokVal = static_cast<int16_t>(tokVal * sign);
}

/// Passes over the blanks and line ends that follow a blank inside a string.
void SkipStringBlanks(const char*& p) {
  for (;;) {
    if (*p == ' ' || *p == '\t') {
      ++p;
    } else if (*p == '\n' || *p == '\0') {
      StayInFile(p);
    } else {
      return;
    }
  }
}

void ReadString(const char*& p) {
  token.clear();
  ++p;
  for (;;) {
    char c = *p;
    if (c == '\n' || c == '\0') {
      StayInFile(p);
    } else if (c == '"') {
      ++p;
      return;
    } else if (c == '\r') {
      ++p;
    } else if (c == ' ' || c == '\t') {
      if (token.empty() || token.back() != '\n') token += ' ';
      ++p;
      SkipStringBlanks(p);
    } else if (c == '\\') {
      token += *p++;
      if (*p == '\n' || *p == '\0') continue;
      if (*p == 'n') {
        token += '\n';
      } else if (*p == 'r') {
        token += "\r\n";
      } else {
        token += *p;
      }
      ++p;
    } else {
      token += *p++;
    }
  }
}

void ReadOperator(const char*& p) {
  token.clear();
  do {
    const char* start = p;
    while (Is(*p, CT_OPER)) ++p;
    token.append(start, p);
  } while (GoOn(p));
}

void ReadWord(const char*& p) {
  token.clear();
  bool apostrophe = false;
  do {
    const char* start = p;
    for (; !Is(*p, CT_DELIM); ++p) apostrophe |= *p == '\'';
    token.append(start, p);
  } while (GoOn(p));
  if (apostrophe) std::erase(token, '\'');
}

/// Reads the token that begins at p, which stands on no CT_SKIP character.
void ReadToken(const char*& p) {
  if (Is(*p, CT_SINGLE) || (*p == '!' && p[1] != '=')) {
    token.assign(1, *p);
    tokType = static_cast<unsigned char>(*p++);
  } else if (*p == '"') {
    tokType = T_STRING;
    ReadString(p);
  } else if (Is(*p, CT_DIGIT) || (*p == '-' && Is(p[1], CT_DIGIT))) {
    tokType = T_NUMBER;
    ReadNumber(p);
  } else if (Is(*p, CT_OPER)) {
    tokType = T_WORD;
    ReadOperator(p);
  } else {
    tokType = *p == ':' ? T_LABEL : T_WORD;
    ReadWord(p);
  }
}

}  // namespace

int _NextToken() {
  if (pushedBack) {
    pushedBack = false;
    tokType = savedType;
    tokVal = savedVal;
    tokDepth = savedDepth;
    return 1;
  }
  prevToken = token;
  for (;;) {
    if (!is.current) return 0;
    const char* p = is.current->pos;
    if (!SkipBlanks(p)) {
      tokType = T_EOF;
      return 0;
    }
    if (*p == '[') {
      PassComment(p);
      is.current->pos = p;
      continue;
    }
    tokDepth = fileDepth;
    ReadToken(p);
    is.current->pos = p;
    return 1;
  }
}

int NextToken() {
  int result = _NextToken();
  SaveToken();
  return result;
}

int NewToken() {
  return NextToken();
}

void GetToken() {
  if (!NewToken()) SourceFatal("Unexpected end of input\n");
}

void UnGetTok() {
  pushedBack = true;
}

void GetArgs() {
  if (!is.current) SourceFatal("Unexpected end of input\n");
  const char* p = is.current->pos;
  // The character after the test's word is taken as its opening parenthesis
  // unseen, a line feed too. Only where a long line was cut right after the
  // word does that character begin the next piece.
  if (*p == '\0') StayInFile(p);
  ++p;
  std::string text = "(";
  for (;; ++p) {
    StayInFile(p);
    if (*p == ')') break;
    if (*p != '\r') text += *p;
  }
  is.current->pos = p + 1;
  token = text + ")";
}

void ResetReader() {
  token.clear();
  prevToken.clear();
  tokType = tokVal = tokDepth = 0;
  pushedBack = false;
  savedType = savedVal = savedDepth = 0;
}
