// The argument-list packer: one walk from entry 1 that closes each gap by
// moving the rest of the list down one place.
#include "support/packargs.h"

int packargs(int argc, char** argv) {
  int count = argc;
  for (int i = 1; i < count;) {
    if (argv[i]) {
      ++i;
      continue;
    }
    --count;
    for (int j = i; j < count; ++j) argv[j] = argv[j + 1];
  }
  return count;
}
