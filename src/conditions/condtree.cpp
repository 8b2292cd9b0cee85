// The condition grammar: reads a condition term by term and writes each term
// in VYR form as it is read. "&&" joins terms only at the outermost level;
// "||" only inside a group.
#include "conditions/condtree.h"

#include "conditions/testnodes.h"
#include "reader/expect.h"
#include "reader/token.h"
#include "reader/translation.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

namespace {

/// Reads the next token: true when it is the keyword of the given value,
/// otherwise it is left for the next read.
bool NextIsKeyword(Translation& t, KeywordValue value) {
  if (!NewToken(t)) return false;
  const Symbol* symbol = Lookup(t.tables, t.tok.text);
  if (symbol && symbol->type == T_KEYWORD && symbol->value == value) return true;
  UnGetTok(t);
  return false;
}

/// Reads "(", terms joined by "||" and ")": "(or", each term on a line of
/// its own, ")".
void Group(Translation& t, CondText& text) {
  Nesting level(t);
  OpenP(t);
  text << "(or\n";
  do {
    CondTest(t, text);
    text << "\n";
  } while (NextIsKeyword(t, KW_OR));
  CloseP(t);
  text << ")";
}

}  // namespace

void Condition(Translation& t, TextBuffer& text) {
  OpenP(t);
  const size_t start = text.size();
  CondText writer(text);
  int terms = 0;
  do {
    CondTest(t, writer);
    writer << "\n";
    ++terms;
  } while (NextIsKeyword(t, KW_AND));
  // Only now is it known whether the terms need a frame.
  if (terms > 1) {
    text.insert(start, "(and\n");
    writer << ")\n";
  }
  CloseP(t);
}

void CondTest(Translation& t, CondText& text) {
  // A test must follow here, so the end of the input is an error.
  GetToken(t);
  if (t.tok.kind == '!') return CondElement(t, true, text);
  UnGetTok(t);
  CondElement(t, false, text);
}

void CondElement(Translation& t, bool negate, CondText& text) {
  GetToken(t);
  UnGetTok(t);
  if (t.tok.kind != '(') return Test(t, negate, text);
  if (!negate) return Group(t, text);
  text << "(not\n";
  Group(t, text);
  text << "\n)";
}
