// Runs the program in-process on a command line, as the batch tests do.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "driver/zanto.h"

/// Runs `zanto` with the arguments; `out` and `err` get what it wrote on each
/// stream. Returns the exit status.
inline int RunZantoWith(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::vector<std::string> line = {"zanto"};
  line.insert(line.end(), args.begin(), args.end());
  std::ostringstream outStream, errStream;
  int status = ::Run(line, outStream, errStream);
  out = outStream.str();
  err = errStream.str();
  return status;
}
