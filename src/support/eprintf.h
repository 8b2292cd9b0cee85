// Formatted text as printf makes it: into a string of whatever length the
// text needs, or straight onto a stream that the caller names.
#pragma once

#include <ostream>
#include <string>

/// Formats as printf does into a std::string of whatever length is needed.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Formats as printf does and writes the text to err; returns its length.
int eprintf(std::ostream& err, const char* format, ...) __attribute__((format(printf, 2, 3)));
