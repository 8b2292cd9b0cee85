// The one way the program ends early. Code that meets a fatal condition throws
// a FatalError carrying the complete message; the entry point writes it to the
// stream it names and returns exit status 1. Nothing calls exit() on its own,
// so a whole translation can also run in-process, in a test or a fuzzer.
#pragma once

#include <string>

enum class FatalStream { Error, Output };

struct FatalError {
  std::string message;                      ///< complete text, line end included
  FatalStream stream = FatalStream::Error;  ///< where the entry point writes it
};

/// Ends the run: throws a FatalError with the message for the error stream.
[[noreturn]] void Fatal(const std::string& message);

/// Ends the run with a message that belongs on standard output.
[[noreturn]] void FatalToOutput(const std::string& message);
