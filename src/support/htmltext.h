// Text as an HTML page shows it. Every text that comes from a file or a name
// (an output's lines, a source's, a path, a message) goes into a page only
// through these functions, so that none of it can add markup or script to the
// page, and every byte of it is seen.
#pragma once

#include <string>
#include <string_view>

/// Appends the text to `page` as HTML text, fit for an element's content and
/// for an attribute value in double or single quotes: `&`, `<`, `>`, `"` and
/// `'` become character references; a control character (a byte below 0x20
/// other than the tab, or 0x7f) becomes its sign from the Unicode block of
/// control pictures (U+2400 to U+241F, U+2421 for 0x7f: ESC shows as ␛); a
/// byte that is not part of a well-formed UTF-8 character becomes U+FFFD,
/// the replacement character. The page so stays well-formed UTF-8.
void AppendHtml(std::string& page, std::string_view text);

/// The text as AppendHtml writes it.
std::string Html(std::string_view text);
