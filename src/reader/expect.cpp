// The punctuation checks and the nesting bound.
#include "reader/expect.h"

#include <string>

#include "reader/input.h"
#include "reader/token.h"

namespace {

int nestLevel = 0;

/// Reads one token and ends the run unless its type is the expected character.
void Expect(char wanted, const char* message) {
  NewToken();
  if (tokType != wanted) SourceFatal(message);
}

}  // namespace

void OpenP() {
  Expect('(', "Expected opening parenthesis.\n");
}
void CloseP() {
  Expect(')', "Expected closing parenthesis.\n");
}
void OpenB() {
  Expect('{', "Expected opening brace.\n");
}
void CloseB() {
  Expect('}', "Expected closing brace.\n");
}

Nesting::Nesting() {
  if (nestLevel >= MAX_NESTING)
    SourceFatal("Blocks and groups nested more than " + std::to_string(MAX_NESTING) +
                " levels deep.\n");
  ++nestLevel;
}

Nesting::~Nesting() {
  --nestLevel;
}

void ResetNesting() {
  nestLevel = 0;
}
