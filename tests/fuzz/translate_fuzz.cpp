// A coverage-guided fuzz target: the input bytes become a room file, split at
// the first NUL byte into the room file and a file it may include as "x.h",
// and the whole program runs on it in-process. Every input must end with exit
// status 0 or 1, without a crash, a hang or a sanitizer report.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/zanto.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fs::path dir = fs::temp_directory_path() / ("zanto_fuzz_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t cut = text.find('\0');
  std::ofstream("rm1.cg", std::ios::binary) << text.substr(0, cut);
  std::ofstream("x.h", std::ios::binary) << (cut == std::string::npos ? "" : text.substr(cut + 1));
  std::ostringstream out, err;
  int status = Run({"zanto", size % 2 ? "-v" : "rm1.cg", "rm1.cg"}, out, err);
  if (status != 0 && status != 1) std::abort();
  return 0;
}
