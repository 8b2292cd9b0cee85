#include "reader/token.h"

#include <string>
#include <string_view>
#include <utility>

#include "output/output.h"
#include "reader/ctype.h"
#include "reader/input.h"
#include "reader/translation.h"
#include "symbols/symbol.h"

namespace {

bool Is(char c, uint8_t bits) {
  return (CharClass(c) & bits) != 0;
}

/// Moves p on to the next piece when it stands at the end of a piece that
/// its line goes on after, so that a token runs on across the cut; false
/// anywhere else.
bool GoOn(Translation& t, const char*& p) {
  if (*p != '\0' || !t.is.current->goesOn() || !t.is.current->nextInFile()) return false;
  p = t.is.current->pos;
  return true;
}

/// Moves p to the next line of the current file when it stands at a line's
/// end; a text that is still open where the file ends is an error.
void StayInFile(Translation& t, const char*& p) {
  while (*p == '\n' || *p == '\0') {
    if (!t.is.current->nextInFile()) SourceFatal(t, "Unexpected end of input\n");
    p = t.is.current->pos;
  }
}

/// Passes over characters of class CT_SKIP, reading further lines (and going
/// back to the including file) as needed. False at the end of the input.
bool SkipBlanks(Translation& t, const char*& p) {
  for (;;) {
    // Runs of blanks (indentation above all) take the short loop.
    while (Is(*p, CT_BLANK)) ++p;
    if (!Is(*p, CT_SKIP)) return true;
    if (*p == '\n' || *p == '\0') {
      if (!t.is.current->next()) return false;
      p = t.is.current->pos;
    } else {
      ++p;
    }
  }
}

/// Copies a comment, from the '[' to the line's end, to the output, a piece
/// of the line at a time.
void PassComment(Translation& t, const char*& p) {
  t.out << "\t\t\t\t\t;";
  do {
    const char* start = p;
    while (*p != '\n' && *p != '\0') ++p;
    t.out << std::string_view(start, static_cast<size_t>(p - start));
  } while (GoOn(t, p));
  t.out << "\n";
}

void ScanNumber(Translation& t, const char*& p) {
  t.token.clear();
  int sign = 1;
  if (*p == '-') {
    t.token += *p++;
    sign = -1;
  }
  t.tokVal = 0;
  do {
    const char* start = p;
    while (Is(*p, CT_DIGIT)) t.tokVal = static_cast<int16_t>(t.tokVal * 10 + (*p++ - '0'));
    t.token.append(start, p);
  } while (GoOn(t, p));
  t.tokVal = static_cast<int16_t>(t.tokVal * sign);
}

/// Passes over the blanks and line ends that follow a blank inside a string.
void SkipStringBlanks(Translation& t, const char*& p) {
  for (;;) {
    if (*p == ' ' || *p == '\t') {
      ++p;
    } else if (*p == '\n' || *p == '\0') {
      StayInFile(t, p);
    } else {
      return;
    }
  }
}

void ScanString(Translation& t, const char*& p) {
  t.token.clear();
  ++p;
  for (;;) {
    char c = *p;
    if (c == '\n' || c == '\0') {
      StayInFile(t, p);
    } else if (c == '"') {
      ++p;
      return;
    } else if (c == '\r') {
      ++p;
    } else if (c == ' ' || c == '\t') {
      if (t.token.empty() || t.token.back() != '\n') t.token += ' ';
      ++p;
      SkipStringBlanks(t, p);
    } else if (c == '\\') {
      t.token += *p++;
      if (*p == '\n' || *p == '\0') continue;
      if (*p == 'n') {
        t.token += '\n';
      } else if (*p == 'r') {
        t.token += "\r\n";
      } else {
        t.token += *p;
      }
      ++p;
    } else {
      t.token += *p++;
    }
  }
}

void ScanOperator(Translation& t, const char*& p) {
  t.token.clear();
  do {
    const char* start = p;
    while (Is(*p, CT_OPER)) ++p;
    t.token.append(start, p);
  } while (GoOn(t, p));
}

void ScanWord(Translation& t, const char*& p) {
  const char* start = p;
  while (!Is(*p, CT_WORD_END)) ++p;
  if (Is(*p, CT_DELIM) && *p != '\0') {
    // The common word: no apostrophe, not cut at the end of a piece.
    t.token.assign(start, static_cast<size_t>(p - start));
    return;
  }
  t.token.clear();
  bool apostrophe = false;
  p = start;
  do {
    start = p;
    for (; !Is(*p, CT_DELIM); ++p) apostrophe |= *p == '\'';
    t.token.append(start, p);
  } while (GoOn(t, p));
  if (apostrophe) t.token.remove('\'');
}

/// Reads the token that begins at p, which stands on no CT_SKIP character.
void ScanToken(Translation& t, const char*& p) {
  // Words, the most common, are told first: no class of their own and no
  // string's quote.
  if (!Is(*p, CT_SINGLE | CT_DIGIT | CT_OPER) && *p != '"') {
    t.tokType = *p == ':' ? T_LABEL : T_WORD;
    ScanWord(t, p);
  } else if (Is(*p, CT_SINGLE) || (*p == '!' && p[1] != '=')) {
    t.token.assign(p, 1);
    t.tokType = static_cast<unsigned char>(*p++);
  } else if (*p == '"') {
    t.tokType = T_STRING;
    ScanString(t, p);
  } else if (Is(*p, CT_DIGIT) || (*p == '-' && Is(p[1], CT_DIGIT))) {
    t.tokType = T_NUMBER;
    ScanNumber(t, p);
  } else {
    t.tokType = T_WORD;
    ScanOperator(t, p);
  }
}

}  // namespace

int _NextToken(Translation& t) {
  if (t.pushedBack) {
    t.pushedBack = false;
    t.tokType = t.savedType;
    t.tokVal = t.savedVal;
    t.tokDepth = t.savedDepth;
    return 1;
  }
  // The token's text becomes the previous token's without a copy: every
  // token read replaces the text, and the end of the input gives it back.
  swap(t.prevToken, t.token);
  for (;;) {
    if (!t.is.current) {
      t.token = t.prevToken;
      return 0;
    }
    const char* p = t.is.current->pos;
    if (!SkipBlanks(t, p)) {
      t.token = t.prevToken;
      t.tokType = T_EOF;
      return 0;
    }
    if (*p == '[') {
      PassComment(t, p);
      t.is.current->pos = p;
      continue;
    }
    t.tokDepth = t.out.fileDepth;
    ScanToken(t, p);
    t.is.current->pos = p;
    return 1;
  }
}

void GetToken(Translation& t) {
  if (!NewToken(t)) SourceFatal(t, "Unexpected end of input\n");
}

void UnGetTok(Translation& t) {
  t.pushedBack = true;
}

void GetArgs(Translation& t) {
  if (!t.is.current) SourceFatal(t, "Unexpected end of input\n");
  const char* p = t.is.current->pos;
  // The character after the test's word is taken as its opening parenthesis
  // unseen, a line feed too. Only where a long line was cut right after the
  // word does that character begin the next piece.
  if (*p == '\0') StayInFile(t, p);
  ++p;
  TextBuffer& text = t.token;
  text.assign("(", 1);
  for (;; ++p) {
    StayInFile(t, p);
    if (*p == ')') break;
    if (*p != '\r') text += *p;
  }
  t.is.current->pos = p + 1;
  text += ')';
}
