// Tests of the small command-line routines: ReadLong's number forms and 32-bit
// wrap, packargs squeezing out null entries, GetProgName, and eprintf.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/eprintf.h"
#include "support/packargs.h"
#include "support/progname.h"
#include "support/readlong.h"

namespace {

TEST(ReadLong, NumberFormsAndWhereReadingStops) {
  struct Case {
    std::string text;
    long value;
    std::string rest;
  };
  // A value past 32 bits keeps its low 32, read as signed: 99999999999 less 23 times 4294967296 is
  // 1215752191. A leading 0 ends the number unless an x follows, so 012 gives 0 and leaves 12.
  // Blanks and a lone minus are passed over, but a plus stops the reading where it stands.
  const Case cases[] = {
      {"  -12ab", -12, "ab"},
      {"0x1F", 31, ""},
      {"0X1fg", 31, "g"},
      {"012", 0, "12"},
      {"0", 0, ""},
      {"0x", 0, ""},
      {"-0x10,", -16, ","},
      {"\t\n 7 8", 7, " 8"},
      {"+5", 0, "+5"},
      {"  - 5", 0, " 5"},
      {"abc", 0, "abc"},
      {"  ", 0, ""},
      {"", 0, ""},
      {"2147483647", 2147483647, ""},
      {"2147483648", -2147483648L, ""},
      {"4294967295", -1, ""},
      {"4294967296", 0, ""},
      {"99999999999", 1215752191, ""},
      {"-2147483648", -2147483648L, ""},
      {"0xFFFFFFFF", -1, ""},
      {"0x123456789", 0x23456789, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    char* position = text.data();
    EXPECT_EQ(ReadLong(&position), c.value) << '"' << c.text << '"';
    EXPECT_EQ(std::string(position), c.rest) << '"' << c.text << '"';
    // The pointer must have moved within the caller's own buffer, not merely show equal text: for
    // "  -12ab" it ends 7 - 2 = 5 characters in.
    EXPECT_EQ(position, text.data() + (text.size() - c.rest.size()));
  }
}

TEST(PackArgs, SqueezesOutNullEntriesInOrder) {
  char p[] = "p", a[] = "a", b[] = "b", c[] = "c";
  struct Case {
    std::vector<char*> argv;
    std::vector<char*> packed;
  };
  // Entry 0 stays even when it is null, so {nullptr, a} keeps both entries.
  const Case cases[] = {
      {{p, nullptr, a, nullptr, nullptr, b, c}, {p, a, b, c}},
      {{p}, {p}},
      {{p, nullptr, nullptr}, {p}},
      {{nullptr, a}, {nullptr, a}},
      {{p, a, b}, {p, a, b}},
  };
  for (const Case& c : cases) {
    // packargs moves the entries within the array it is given, so it works on a copy. What it
    // leaves past the returned count is not compared.
    std::vector<char*> argv = c.argv;
    int count = packargs(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(count, static_cast<int>(c.packed.size()));
    EXPECT_EQ(std::vector<char*>(argv.begin(), argv.begin() + count), c.packed);
  }
}

TEST(GetProgName, LowerCasedNamePartHeldWhole) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"C:\\DOS\\ZANTO.EXE", "zanto"},
      {"/usr/local/bin/Zanto", "zanto"},
      {"build/zanto", "zanto"},
      {"AVeryLongProgramNameIndeed.exe", "averylongprogramnameindeed"},
      {"dir\\", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetProgName(c.path), c.name);
  }
}

TEST(Eprintf, WritesToTheGivenStreamAndCountsCharacters) {
  std::ostringstream captured;
  std::string longText(5000, 'w');
  int first = eprintf(captured, "%s-%d|%-4s|", "ab", -12, "x");
  int second = eprintf(captured, "%s", longText.c_str());
  // 2 for ab, 1 for the dash, 3 for -12, 1 for the bar, 4 for the padded x and 1 for the last bar
  // make 12.
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 5000);
  EXPECT_EQ(captured.str(), "ab--12|x   |" + longText);
}

}  // namespace
