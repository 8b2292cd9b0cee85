// How a name from the disk is shown: as it is when it holds no control
// character, otherwise quoted with C escapes, so that it never breaks a line
// nor reaches the terminal as a control sequence.
#include "support/shownname.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownNameTest, ControlCharactersAreEscapedInQuotes) {
  struct Case {
    std::string name, shown;
  };
  const Case cases[] = {
      {"vyr/rm1.vyr", "vyr/rm1.vyr"},
      {"", ""},
      // A quote, a backslash, a blank and bytes from 0x80 on need no quotes alone.
      {"a \"b\" c\\rm1.cg", "a \"b\" c\\rm1.cg"},
      {"r\xc3\xa4um.cg", "r\xc3\xa4um.cg"},
      {"\xff", "\xff"},
      {"a\nb", "\"a\\nb\""},
      {"\a\b\t\n\v\f\r", "\"\\a\\b\\t\\n\\v\\f\\r\""},
      {"\x1b[31mred", "\"\\033[31mred\""},
      {std::string("a\0b", 3), "\"a\\000b\""},
      {"\x01\x1f\x7f", "\"\\001\\037\\177\""},
      // Once quoted, a quote and a backslash are escaped too; high bytes stay.
      {"say \"hi\"\\\n", "\"say \\\"hi\\\"\\\\\\n\""},
      {"\xc3\xa4\t", "\"\xc3\xa4\\t\""},
      {"\x20\x7e\x80", "\x20\x7e\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.name;
}

}  // namespace
