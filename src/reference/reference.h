// The QEX reference page: every statement, condition, test, directive and
// command that the translator accepts, with the VYR each becomes. The page is
// made from the translator's own tables, and every example on it is run
// through the translator as the page is made, so that it says what the
// program does; docs/qex-reference.md holds it.
#pragma once

#include <stdexcept>
#include <string>

/// A fact the page states that the translator does not bear out: a usual
/// declaration whose arguments differ from what the handler reads, or an
/// example whose run differs from what its text says.
class ReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The page, in Markdown. Throws ReferenceError when a fact does not hold.
std::string QexReference();
