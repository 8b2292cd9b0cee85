// The number reader used for numeric switches. The value is accumulated in an
// unsigned 32-bit integer, so an overflow wraps silently as it does on the
// 16-bit machine's long, and is then read back as a signed 32-bit number.
#include "support/readlong.h"

#include <cstdint>

namespace {

/// The value of a hexadecimal digit, or -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDecimal(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

long ReadLong(char** text) {
  char* p = *text;
  while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
  bool negative = *p == '-';
  if (negative) ++p;
  uint32_t value = 0;
  if (*p == '0') {
    ++p;
    if (*p == 'x' || *p == 'X') {
      ++p;
      for (int digit; (digit = HexDigit(*p)) >= 0; ++p)
        value = value * 16u + static_cast<uint32_t>(digit);
    }
  } else {
    for (; IsDecimal(*p); ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
  }
  if (negative) value = 0u - value;
  *text = p;
  return static_cast<int32_t>(value);
}
