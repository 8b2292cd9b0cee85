// What the translators expect to read next: the punctuation checks, each of
// which reads one token and ends the run unless it is the character expected,
// and the bound on how deep blocks and condition groups nest.
#pragma once

struct Translation;

/// Each reads one token and ends the run unless it is the expected character.
void OpenP(Translation& t);   ///< '(' : "Expected opening parenthesis."
void CloseP(Translation& t);  ///< ')' : "Expected closing parenthesis."
void OpenB(Translation& t);   ///< '{' : "Expected opening brace."
void CloseB(Translation& t);  ///< '}' : "Expected closing brace."

/// The deepest nesting of blocks and condition groups that is translated.
constexpr int MAX_NESTING = 200;

/// Counts one level of nesting for as long as it lives; a level deeper than
/// MAX_NESTING ends the run.
class Nesting {
 public:
  explicit Nesting(Translation& t);
  ~Nesting();
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  Translation& t_;
};
