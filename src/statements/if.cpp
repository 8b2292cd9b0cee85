// The conditional statement: writes the VYR "if" form around the condition
// tree and the blocks, which the main loop translates, and attaches an "else"
// block that follows, also on a later line, but never from beyond the end of
// the file in which the statement began when that file closed its block.
#include "statements/if.h"

#include <string>

#include "conditions/condtree.h"
#include "output/output.h"
#include "reader/expect.h"
#include "reader/token.h"
#include "reader/translation.h"
#include "statements/parse.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

namespace {

/// Translates one block in braces through the main loop.
void BracedBlock(Translation& t) {
  Nesting level(t);
  OpenB(t);
  Parse(t);
  CloseB(t);
}

/// Reads the condition and writes it once it has been read whole.
void WriteCondition(Translation& t) {
  TextBuffer& text = t.conditionText;
  text.clear();
  Condition(t, text);
  if (!t.out.isOpen()) return;
  t.out << text << "\n";
}

/// Reads the token after the first block: true when it is an "else" that
/// belongs to the statement. While the statement's own file (at the given
/// depth) was still open at the end of the block, an "else" beyond the end of
/// that file is not taken. Any other token is left for the main loop.
bool ElseFollows(Translation& t, int depth, bool ownFileOpen) {
  if (!NewToken(t) || t.tok.kind == T_EOF) return false;
  const Symbol* symbol = Lookup(t.tables, t.tok.text);
  bool isElse = symbol && symbol->type == T_KEYWORD && symbol->value == KW_ELSE;
  if (isElse && (!ownFileOpen || t.tok.depth >= depth)) return true;
  UnGetTok(t);
  return false;
}

}  // namespace

void If(Translation& t) {
  const int depth = t.tok.depth;
  t.out << "(if\n";
  WriteCondition(t);
  BracedBlock(t);
  const bool ownFileOpen = t.tok.depth >= depth;
  if (ElseFollows(t, depth, ownFileOpen)) {
    t.out << "else\n";
    BracedBlock(t);
    t.out << ")\n";
  } else if (ownFileOpen && t.input.fileDepth < depth) {
    // The statement's file ended right after its block: it is closed as where
    // it began, so an included "if" leaves nothing in the including output.
    t.out.writeAt(depth, ")\n");
  } else {
    t.out << ")\n";
  }
}
