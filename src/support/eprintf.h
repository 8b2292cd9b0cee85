// Formatted writing to the program's error stream. The stream is standard
// error unless a caller running the translator in-process redirects it.
#pragma once

#include <ostream>
#include <string>

/// The stream that eprintf and every warning write to.
extern std::ostream* errStream;

/// Formats as printf does into a std::string of whatever length is needed.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Formats as printf does and writes the text to errStream; returns its length.
int eprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
