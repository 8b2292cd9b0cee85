// Tests of exargs in a scratch directory: plain entries, patterns (matching
// without regard to case, sorted, lower-cased, with the pattern's directory),
// command files with quoted words, nesting, DOS text and long lines, the
// message for a pattern without a match, the messages for a missing or endlessly
// nested command file, and the bounds on command-file opens and words; which
// characters split command-file words and which entries count as patterns.
#include "support/exargs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

using Words = std::vector<std::string>;

/// One run of exargs: the words, the program name it set and the text it
/// wrote to its error stream.
struct Expansion {
  Words words;
  std::string progName;
  std::string errors;
};

/// n copies of word, one to a line.
std::string Lines(const std::string& word, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += word + "\n";
  return text;
}

Expansion ExpandAll(std::initializer_list<const char*> words) {
  Args args(words);
  Expansion result{{}, "(not set)", {}};
  std::ostringstream errors;
  result.words = exargs(args.argc(), args.argv(), result.progName, errors);
  result.errors = errors.str();
  return result;
}

Words Expand(std::initializer_list<const char*> words) {
  return ExpandAll(words).words;
}

class ExArgsTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    for (const char* name : {"Rm1.CG", "rm2.cg", "RM10.cg", "notes.txt", "a.b.cg", "sub/Defs.H",
                             "sub/other.h", "sub/x.cg"})
      Write(name, "");
    std::filesystem::create_directory("dir.cg");
  }
};

TEST_F(ExArgsTest, PlainEntriesYieldThemselves) {
  Expansion plain = ExpandAll(
      {"C:\\BIN\\ZANTO.EXE", "a.cg", "", "-v", "'*.cg'", "\"*.cg\"", "a\\?b", "sub\\*.h", "x\\"});
  EXPECT_EQ(plain.words, (Words{"C:\\BIN\\ZANTO.EXE", "a.cg", "", "-v", "'*.cg'", "*.cg", "a\\?b",
                                "sub\\*.h", "x\\"}));
  EXPECT_EQ(plain.progName, "zanto");
  EXPECT_EQ(plain.errors, "");
  EXPECT_EQ(Expand({"zanto", nullptr, "b", nullptr}), (Words{"zanto", "b"}));
}

TEST_F(ExArgsTest, PatternsBecomeTheMatchingFiles) {
  struct Case {
    const char* pattern;
    Words words;
  };
  // A pattern without a match yields nothing and says so on the error stream.
  const Case cases[] = {
      {"*.cg", {"a.b.cg", "rm1.cg", "rm10.cg", "rm2.cg"}},
      {"*.CG", {"a.b.cg", "rm1.cg", "rm10.cg", "rm2.cg"}},
      {"rm?.cg", {"rm1.cg", "rm2.cg"}},
      {"R*1*", {"rm1.cg", "rm10.cg"}},
      {"SUB/*.h", {"sub/defs.h", "sub/other.h"}},
      {"sub\\d*.h", {"sub\\defs.h"}},
      {"./s*/?.cg", {}},
      {"*.zzz", {}},
      {"nodir/*.cg", {}},
  };
  for (const Case& c : cases) {
    Words expected{"zanto", "first"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    expected.push_back("last");
    Expansion expansion = ExpandAll({"zanto", "first", c.pattern, "last"});
    EXPECT_EQ(expansion.words, expected) << c.pattern;
    EXPECT_EQ(expansion.errors,
              c.words.empty() ? "No file matches " + std::string(c.pattern) + "\n" : "")
        << c.pattern;
  }
}

TEST_F(ExArgsTest, EachPatternWithoutMatchIsNamedAsWritten) {
  Write("list", "Sub\\NONE*.h rm?.cg\r\n@more\n");
  Write("more", "x?.none");
  Expansion expansion = ExpandAll({"zanto", "*.zzz", "@list", "*.Zzz"});
  EXPECT_EQ(expansion.words, (Words{"zanto", "rm1.cg", "rm2.cg"}));
  EXPECT_EQ(expansion.errors,
            "No file matches *.zzz\nNo file matches Sub\\NONE*.h\n"
            "No file matches x?.none\nNo file matches *.Zzz\n");
}

// A quoted word stands for the text between its quotes: the quotes group
// blanks into one name and keep a pattern's wildcards ordinary.
TEST_F(ExArgsTest, QuotedWordsInACommandFile) {
  struct Case {
    const char* text;
    Words words;
  };
  const Case cases[] = {
      {"a \"b c\" d\n", {"a", "b c", "d"}},
      {"\"b c\"x d\n", {"b c", "d"}},
      {"\"q\"", {"q"}},
      {"\"q\"\nnext\n", {"q", "next"}},
      {"\"a\\\"b\" c\n", {"a\\\"b", "c"}},
      {"x \"open end\ny\n", {"x", "open end", "y"}},
      {"x \"open end", {"x", "open end"}},
      {"\"*.cg\" *.txt\n", {"*.cg", "notes.txt"}},
      {"\"@list\" \"\"\n", {"@list", ""}},
      {"\t one\ttwo  \n\n three", {"one", "two", "three"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Write("words", c.text);
    Words expected{"zanto"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(Expand({"zanto", "@words"}), expected) << c.text;
  }
}

TEST_F(ExArgsTest, NestedCommandFilesStandAtTheirReference) {
  Write("outer", "first @INNER.RSP last\r\n*.txt\r\n");
  Write("inner.rsp", "i1\r\n@sub\\list i2\r\n");
  Write("sub/list", "rm?.cg");
  EXPECT_EQ(Expand({"zanto", "before", "@outer", "after"}),
            (Words{"zanto", "before", "first", "i1", "rm1.cg", "rm2.cg", "i2", "last", "notes.txt",
                   "after"}));
}

TEST_F(ExArgsTest, CommandFileIsReadAsDosText) {
  Write("dos", "a\r\nb\rc d\r\n\x1a e f\n");
  EXPECT_EQ(Expand({"zanto", "@dos"}), (Words{"zanto", "a", "b\rc", "d"}));
}

TEST_F(ExArgsTest, LongLinesAreReadInPiecesOf254) {
  std::string first(252, 'a');
  Write("long", first + " bcdef\n" + std::string(254, 'x') + "\nlast\n");
  EXPECT_EQ(Expand({"zanto", "@long"}),
            (Words{"zanto", first, "b", "cdef", std::string(254, 'x'), "last"}));
  Write("cut", std::string(253, ' ') + "\"quoted word\"\n");
  EXPECT_EQ(Expand({"zanto", "@cut"}), (Words{"zanto", "", "quoted", "word\""}));
}

TEST_F(ExArgsTest, ProgramNameComesFromTheFirstWord) {
  Write("names", "PROG.EXE x");
  struct Case {
    std::initializer_list<const char*> words;
    Words expanded;
    const char* progName;
  };
  const Case cases[] = {
      {{"@names"}, {"PROG.EXE", "x"}, "prog"},
      {{"*.none", "x"}, {"x"}, "x"},
      {{"*.none"}, {}, ""},
  };
  for (const Case& c : cases) {
    Expansion expansion = ExpandAll(c.words);
    EXPECT_EQ(expansion.words, c.expanded) << *c.words.begin();
    EXPECT_EQ(expansion.progName, c.progName) << *c.words.begin();
  }
}

TEST_F(ExArgsTest, MissingCommandFileMessageGoesToOutput) {
  FatalError error = CatchFatal([] { Expand({"zanto", "@list"}); });
  EXPECT_EQ(error.stream, FatalStream::Output);
  EXPECT_EQ(error.message, "Can't open command file @list\n");

  Write("refers", "a @sub\\missing b");
  error = CatchFatal([] { Expand({"zanto", "@refers"}); });
  EXPECT_EQ(error.message, "Can't open command file @sub\\missing\n");

  error = CatchFatal([] { Expand({"zanto", "@"}); });
  EXPECT_EQ(error.message, "Can't open command file @\n");

  error = CatchFatal([] { Expand({"zanto", "@sub"}); });
  EXPECT_EQ(error.message, "Can't open command file @sub\n");
}

TEST_F(ExArgsTest, NestingIsBoundedAtSixteenLevels) {
  for (int level = 1; level <= 16; ++level)
    Write("f" + std::to_string(level),
          "w" + std::to_string(level) + " @f" + std::to_string(level + 1));
  Write("f17", "end");
  FatalError error = CatchFatal([] { Expand({"zanto", "@f1"}); });
  EXPECT_EQ(error.stream, FatalStream::Error);
  EXPECT_EQ(error.message, "Command files nested more than 16 levels deep: @f17\n");

  Write("f16", "w16 end");
  Words expected{"zanto"};
  for (int level = 1; level <= 16; ++level) expected.push_back("w" + std::to_string(level));
  expected.push_back("end");
  EXPECT_EQ(Expand({"zanto", "@f1"}), expected);

  Write("self", "again @SELF");
  error = CatchFatal([] { Expand({"zanto", "@self"}); });
  EXPECT_EQ(error.message, "Command files nested more than 16 levels deep: @SELF\n");
}

TEST_F(ExArgsTest, CommandFilesThatFanOutEndAtTheBoundOnOpens) {
  // c1 to c15 each name the next file four times: without a bound on opens
  // this would read about 10^9 files. The 10001st open is one of c16, met
  // while the fourth reference of a c15 is expanded.
  for (int i = 1; i <= 15; ++i)
    Write("c" + std::to_string(i), Lines("@c" + std::to_string(i + 1), 4));
  Write("c16", "rm1.cg\n");
  FatalError error = CatchFatal([] { Expand({"zanto", "@c1"}); });
  EXPECT_EQ(error.stream, FatalStream::Error);
  EXPECT_EQ(error.message, "Command files opened more than 10000 times: @c16\n");
}

TEST_F(ExArgsTest, CommandFileOpensAreBoundedForTheWholeRun) {
  // Every reference counts as an open, also of a file already read; the
  // bound holds across command files named on the command line.
  Write("one", "x");
  Write("refs", Lines("@one", 9998));
  Words words = Expand({"zanto", "@refs", "@one"});
  EXPECT_EQ(words.size(), 1u + 9999u);
  FatalError error = CatchFatal([] { Expand({"zanto", "@refs", "@one", "@ONE"}); });
  EXPECT_EQ(error.message, "Command files opened more than 10000 times: @ONE\n");
}

TEST_F(ExArgsTest, CommandFilesGiveAtMostAMillionWords) {
  // A million words pass, one more ends the run, named after the file being
  // read. References and patterns read from a command file are words too,
  // and so is every name a pattern there yields.
  struct Case {
    std::string text;
    const char* message;  ///< nullptr: the words pass
  };
  const std::string hundred = Lines("w w w w w w w w w w", 10);  // 100 words
  std::string many;                                              // 999,900 words, on lines of ten
  for (int i = 0; i < 9999; ++i) many += hundred;
  Write("one", "x");
  const Case cases[] = {
      {many + Lines("w", 98) + "@one\n", nullptr},
      {many + Lines("w", 99) + "@one\n", "@one"},
      {many + Lines("w", 100) + "w\n", "@million"},
      {many + Lines("w", 99) + "*.zzz\n", nullptr},
      {many + Lines("w", 100) + "*.zzz\n", "@million"},
      {many + Lines("w", 97) + "rm?.cg\n", nullptr},
      {many + Lines("w", 98) + "rm?.cg\n", "@million"},
  };
  for (const Case& c : cases) {
    Write("million", c.text);
    if (!c.message) {
      EXPECT_NO_THROW(Expand({"zanto", "@million", "cmdline"})) << c.text.substr(many.size());
    } else {
      FatalError error = CatchFatal([] { Expand({"zanto", "@million"}); });
      EXPECT_EQ(error.message,
                "Command files give more than 1000000 words: " + std::string(c.message) + "\n")
          << c.text.substr(many.size());
    }
  }
}

/// A scratch folder that holds only the files a test writes.
class ExArgsInEmptyFolderTest : public ScratchDir {};

TEST_F(ExArgsInEmptyFolderTest, CommandFileWordsSplitOnlyAtSpaceTabAndNewline) {
  struct Case {
    std::string text;
    Words words;
  };
  const Case cases[] = {
      {"'a b'\n", {"'a", "b'"}},                    // single quotes group nothing
      {"ab\"c d\"\n", {"ab\"c", "d\""}},            // a quote inside a word is ordinary
      {"\"a\\\\\" b\n", {"a\\\\", "b"}},            // an escaped backslash before the close
      {"a\fb\vc\rd e\n", {"a\fb\vc\rd", "e"}},      // no other blanks
      {"\"x y\"\t\"z\"\n", {"x y", "z"}},           // the tab after a close is dropped
      {std::string("a\0b c\nd\n", 8), {"a", "d"}},  // a NUL ends the line
  };
  for (const Case& c : cases) {
    Write("words", c.text);
    Words expected{"zanto"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(Expand({"zanto", "@words"}), expected) << c.text;
  }
}

TEST_F(ExArgsInEmptyFolderTest, WhichEntriesArePatterns) {
  // A pattern without a match disappears; an entry that holds no wildcard
  // yields itself, so the two tell the rule apart.
  struct Case {
    const char* entry;
    bool pattern;
  };
  const Case cases[] = {
      {"x\\*.none", false},   // the backslash makes the star ordinary
      {"x\\\\*.none", true},  // an escaped backslash leaves the star a wildcard
      {"x\\?\\*", false},     // every wildcard escaped
      {"x\\a?.none", true},   // a character between the backslash and the wildcard
      {"'*.none", false},     // begins with a single quote
      {"a'*.none", true},     // a quote later on does not count
      {"@*.none", true},      // a wildcard is looked for before the @
  };
  for (const Case& c : cases) {
    Words expected{"zanto"};
    if (!c.pattern) expected.push_back(c.entry);
    EXPECT_EQ(Expand({"zanto", c.entry}), expected) << c.entry;
  }
}

TEST_F(ExArgsInEmptyFolderTest, MatchesAreNotExpandedAgain) {
  Write("@inner", "never read");
  Write("@Other", "never read");
  EXPECT_EQ(Expand({"zanto", "@*"}), (Words{"zanto", "@inner", "@other"}));
  Write("list", "@*");
  EXPECT_EQ(Expand({"zanto", "@list"}), (Words{"zanto", "@inner", "@other"}));
}

TEST_F(ExArgsInEmptyFolderTest, MatchesAreSortedByTheirLowerCasedNames) {
  for (const char* name : {"B.cg", "a.cg", "_c.cg", "Ab.cg"}) Write(name, "");
  EXPECT_EQ(Expand({"zanto", "*.cg"}), (Words{"zanto", "_c.cg", "a.cg", "ab.cg", "b.cg"}));
}

TEST_F(ExArgsInEmptyFolderTest, QuestionMarkStandsForExactlyOneCharacter) {
  for (const char* name : {"a.b", "ab", "axxb", "a-b"}) Write(name, "");
  EXPECT_EQ(Expand({"zanto", "a?b"}), (Words{"zanto", "a-b", "a.b"}));
  EXPECT_EQ(Expand({"zanto", "A*B"}), (Words{"zanto", "a-b", "a.b", "ab", "axxb"}));
}

TEST_F(ExArgsInEmptyFolderTest, LongMatchedNamesAreHeldWhole) {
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

}  // namespace
