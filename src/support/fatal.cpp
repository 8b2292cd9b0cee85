#include "support/fatal.h"

void Fatal(const std::string& message) {
  throw FatalError{message, FatalStream::Error};
}

void FatalToOutput(const std::string& message) {
  throw FatalError{message, FatalStream::Output};
}
