/*
 * Parses the first line into numbers, then cuts the rest of the text by them; a failure at either
 * step gives nothing, not the pieces found so far.
 */
#include "batch/lengthpieces.h"

#include <charconv>

namespace {

/// Cuts the body into pieces of the lengths given, which must add up to it
/// exactly; nothing otherwise.
std::optional<std::vector<std::string>> Cut(std::string_view body,
                                            const std::vector<uint64_t>& lengths) {
  std::vector<std::string> pieces;
  for (uint64_t length : lengths) {
    // Compared with what is left, not with a running sum, so huge lengths cannot overflow.
    if (length > body.size()) return std::nullopt;
    pieces.emplace_back(body.substr(0, length));
    body.remove_prefix(length);
  }
  // With "3 1" over "abcde", "abc" and "d" are cut and the "e" left over fails the whole.
  if (!body.empty()) return std::nullopt;
  return pieces;
}

}  // namespace

std::optional<std::vector<uint64_t>> ReadNumbers(std::string_view line, size_t count) {
  std::vector<uint64_t> numbers;
  const char* at = line.data();
  const char* end = line.data() + line.size();
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && (at == end || *at++ != ' ')) return std::nullopt;
    uint64_t n = 0;
    auto [next, ec] = std::from_chars(at, end, n);
    // For an unsigned number from_chars takes no sign or leading blank, so a second space fails
    // here.
    if (ec != std::errc() || next == at) return std::nullopt;
    numbers.push_back(n);
    at = next;
  }
  if (at != end) return std::nullopt;
  return numbers;
}

std::optional<std::vector<std::string>> ReadPieces(std::string_view text,
                                                   std::initializer_list<size_t> counts) {
  size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos) return std::nullopt;
  std::string_view line = text.substr(0, lineEnd);
  // A line matches one count at most, so Cut's failure is final.
  for (size_t count : counts)
    if (std::optional<std::vector<uint64_t>> lengths = ReadNumbers(line, count))
      return Cut(text.substr(lineEnd + 1), *lengths);
  return std::nullopt;
}
