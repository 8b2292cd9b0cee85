// A translation's start: the symbol tables with their search list and the
// built-in words, and the output gate on its sink.
#include "reader/translation.h"

#include "symbols/builtins.h"

Translation::Translation(std::ostream& err, std::ostream* sink, int16_t verbose) : err(err) {
  InstallBuiltins(*this);
  out.setSink(sink);
  out.verbose = verbose;
  // Both texts live outside the string objects from the start, so that the
  // reader's exchange of the two at every token is an exchange of pointers.
  token.reserve(32);
  prevToken.reserve(32);
}
