// The examples of the reference page: QEX text with what the page says of
// it (translated, translated with warnings, or refused with a message). Each
// is run as the page is made, and a run that differs from what the page says
// stops the page, so that the prose around the examples stays true.
#pragma once

#include <string>

#include "reference/samples.h"

/// What the page says the translator makes of an example.
enum class Outcome {
  Translated,  ///< translated with no message
  Warned,      ///< translated, with the message among its warnings
  Refused,     ///< the translation ends with the message
};

struct Example {
  const char* qex;  ///< the statements, one or more lines
  Outcome outcome;
  const char* message = "";  ///< the warning or the error, without its place
};

/// The example's QEX in a code block, then the VYR it becomes and any
/// warnings, or the message that refuses it, and a blank line. A
/// ReferenceError when the run differs from the outcome.
std::string ShowExample(Samples& samples, const Example& example);

/// The VYR that the statements become; a ReferenceError when they are
/// refused or give a warning.
std::string Translated(Samples& samples, const std::string& qex);
