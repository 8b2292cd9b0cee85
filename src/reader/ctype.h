// The character classes of the token reader: one set of class bits for each
// character code. Codes 128 to 255 are plain word characters.
#pragma once

#include <array>
#include <cstdint>

constexpr uint8_t CT_SKIP = 0x01;    ///< passed over between tokens
constexpr uint8_t CT_SINGLE = 0x02;  ///< a token of its own, one character long
constexpr uint8_t CT_DIGIT = 0x04;   ///< a decimal digit
constexpr uint8_t CT_BLANK = 0x08;   ///< stepped over in a run between tokens
constexpr uint8_t CT_OPER = 0x10;    ///< runs of operator characters form one word
constexpr uint8_t CT_DELIM = 0x40;   ///< ends a word or a number

constexpr uint8_t CT_WORD_END = 0x80;  ///< ends the plain part of a word: a delimiter or '\''

/// The class bits of every character code; codes 128 to 255 are plain word
/// characters.
inline constexpr std::array<uint8_t, 256> cType = [] {
  std::array<uint8_t, 256> t{};
  auto set = [&t](std::initializer_list<char> chars, uint8_t bits) {
    for (char c : chars) t[static_cast<unsigned char>(c)] = bits;
  };
  set({'\0', '\n', '\r'}, CT_SKIP | CT_DELIM);
  set({'\t', ' ', ',', ';'}, CT_SKIP | CT_BLANK | CT_DELIM);
  set({'\''}, CT_SKIP);
  set({'(', ')', '[', '{', '}'}, CT_SINGLE | CT_DELIM);
  set({'.'}, CT_SINGLE);
  set({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}, CT_DIGIT);
  set({'!', '*', '+', '-', '/', '<', '=', '>', '@'}, CT_OPER | CT_DELIM);
  for (uint8_t& bits : t)
    if (bits & CT_DELIM) bits |= CT_WORD_END;
  t[static_cast<unsigned char>('\'')] |= CT_WORD_END;
  return t;
}();

/// The class bits of a character.
inline uint8_t CharClass(char c) {
  return cType[static_cast<unsigned char>(c)];
}
