// The token reader: splits the source text of the current input source into
// words, numbers, strings, labels, operator words and one-character tokens. It
// keeps the text of the token before the current one, can push one token
// back, and copies comment lines (from a '[' to the line's end) to the output
// at the moment it passes them.
#pragma once

#include <cstdint>
#include <string>

extern std::string token;      ///< the current token's text
extern std::string prevToken;  ///< the text of the token read before it
extern int16_t tokType;        ///< a character code, or a type code such as T_WORD
extern int16_t tokVal;         ///< the value of the last number token
extern int16_t tokDepth;       ///< the file depth of the source the current token came from

/// Reads the next token; at the end of the input ends the run with
/// "Unexpected end of input".
void GetToken();
/// Reads the next token; 1 when a token was read, 0 at the end of the input.
int NewToken();
/// Reads the next token and keeps its type and value for a push-back.
int NextToken();
/// The reader proper.
int _NextToken();
/// Pushes the current token back: the next read delivers it again.
void UnGetTok();

/// Reads the raw argument text of a said test: "(", the source characters
/// after the current position up to the first ")", then ")"; line ends are
/// left out. The text goes into `token`.
void GetArgs();

/// Sets the reader back to its state at start-up.
void ResetReader();
