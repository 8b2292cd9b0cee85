/*
 * Writes translated text only while the gate is open, and keeps the depth that the gate tests:
 * opening a source raises it, closing lowers it. The stream must be set before text passes an open
 * gate.
 */
#include "driver/inout.h"

#include <iostream>
#include <memory>

int16_t fileDepth = 0;
int16_t verbose = 0;
Output out;

Output& Output::operator<<(const char* text) {
  if (isOpen()) *stream << text;
  return *this;
}

Output& Output::operator<<(const std::string& text) {
  if (isOpen()) stream->write(text.data(), static_cast<std::streamsize>(text.size()));
  return *this;
}

Output& Output::operator<<(int n) {
  if (isOpen()) *stream << n;
  return *this;
}

Output& Output::operator<<(long n) {
  if (isOpen()) *stream << n;
  return *this;
}

Output& Output::put(char c) {
  if (isOpen()) stream->put(c);
  return *this;
}

Output& Output::writeAt(int depth, const char* text) {
  if (isOpenAt(depth)) *stream << text;
  return *this;
}

// Each call lowers the count, so a counted file must be closed exactly once.
void SourceFile::close() {
  InputFile::close();
  --fileDepth;
}

void OpenSourceFile(const std::string& name) {
  // At depth 63 one more file is accepted; at 64 the run ends.
  if (fileDepth >= MAX_OPEN_FILES)
    SourceFatal("Can't open " + name + ": more than " + std::to_string(MAX_OPEN_FILES) +
                " source files open at once\n");
  auto file = std::make_unique<SourceFile>(name.c_str());
  if (!file->isOpen()) SourceFatal("Can't open " + name + "\n");
  // Raised only after a successful open, and before StartFile reads the first line, so output from
  // then on is gated at the new depth.
  ++fileDepth;
  StartFile(std::move(file));
}
