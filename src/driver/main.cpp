// The program entry: runs the translator on the command line over the
// process's standard streams.
#include <iostream>
#include <string>
#include <vector>

#include "driver/zanto.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv, argv + argc);
  return Run(args, std::cout, std::cerr);
}
