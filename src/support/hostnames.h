// Spellings of names as this machine handles them: a DOS name matched
// without regard to case, and a DOS path turned into the path this machine
// opens.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

/// The text in lower case, byte by byte (the C locale's letters only).
inline std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

/// The name as this machine names it: a backslash separates folders.
inline std::string HostPath(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}
