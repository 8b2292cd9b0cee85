// The program name for the usage text, taken from a path: getargs takes it
// from the first argument and exargs again from the first expanded word.
#include "support/progname.h"

#include <cctype>

#include "support/makename.h"

std::string GetProgName(const char* path) {
  std::string name = path ? GetName(std::string(path)) : std::string();
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}
