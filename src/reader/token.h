// The token reader: splits the source text of the current input source into
// words, numbers, strings, labels, operator words and one-character tokens. It
// keeps the token before the current one, can push one token back, and copies
// comment lines (from a '[' to the line's end) to the output at the moment it
// passes them.
#pragma once

#include "reader/translation.h"

/// Reads the next token into t.tok, the one before it going to t.prev; 1 when
/// a token was read, 0 at the end of the input.
int NewToken(Translation& t);
/// Reads the next token; at the end of the input ends the run with
/// "Unexpected end of input".
void GetToken(Translation& t);
/// Pushes the current token back: the next read delivers it again.
void UnGetTok(Translation& t);

/// Reads the raw argument text of a said test: "(", the source characters
/// after the current position up to the first ")", then ")"; line ends are
/// left out. The text goes into t.tok.text.
void GetArgs(Translation& t);
