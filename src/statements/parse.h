// The main loop: reads a statement's first token, looks it up and hands the
// statement to its translator. It runs over the whole file and over each block
// of an `if`, returning at the end of the input or at an unmatched '}'.
#pragma once

struct Translation;

/// Translates statements until the end of the input or an unmatched '}',
/// which is left for the caller to read.
void Parse(Translation& t);
