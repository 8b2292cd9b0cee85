// Conditional statements: `if` and `else` blocks, the condition grammar and the
// condition tree that is written as a nested VYR test.
#pragma once

struct Translation;

/// Translates one conditional statement; the keyword `if` has just been read.
void If(Translation& t);
