// A translation's start: the symbol tables with their search list and the
// built-in words, and the output gate on its sink.
#include "reader/translation.h"

#include "symbols/builtins.h"

Translation::Translation(std::ostream& err, std::ostream* sink, bool verbose) : messages(err) {
  InstallBuiltins(tables);
  out.setSink(sink);
  out.verbose = verbose;
}
