// Further tests of the support library from a second reading of its rules:
// how command-file lines split into words and which entries count as
// patterns, how pattern matches are sorted, kept whole and never expanded
// again, the usage defaults of negative values, letters left over after a
// number switch, eprintf, and hash-table statistics with empty buckets.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/eprintf.h"
#include "support/exargs.h"
#include "support/getargs.h"
#include "support/hashtbl.h"
#include "support/progname.h"
#include "test_util.h"

namespace {

using Words = std::vector<std::string>;

Words Expand(std::initializer_list<const char*> words) {
  Args args(words);
  return exargs(args.argc(), args.argv());
}

class AuditExArgsTest : public ScratchDir {};

TEST_F(AuditExArgsTest, CommandFileWordsSplitOnlyAtSpaceTabAndNewline) {
  struct Case {
    std::string text;
    Words words;
  };
  const Case cases[] = {
      {"'a b'\n", {"'a", "b'"}},                    // single quotes group nothing
      {"ab\"c d\"\n", {"ab\"c", "d\""}},            // a quote inside a word is ordinary
      {"\"a\\\\\" b\n", {"\"a\\\\\"", "b"}},        // an escaped backslash before the close
      {"a\fb\vc\rd e\n", {"a\fb\vc\rd", "e"}},      // no other blanks
      {"\"x y\"\t\"z\"\n", {"\"x y\"", "\"z\""}},   // the tab after a close is dropped
      {std::string("a\0b c\nd\n", 8), {"a", "d"}},  // a NUL ends the line
  };
  for (const Case& c : cases) {
    Write("words", c.text);
    Words expected{"zanto"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(Expand({"zanto", "@words"}), expected) << c.text;
  }
}

TEST_F(AuditExArgsTest, WhichEntriesArePatterns) {
  // A pattern without a match disappears; an entry that holds no wildcard
  // yields itself, so the two tell the rule apart.
  struct Case {
    const char* entry;
    bool pattern;
  };
  const Case cases[] = {
      {"x\\*.none", false},     // the backslash makes the star ordinary
      {"x\\\\*.none", true},    // an escaped backslash leaves the star a wildcard
      {"x\\?\\*", false},       // every wildcard escaped
      {"x\\a?.none", true},     // a character between the backslash and the wildcard
      {"'*.none", false},       // begins with a single quote
      {"a'*.none", true},       // a quote later on does not count
      {"@*.none", true},        // a wildcard is looked for before the @
      {"\"x\" *.none", false},  // begins with a double quote
  };
  for (const Case& c : cases) {
    Words expected{"zanto"};
    if (!c.pattern) expected.push_back(c.entry);
    EXPECT_EQ(Expand({"zanto", c.entry}), expected) << c.entry;
  }
}

TEST_F(AuditExArgsTest, MatchesAreNotExpandedAgain) {
  Write("@inner", "never read");
  Write("@Other", "never read");
  EXPECT_EQ(Expand({"zanto", "@*"}), (Words{"zanto", "@inner", "@other"}));
  Write("list", "@*");
  EXPECT_EQ(Expand({"zanto", "@list"}), (Words{"zanto", "@inner", "@other"}));
}

TEST_F(AuditExArgsTest, MatchesAreSortedByTheirLowerCasedNames) {
  for (const char* name : {"B.cg", "a.cg", "_c.cg", "Ab.cg"}) Write(name, "");
  EXPECT_EQ(Expand({"zanto", "*.cg"}), (Words{"zanto", "_c.cg", "a.cg", "ab.cg", "b.cg"}));
}

TEST_F(AuditExArgsTest, QuestionMarkStandsForExactlyOneCharacter) {
  for (const char* name : {"a.b", "ab", "axxb", "a-b"}) Write(name, "");
  EXPECT_EQ(Expand({"zanto", "a?b"}), (Words{"zanto", "a-b", "a.b"}));
  EXPECT_EQ(Expand({"zanto", "A*B"}), (Words{"zanto", "a-b", "a.b", "ab", "axxb"}));
}

TEST_F(AuditExArgsTest, LongMatchedNamesAreHeldWhole) {
  std::string dir(150, 'D');
  std::string name(120, 'N');
  Write(dir + "/" + name + ".Cg", "");
  std::string lowerDir(150, 'd');
  std::string lowerName(120, 'n');
  EXPECT_EQ(Expand({"zanto", (dir + "\\n*.CG").c_str()}),
            (Words{"zanto", lowerDir + "\\" + lowerName + ".cg"}));
  EXPECT_EQ(Expand({"zanto", ("./" + dir + "/N*").c_str()}),
            (Words{"zanto", "./" + lowerDir + "/" + lowerName + ".cg"}));
}

class AuditSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetArgs();
    usageStr = "file_spec";
    switches = table;
  }
  void TearDown() override {
    switches = nullptr;
    usageStr.clear();
    ResetArgs();
  }

  int16_t num = 0, ch = 0;
  int32_t lng = 0;
  Switch table[4] = {{'n', SW_NUM, &num, "n"},
                     {'c', SW_CHAR, &ch, "c"},
                     {'L', SW_LONG, &lng, "L"},
                     {0, 0, nullptr, nullptr}};
};

TEST_F(AuditSwitchTest, UsageShowsNegativeDefaults) {
  num = -32768;
  ch = -23;
  lng = -2147483647 - 1;
  GetProgName("ZANTO");
  FatalError error = CatchFatal([] { ShowUsage(); });
  const std::string pad(39, ' ');
  EXPECT_EQ(error.message, "usage: zanto file_spec\nswitches:\n\t-n<num>  n" + pad +
                               "<default is -32768>\n\t-c<char> c" + pad + "<default is \xe9>\n" +
                               "\t-L<num>  L" + pad + "<default is -2147483648>\n");
}

TEST_F(AuditSwitchTest, CharactersANumberLeavesAreSwitchLetters) {
  struct Case {
    const char* word;
    bool accepted;
    int16_t num;
    int16_t ch;
  };
  const Case cases[] = {
      {"-n", true, 0, 0},       // no digits: 0
      {"-n-", true, 0, 0},      // the minus sign is read, no digits follow
      {"-n7c", true, 7, 0},     // c at the end takes nothing
      {"-n7cc", true, 7, 'c'},  // c takes the next character, whatever it is
      {"-c-n3", true, 3, '-'},  // the character consumed is never a letter
      {"-n5 ", false, 5, 0},    // the blank after the number is no switch
      {"-n5-", false, 5, 0},    // nor is a minus sign after it
  };
  for (const Case& c : cases) {
    num = ch = 0;
    Args args{"zanto", c.word};
    if (c.accepted) {
      EXPECT_EQ(getargs(args.argc(), args.argv()), 1) << c.word;
    } else {
      FatalError error = CatchFatal([&args] { getargs(args.argc(), args.argv()); });
      EXPECT_EQ(error.message.substr(0, 23), "usage: zanto file_spec\n") << c.word;
    }
    EXPECT_EQ(num, c.num) << c.word;
    EXPECT_EQ(ch, c.ch) << c.word;
  }
}

TEST(AuditEprintf, WritesToTheErrorStreamAndCountsCharacters) {
  std::ostringstream captured;
  std::ostream* previous = errStream;
  errStream = &captured;
  std::string longText(5000, 'w');
  int first = eprintf("%s-%d|%-4s|", "ab", -12, "x");
  int second = eprintf("%s", longText.c_str());
  errStream = previous;
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 5000);
  EXPECT_EQ(captured.str(), "ab--12|x   |" + longText);
}

TEST(AuditHashTbl, StatisticsCountEmptyBuckets) {
  HashTbl table(3, "three");
  Object a("a");  // 97 % 3 = 1
  table.add(&a);
  std::ostringstream shown;
  table.show(shown);
  EXPECT_EQ(shown.str(),
            "three: HashTbl of size 3\n\tnumber of elements: 1\n\tmax = 1 min = 0 avg = 0\n");
}

TEST(AuditHashTbl, NamesAboveAsciiAreFoundInTheirBucket) {
  HashTbl table(253, "symbols");
  Object accented("\xe9t\xe9"), plain("ete");
  table.add(&accented);
  table.add(&plain);
  EXPECT_EQ(table.lookup("\xe9t\xe9"), &accented);
  EXPECT_EQ(table.lookup("ete"), &plain);
  EXPECT_EQ(table.remove(&accented), &accented);
  EXPECT_EQ(table.lookup("\xe9t\xe9"), nullptr);
}

TEST(AuditList, AddAtFullCapacityKeepsTheOrder) {
  Object a("a"), b("b"), c("c");
  List list(1);
  for (Object* o : {&a, &b, &c}) list.add(o);
  EXPECT_EQ(list.maxSize(), 11);
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.at(0), &c);
  EXPECT_EQ(list.at(1), &b);
  EXPECT_EQ(list.at(2), &a);
}

}  // namespace
