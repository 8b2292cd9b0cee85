// The punctuation checks and the nesting bound.
#include "reader/expect.h"

#include <string>

#include "reader/input.h"
#include "reader/token.h"
#include "reader/translation.h"

namespace {

/// Reads one token and ends the run unless its kind is the expected character.
void Expect(Translation& t, char wanted, const char* message) {
  NewToken(t);
  if (t.tok.kind != wanted) SourceFatal(t, message);
}

}  // namespace

void OpenP(Translation& t) {
  Expect(t, '(', "Expected opening parenthesis.\n");
}
void CloseP(Translation& t) {
  Expect(t, ')', "Expected closing parenthesis.\n");
}
void OpenB(Translation& t) {
  Expect(t, '{', "Expected opening brace.\n");
}
void CloseB(Translation& t) {
  Expect(t, '}', "Expected closing brace.\n");
}

Nesting::Nesting(Translation& t) : t_(t) {
  if (t.nestLevel >= MAX_NESTING)
    SourceFatal(
        t, "Blocks and groups nested more than " + std::to_string(MAX_NESTING) + " levels deep.\n");
  ++t.nestLevel;
}

Nesting::~Nesting() {
  --t_.nestLevel;
}
