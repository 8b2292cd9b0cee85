/*
 * Returns a name unchanged unless a scan finds a control character in it; then the whole name is
 * rebuilt between double quotes, one byte at a time.
 */
#include "support/shownname.h"

#include <algorithm>

namespace {

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

/// The escape of a byte in a quoted name; nothing for one that stands as it is.
std::string Escape(unsigned char c) {
  static constexpr std::string_view NAMED = "\a\b\t\n\v\f\r", LETTERS = "abtnvfr";
  // The index found in NAMED picks the letter in LETTERS, so both must keep the same order.
  size_t at = NAMED.find(static_cast<char>(c));
  if (at != std::string_view::npos) return std::string{'\\', LETTERS[at]};
  if (c == '"' || c == '\\') return std::string{'\\', static_cast<char>(c)};
  if (!IsControl(c)) return std::string(1, static_cast<char>(c));
  // Three octal digits, high bits first: 0x1b gives 0, 3, 3, hence \033.
  return std::string{'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + (c >> 3 & 7)),
                     static_cast<char>('0' + (c & 7))};
}

}  // namespace

std::string ShownName(std::string_view name) {
  if (std::none_of(name.begin(), name.end(),
                   [](char c) { return IsControl(static_cast<unsigned char>(c)); }))
    return std::string(name);
  std::string shown = "\"";
  for (char c : name) shown += Escape(static_cast<unsigned char>(c));
  return shown + "\"";
}
