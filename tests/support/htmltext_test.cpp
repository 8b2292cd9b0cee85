// Text as a page shows it: markup characters become references, control
// characters their visible signs, and bytes that are no UTF-8 the
// replacement character, so that no text adds markup and every byte is seen.
#include "support/htmltext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HtmlTextTest, MarkupControlsAndBrokenUtf8BecomeText) {
  struct Case {
    std::string text, html;
  };
  const Case cases[] = {
      {"", ""},
      {"(Print \"hi\")", "(Print &quot;hi&quot;)"},
      {"</p><script>alert('x')</script>",
       "&lt;/p&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"a && b", "a &amp;&amp; b"},
      {"&amp;", "&amp;amp;"},
      // A tab stays: it indents code. Every other control character shows
      // as its sign: NUL, ESC, LF, CR, DEL.
      {"\tx", "\tx"},
      {std::string("a\0b", 3),
       "a\xe2\x90\x80"
       "b"},
      {"\x1b[31mred", "\xe2\x90\x9b[31mred"},
      {"a\nb\r",
       "a\xe2\x90\x8a"
       "b\xe2\x90\x8d"},
      {"\x1f\x7f", "\xe2\x90\x9f\xe2\x90\xa1"},
      // Well-formed UTF-8 of two, three and four bytes stays as it is.
      {"r\xc3\xa4um \xe2\x82\xac \xf0\x9f\x98\x80", "r\xc3\xa4um \xe2\x82\xac \xf0\x9f\x98\x80"},
      // A Latin-1 byte, a lone continuation byte, an overlong form, a
      // surrogate, a code point past U+10FFFF and a cut sequence: each byte
      // that is no part of a well-formed character is one U+FFFD.
      {"caf\xe9", "caf\xef\xbf\xbd"},
      {"\x80x", "\xef\xbf\xbdx"},
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"<\xe2\x82", "&lt;\xef\xbf\xbd\xef\xbf\xbd"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.text), c.html) << c.text;
}

TEST(HtmlTextTest, AppendsAfterWhatThePageHolds) {
  std::string page = "<td>";
  AppendHtml(page, "a<b");
  AppendHtml(page, "");
  AppendHtml(page, "\x1b");
  EXPECT_EQ(page, "<td>a&lt;b\xe2\x90\x9b");
}

}  // namespace
