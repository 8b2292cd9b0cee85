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
  if (*p != '\0' || !t.input.stack.current->goesOn() || !t.input.stack.current->nextInFile())
    return false;
  p = t.input.stack.current->pos;
  return true;
}

/// Moves p to the next line of the current file when it stands at a line's
/// end; a text that is still open where the file ends is an error.
void StayInFile(Translation& t, const char*& p) {
  while (*p == '\n' || *p == '\0') {
    if (!t.input.stack.current->nextInFile()) SourceFatal(t, "Unexpected end of input\n");
    p = t.input.stack.current->pos;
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
      if (!t.input.stack.current->next()) return false;
      p = t.input.stack.current->pos;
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
  t.tok.text.clear();
  int sign = 1;
  if (*p == '-') {
    t.tok.text += *p++;
    sign = -1;
  }
  t.tok.value = 0;
  do {
    const char* start = p;
    while (Is(*p, CT_DIGIT)) t.tok.value = static_cast<int16_t>(t.tok.value * 10 + (*p++ - '0'));
    t.tok.text.append(start, p);
  } while (GoOn(t, p));
  t.tok.value = static_cast<int16_t>(t.tok.value * sign);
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
  t.tok.text.clear();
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
      if (t.tok.text.empty() || t.tok.text.back() != '\n') t.tok.text += ' ';
      ++p;
      SkipStringBlanks(t, p);
    } else if (c == '\\') {
      t.tok.text += *p++;
      if (*p == '\n' || *p == '\0') continue;
      if (*p == 'n') {
        t.tok.text += '\n';
      } else if (*p == 'r') {
        t.tok.text += "\r\n";
      } else {
        t.tok.text += *p;
      }
      ++p;
    } else {
      t.tok.text += *p++;
    }
  }
}

void ScanOperator(Translation& t, const char*& p) {
  t.tok.text.clear();
  do {
    const char* start = p;
    while (Is(*p, CT_OPER)) ++p;
    t.tok.text.append(start, p);
  } while (GoOn(t, p));
}

void ScanWord(Translation& t, const char*& p) {
  const char* start = p;
  while (!Is(*p, CT_WORD_END)) ++p;
  if (Is(*p, CT_DELIM) && *p != '\0') {
    // The common word: no apostrophe, not cut at the end of a piece.
    t.tok.text.assign(start, static_cast<size_t>(p - start));
    return;
  }
  t.tok.text.clear();
  bool apostrophe = false;
  p = start;
  do {
    start = p;
    for (; !Is(*p, CT_DELIM); ++p) apostrophe |= *p == '\'';
    t.tok.text.append(start, p);
  } while (GoOn(t, p));
  if (apostrophe) t.tok.text.remove('\'');
}

/// Reads the token that begins at p, which stands on no CT_SKIP character.
void ScanToken(Translation& t, const char*& p) {
  // Words, the most common, are told first: no class of their own and no
  // string's quote.
  if (!Is(*p, CT_SINGLE | CT_DIGIT | CT_OPER) && *p != '"') {
    t.tok.kind = *p == ':' ? T_LABEL : T_WORD;
    ScanWord(t, p);
  } else if (Is(*p, CT_SINGLE) || (*p == '!' && p[1] != '=')) {
    t.tok.text.assign(p, 1);
    t.tok.kind = static_cast<TokenKind>(static_cast<unsigned char>(*p++));
  } else if (*p == '"') {
    t.tok.kind = T_STRING;
    ScanString(t, p);
  } else if (Is(*p, CT_DIGIT) || (*p == '-' && Is(p[1], CT_DIGIT))) {
    t.tok.kind = T_NUMBER;
    ScanNumber(t, p);
  } else {
    t.tok.kind = T_WORD;
    ScanOperator(t, p);
  }
}

}  // namespace

int NewToken(Translation& t) {
  // A pushed-back token is still the current one: only the reader changes
  // it, and every read takes the push-back away.
  if (t.pushedBack) {
    t.pushedBack = false;
    return 1;
  }
  // The current token becomes the previous one. Its text changes places with
  // the previous text rather than being copied: every token read replaces
  // the text, and the end of the input gives the previous text back.
  t.prev.kind = t.tok.kind;
  t.prev.value = t.tok.value;
  t.prev.depth = t.tok.depth;
  swap(t.prev.text, t.tok.text);
  for (;;) {
    if (!t.input.stack.current) {
      t.tok.text = t.prev.text;
      return 0;
    }
    const char* p = t.input.stack.current->pos;
    if (!SkipBlanks(t, p)) {
      t.tok.text = t.prev.text;
      t.tok.kind = T_EOF;
      return 0;
    }
    if (*p == '[') {
      PassComment(t, p);
      t.input.stack.current->pos = p;
      continue;
    }
    t.tok.depth = t.input.fileDepth;
    ScanToken(t, p);
    t.input.stack.current->pos = p;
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
  if (!t.input.stack.current) SourceFatal(t, "Unexpected end of input\n");
  const char* p = t.input.stack.current->pos;
  // The character after the test's word is taken as its opening parenthesis
  // unseen, a line feed too. Only where a long line was cut right after the
  // word does that character begin the next piece.
  if (*p == '\0') StayInFile(t, p);
  ++p;
  TextBuffer& text = t.tok.text;
  text.assign("(", 1);
  for (;; ++p) {
    StayInFile(t, p);
    if (*p == ')') break;
    if (*p != '\r') text += *p;
  }
  t.input.stack.current->pos = p + 1;
  text += ')';
}
