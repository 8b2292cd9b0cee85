// Runs the program in-process on a command line, as the batch tests do.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/disk.h"
#include "driver/zanto.h"
#include "statements/translate.h"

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

/// Runs a mode that reads the folder vyr (status, report) through the disk
/// given, called as mode(options, disk, out, err); a fatal error ends it as
/// it ends the program. Returns the exit status.
template <typename Mode>
int RunModeOn(Mode mode, Disk& disk, std::string& out, std::string& err) {
  BatchOptions options;
  options.dir = "vyr";
  std::ostringstream outStream, errStream;
  int status =
      Guarded([&] { return mode(options, disk, outStream, errStream); }, outStream, errStream);
  out = outStream.str();
  err = errStream.str();
  return status;
}
