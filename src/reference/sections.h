// The sections of the reference page, in the order the page gives them. Each
// is made from the translator's own tables and from examples run through it
// (see samples.h); a fact that does not hold is a ReferenceError.
#pragma once

#include <string>

#include "reference/samples.h"

std::string WordsSection(Samples& samples);
std::string StatementsSection(Samples& samples);
std::string ConditionsSection(Samples& samples);
std::string TestsSection(Samples& samples);
std::string DirectivesSection(Samples& samples);
std::string CommandsSection(Samples& samples);
std::string NamesSection(Samples& samples);

/// The VYR that command number n becomes when declared with the usual
/// declaration and called with its sample arguments. A ReferenceError when the
/// call is refused or warned about (its arguments are not those the handler
/// reads), or when a translated command leaves out the text of a message argument.
std::string CommandVyr(Samples& samples, int n, const char* usual);

/// The VYR of test number n declared with the usual declaration and called
/// with its sample operands, negated by "!" when negated is set. A
/// ReferenceError when the test is refused or warned about.
std::string TestVyr(Samples& samples, int n, const char* usual, bool negated);
