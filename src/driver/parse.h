// The main loop: reads a statement's first token, looks it up and hands the
// statement to its translator. It runs over the whole file and over each block
// of an `if`, returning at the end of the input or at an unmatched '}'.
// Also the punctuation checks that the translators use.
#pragma once

/// Translates statements until the end of the input or an unmatched '}',
/// which is left for the caller to read.
void Parse();

/// Each reads one token and ends the run unless it is the expected character.
void OpenP();   ///< '(' : "Expected opening parenthesis."
void CloseP();  ///< ')' : "Expected closing parenthesis."
void OpenB();   ///< '{' : "Expected opening brace."
void CloseB();  ///< '}' : "Expected closing brace."

/// The deepest nesting of blocks and condition groups that is translated.
constexpr int MAX_NESTING = 200;

/// Counts one level of nesting for as long as it lives; a level deeper than
/// MAX_NESTING ends the run.
class Nesting {
 public:
  Nesting();
  ~Nesting();
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
};

/// Sets the nesting count back to zero.
void ResetNesting();
