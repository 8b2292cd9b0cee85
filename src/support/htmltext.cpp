#include "support/htmltext.h"

#include <array>
#include <cstdint>

namespace {

/// What a byte is, to AppendHtml: one that stands as it is, one that has a
/// character reference, a control character, or the first byte of a
/// multi-byte UTF-8 character (or a byte that can start none).
enum ByteKind : uint8_t { Plain, Reference, Control, Wide };

constexpr std::array<ByteKind, 256> KINDS = [] {
  std::array<ByteKind, 256> kinds{};
  for (int c = 0; c < 256; ++c)
    kinds[c] = c >= 0x80 ? Wide : (c < 0x20 && c != '\t') || c == 0x7f ? Control : Plain;
  for (unsigned char c : {'&', '<', '>', '"', '\''}) kinds[c] = Reference;
  return kinds;
}();

const char* ReferenceOf(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return "&#39;";
  }
}

/// Appends the code point in UTF-8 (three bytes: every one written here is
/// from U+0800 to U+FFFF).
void AppendWide(std::string& page, uint32_t point) {
  page += static_cast<char>(0xE0 | point >> 12);
  page += static_cast<char>(0x80 | (point >> 6 & 0x3F));
  page += static_cast<char>(0x80 | (point & 0x3F));
}

/// The length of the well-formed UTF-8 character at the start of `text`
/// (whose first byte is 0x80 or more); 0 when there is none.
size_t CharacterLength(std::string_view text) {
  auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(0);
  size_t length = first >= 0xC2 && first <= 0xDF   ? 2
                  : first >= 0xE0 && first <= 0xEF ? 3
                  : first >= 0xF0 && first <= 0xF4 ? 4
                                                   : 0;
  if (length == 0 || text.size() < length) return 0;
  // The second byte's range excludes overlong forms, surrogates and code
  // points past U+10FFFF.
  unsigned char low = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
  unsigned char high = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

void AppendHtml(std::string& page, std::string_view text) {
  size_t plain = 0;  // where the run of bytes that stand as they are began
  for (size_t at = 0; at < text.size();) {
    auto c = static_cast<unsigned char>(text[at]);
    ByteKind kind = KINDS[c];
    if (kind == Plain) {
      ++at;
      continue;
    }
    size_t length = kind == Wide ? CharacterLength(text.substr(at)) : 0;
    if (length > 0) {
      at += length;
      continue;
    }
    page.append(text.substr(plain, at - plain));
    if (kind == Reference)
      page += ReferenceOf(static_cast<char>(c));
    else if (kind == Control)
      AppendWide(page, c == 0x7f ? 0x2421 : 0x2400 + c);
    else
      AppendWide(page, 0xFFFD);
    plain = ++at;
  }
  page.append(text.substr(plain));
}

std::string Html(std::string_view text) {
  std::string page;
  AppendHtml(page, text);
  return page;
}
