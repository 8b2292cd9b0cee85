// The condition grammar: a condition is a list of terms joined by "&&", and
// every parenthesised group inside it is a list joined by "||". Each term is
// written as soon as it has been read, so that a condition of any length is
// held as its text alone.
#pragma once

struct Translation;

#include <string>

#include "conditions/condtext.h"

/// Reads "(", terms joined by "&&" and ")", and appends the condition's VYR
/// form to text: the one term alone, or several framed by "(and".
void Condition(Translation& t, TextBuffer& text);

/// Reads an optional "!" and then one element, and writes it.
void CondTest(Translation& t, CondText& text);

/// Reads a group (terms joined by "||" in parentheses, framed by "(or") or a
/// test, negated when negate is set, and writes it.
void CondElement(Translation& t, bool negate, CondText& text);
