// The token reader: splits the source text of the current input source into
// words, numbers, strings, labels, operator words and one-character tokens. It
// keeps the text of the token before the current one, can push one token
// back, and copies comment lines (from a '[' to the line's end) to the output
// at the moment it passes them.
#pragma once

#include "reader/translation.h"

/// The reader proper: reads the next token; 1 when a token was read, 0 at the
/// end of the input.
int _NextToken(Translation& t);

/// Reads the next token and keeps its type and value for a push-back.
inline int NextToken(Translation& t) {
  int result = _NextToken(t);
  t.savedType = t.tokType;
  t.savedVal = t.tokVal;
  t.savedDepth = t.tokDepth;
  return result;
}
/// Reads the next token; 1 when a token was read, 0 at the end of the input.
inline int NewToken(Translation& t) {
  return NextToken(t);
}
/// Reads the next token; at the end of the input ends the run with
/// "Unexpected end of input".
void GetToken(Translation& t);
/// Pushes the current token back: the next read delivers it again.
void UnGetTok(Translation& t);

/// Reads the raw argument text of a said test: "(", the source characters
/// after the current position up to the first ")", then ")"; line ends are
/// left out. The text goes into `token`.
void GetArgs(Translation& t);
