// What the translators expect to read next: the punctuation checks, each of
// which reads one token and ends the run unless it is the character expected,
// and the bound on how deep blocks and condition groups nest.
#pragma once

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
