// The program name kept for the usage text. It is set by getargs from the
// first argument and again by exargs from the first expanded word.
#include "support/progname.h"

#include <cctype>

#include "support/makename.h"

std::string progName;

const char* GetProgName(const char* path) {
  progName = path ? GetName(std::string(path)) : std::string();
  for (char& c : progName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return progName.c_str();
}
