// The program that makes the QEX reference page: qex_reference FILE writes
// the page to FILE (with no FILE, to standard output). A fact of the page that
// the translator does not bear out ends it with the fact and status 1, and
// FILE is left as it was.
#include <fstream>
#include <iostream>

#include "reference/reference.h"

int main(int argc, char** argv) {
  std::string page;
  try {
    page = QexReference();
  } catch (const std::exception& error) {
    std::cerr << "qex_reference: " << error.what() << "\n";
    return 1;
  }
  if (argc < 2) {
    std::cout << page;
    return std::cout.flush() ? 0 : 1;
  }
  std::ofstream file(argv[1], std::ios::binary);
  file << page;
  if (!file.flush()) {
    std::cerr << "qex_reference: can't write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
