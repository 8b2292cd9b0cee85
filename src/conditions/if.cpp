// The conditional statement: writes the VYR "if" form around the condition
// tree and the blocks, which the main loop translates, and attaches an "else"
// block that follows, also on a later line, but never across the end of the
// file in which the statement began.
#include "conditions/if.h"

#include <sstream>
#include <string>

#include "conditions/condtree.h"
#include "driver/inout.h"
#include "driver/parse.h"
#include "reader/token.h"
#include "symbols/symbol.h"

namespace {

constexpr int kElseKeyword = 1;  ///< the value of the keyword "else"

/// Translates one block in braces through the main loop.
void Block() {
  Nesting level;
  OpenB();
  Parse();
  CloseB();
}

/// Reads the token after the first block: true when it is an "else" of the
/// statement's own file; any other token is left for the main loop.
bool ElseFollows(int depth) {
  if (!NewToken() || tokType == T_EOF) return false;
  const Symbol* symbol = Lookup(token);
  bool isElse = symbol && symbol->type == T_KEYWORD && symbol->value == kElseKeyword;
  if (isElse && tokDepth >= depth) return true;
  UnGetTok();
  return false;
}

}  // namespace

void If() {
  // Everything the statement writes itself is gated as where it began, so an
  // "if" that ends its included file leaves nothing in the including output.
  const int depth = tokDepth;
  out.writeAt(depth, "(if\n");
  std::ostringstream text;
  Condition()->show(text);
  text << "\n";
  out.writeAt(depth, text.str().c_str());
  Block();
  if (ElseFollows(depth)) {
    out.writeAt(depth, "else\n");
    Block();
  }
  out.writeAt(depth, ")\n");
}
