// The two ways of ending a run: each throws a FatalError with its complete
// message and the stream the entry point writes it to.
#include "support/fatal.h"

void Fatal(const std::string& message) {
  throw FatalError{message, FatalStream::Error};
}

void FatalToOutput(const std::string& message) {
  throw FatalError{message, FatalStream::Output};
}
