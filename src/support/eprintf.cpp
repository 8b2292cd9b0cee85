// Formatting as printf does into a string of whatever length the text needs,
// and writing such text to the stream a caller hands over (the error stream of
// the run it belongs to).
#include "support/eprintf.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string VFormat(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  return text;
}

int eprintf(std::ostream& err, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  err.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<int>(text.size());
}
