// Unit tests of the directive translator: the wrapping of message texts, which
// symbols a #define aliases, and what the directives register in the symbol
// tables, read from a scratch source file through the real token reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "directives/direct.h"
#include "output/output.h"
#include "reader/input.h"
#include "reader/token.h"
#include "support/eprintf.h"
#include "support/fatal.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"
#include "written_text.h"

namespace fs = std::filesystem;

namespace {

// ---- MakeString --------------------------------------------------------

struct WrapCase {
  const char* what;
  std::string text;
  // The whole result, with the enclosing quotes and with a line feed in place of each blank that
  // breaks.
  std::string quoted;
};

// The two lengths on either side of the wrapping limit. They have to stay above kWrapCases, which
// is built from them at start-up in order of definition.
const std::string k35(35, 'a');
const std::string k36(36, 'b');

// A blank turns into a line feed once at least 36 characters stand before it on its line. After 35
// characters the blank stays and is itself counted, so " next" brings the line to 40 and the
// following blank breaks. A line feed, whether from the text or from a break, sets the count back
// to 0.
const WrapCase kWrapCases[] = {
    {"empty text", "", "\"\""},
    {"short text keeps its blanks", "look at the door", "\"look at the door\""},
    {"40 characters without blanks stay on one line", std::string(40, 'x'),
     "\"" + std::string(40, 'x') + "\""},
    {"a blank after 36 characters breaks", k36 + " next word", "\"" + k36 + "\nnext word\""},
    {"a blank after 35 characters stays; the next one breaks", k35 + " next word",
     "\"" + k35 + " next\nword\""},
    {"a blank directly after a break is counted from 0", k36 + "  x", "\"" + k36 + "\n x\""},
    {"a line feed in the text restarts the count", "ab\n" + k35 + " x y",
     "\"ab\n" + k35 + " x\ny\""},
    {"comma, semicolon and tab are text, never a break", k36 + ",;\tz", "\"" + k36 + ",;\tz\""},
    {"each line is counted anew", k36 + " " + k36 + " " + k35 + " q",
     "\"" + k36 + "\n" + k36 + "\n" + k35 + " q\""},
    {"a backslash escape before a line feed counts as text", "\\\n" + k36 + " z",
     "\"\\\n" + k36 + "\nz\""},
};

TEST(MakeString, WrapsAtTheFirstBlankAfter36Characters) {
  for (const WrapCase& c : kWrapCases) {
    std::string quoted = MakeString(c.text);
    EXPECT_EQ(quoted, c.quoted) << c.what;
    // Only the two quotes are added: a break replaces its blank, so no character is inserted or
    // lost.
    EXPECT_EQ(quoted.size(), c.text.size() + 2) << c.what;
  }
}

TEST(MakeString, WithoutArgumentTakesTheCurrentToken) {
  TestTranslation t;
  t->tok.text = k36 + " end";
  EXPECT_EQ(MakeString(*t), "\"" + k36 + "\nend\"");
}

// ---- NeedDefinition ----------------------------------------------------

TEST(NeedDefinition, OnlyVariablesFlagsCommandsAndTests) {
  // The kinds marked true are the ones for which #define registers an alias; the DirectiveFile
  // test of #define checks that effect through the symbol tables.
  const struct {
    TokenKind type;
    bool aliased;
  } cases[] = {{T_VAR, true},      {T_FLAG, true},       {T_ACTION, true},   {T_TEST, true},
               {T_MESSAGE, false}, {T_DIRECTIVE, false}, {T_KEYWORD, false}, {T_COMPARE, false},
               {T_INCDEC, false},  {T_WORD, false},      {T_NUMBER, false}};
  for (const auto& c : cases) {
    Symbol s("name", c.type);
    EXPECT_EQ(NeedDefinition(s), c.aliased) << "type " << c.type;
  }
}

// ---- Directives read from a source file --------------------------------

/// Reads a scratch file and runs every directive in it, as the main loop
/// would, with the translation going to a string.
class DirectiveFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("zanto_dir_unit_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Has to be read before the switch below, or TearDown would return to the scratch folder and
    // then delete it. The switch lets the tests name their files, included ones too, without a
    // path.
    home = fs::current_path();
    fs::current_path(dir);
  }

  void TearDown() override {
    // Leaves the folder before deleting it, so that the process is not left in a folder that no
    // longer exists.
    fs::current_path(home);
    fs::remove_all(dir);
  }

  /// A fresh translation, as at start-up.
  void Fresh() { translation = std::make_unique<TestTranslation>(); }

  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the translator opens it.
    std::ofstream(name, std::ios::binary) << text;
  }

  /// Translates the directives of the file; any other word fails the test.
  void Run(const std::string& text) {
    // The first star reaches the TestTranslation behind the pointer, the second the Translation
    // inside it.
    Translation& t = **translation;
    Write("t.txt", text);
    OpenSourceFile(t, "t.txt");
    // NewToken takes only the directive's own word here. Directive then reads the operands from
    // the same input, so the next round starts at the following directive.
    while (NewToken(t)) {
      Symbol* word = Lookup(t.tables, t.tok.text);
      // A failed ASSERT leaves only this helper; the calling test goes on with what was registered
      // so far.
      ASSERT_TRUE(word && word->type == T_DIRECTIVE) << "not a directive: " << t.tok.text;
      Directive(t, *word);
    }
  }

  /// The message of the fatal error that the file ends with.
  std::string FatalOf(const std::string& text) {
    try {
      Run(text);
    } catch (const FatalError& error) {
      return error.message;
    }
    // No expected message matches this text, so a file that ends without an error fails the
    // comparison in the caller.
    return "(no fatal error)";
  }

  std::unique_ptr<TestTranslation> translation = std::make_unique<TestTranslation>();
  fs::path dir;
  fs::path home;
};

TEST_F(DirectiveFile, VarAndFlagRegisterTheNumberRead) {
  // The symbol keeps the number as read, while the written variable number is 100 higher: 7 gives
  // 107. That sum wraps at 16 bits, so 32700 + 100 = 32800 comes out as -32736. A flag is written
  // with its digits as they stood, hence 07 beside the value 7.
  Run("#var speed 7\n%flag door.open 07\n#var wrap 32700\n");
  Translation& t = **translation;
  Symbol* speed = Lookup(t.tables, "speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->type, T_VAR);
  EXPECT_EQ(speed->value, 7);
  EXPECT_EQ(t.tables.vars.lookup("speed"), speed);
  Symbol* door = Lookup(t.tables, "door.open");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->type, T_FLAG);
  EXPECT_EQ(door->value, 7);
  EXPECT_EQ(t.tables.flags.lookup("door.open"), door);
  EXPECT_EQ(translation->written(),
            "(global\t_speed\t107)\t\t\t\t;var\n"
            "(define\t_door.open\t07)\t\t\t\t;flag\n"
            "(global\t_wrap\t-32736)\t\t\t\t;var\n");
}

TEST_F(DirectiveFile, ActionAndTestSkipTheirParameterList) {
  const std::string longName(120, 'n');
  // The parenthesis inside the string does not close the list, and the comment runs to the end of
  // its line, so the list closes on the second line and 18 is the number. The 120-character name
  // checks that long names are kept whole.
  Run("#action go.to (room \"a ) b\" 3 [note\n) 18\n%test has (item) 9\n#test " + longName +
      " () 14\n");
  Translation& t = **translation;
  Symbol* go = Lookup(t.tables, "go.to");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->type, T_ACTION);
  EXPECT_EQ(go->value, 18);
  Symbol* has = Lookup(t.tables, "has");
  ASSERT_NE(has, nullptr);
  EXPECT_EQ(has->type, T_TEST);
  EXPECT_EQ(has->value, 9);
  Symbol* named = Lookup(t.tables, longName);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->value, 14);
  // The comment inside the list is passed through; the directives write nothing else.
  EXPECT_EQ(translation->written(), "\t\t\t\t\t;[note\n");
}

TEST_F(DirectiveFile, DefineAliasesOnlyWhatNeedsDefinition) {
  // The targets are declared first, so that they are known when the #define lines are read. An
  // alias takes over the type and value of its target: rn becomes a variable with the value 5.
  Run("#var room.no 5\n#flag lit 3\n#action go (r) 18\n#test near (o) 2\n#message 4 \"hi\"\n"
      "#define rn room.no\n#define l lit\n#define g go\n#define n near\n"
      "#define five 5\n#define m msg4\n#define d door\n");
  Translation& t = **translation;
  const struct {
    const char* alias;
    int type;
    int value;
  } aliases[] = {{"rn", T_VAR, 5}, {"l", T_FLAG, 3}, {"g", T_ACTION, 18}, {"n", T_TEST, 2}};
  for (const auto& a : aliases) {
    Symbol* s = Lookup(t.tables, a.alias);
    ASSERT_NE(s, nullptr) << a.alias;
    EXPECT_EQ(s->type, a.type) << a.alias;
    EXPECT_EQ(s->value, a.value) << a.alias;
    EXPECT_EQ(t.tables.symbols.lookup(a.alias), s) << a.alias << " is kept in the main table";
  }
  // Three ways to get no alias: five stands for a number, m for a message, which is a known symbol
  // of a kind that needs no definition, and d for a name never declared.
  for (const char* none : {"five", "m", "d"}) EXPECT_EQ(Lookup(t.tables, none), nullptr) << none;
}

TEST_F(DirectiveFile, MessageKeepsItsQuotedWrappedText) {
  Run("#message 12 \"" + k36 + " and more\"\n");
  Translation& t = **translation;
  // A message is registered under "msg" followed by its number.
  Symbol* message = Lookup(t.tables, "msg12");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->type, T_MESSAGE);
  EXPECT_EQ(message->text(), "\"" + k36 + "\nand more\"");
}

TEST_F(DirectiveFile, ViewObjectAndTokensRegisterNothing) {
  Run("#view v.door 12\n#object door 5\n#tokens words.tok\n");
  Translation& t = **translation;
  for (const char* none : {"v.door", "door", "words.tok"})
    EXPECT_EQ(Lookup(t.tables, none), nullptr);
  EXPECT_EQ(translation->written(),
            "(define\t_v.door\t12)\t\t\t\t;view\n(define\t_door\tact5)\t\t\t\t;object\n");
}

TEST_F(DirectiveFile, IncludedDefinitionsRegisterButWriteNothing) {
  // The included file has to exist before Run reaches the #include line.
  Write("inner.h", "#var hidden 2\n");
  Run("#include inner.h\n#var shown 3\n");
  Translation& t = **translation;
  Symbol* hidden = Lookup(t.tables, "hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->value, 2);
  EXPECT_EQ(translation->written(), "(include inner.h)\n(global\t_shown\t103)\t\t\t\t;var\n");
  // Depth is back at 0 once both files have ended. In between, the include line and the later
  // variable were written at depth 1, while the inner file's definition was held back at depth 2.
  EXPECT_EQ(t.input.fileDepth, 0);
}

TEST_F(DirectiveFile, EndOfInputBeforeTheOperandsIsFatal) {
  // Each text stops at a different point of its directive: before the name, before the number,
  // inside the parameter list or right after it. The line feed added below does not move the
  // reported line, which stays 1.
  const char* cases[] = {"#var x",       "#var",         "#flag f",  "#define a", "#view v",
                         "#object o",    "#message 3",   "#tokens",  "#include",  "#action a (",
                         "#test t (x y", "#action a ()", "#action a"};
  for (const char* text : cases) {
    // A fatal error breaks off Run in the middle of a file, so each case needs a translation
    // without that leftover state.
    Fresh();
    std::string message = FatalOf(std::string(text) + "\n");
    EXPECT_EQ(message, "t.txt:1: Unexpected end of input\n") << text;
  }
}

TEST_F(DirectiveFile, ActionWithoutParenthesisIsFatal) {
  // Here a word stands where the parenthesis belongs, which gives a different message from
  // "#action a", where the input ends at that point.
  std::string message = FatalOf("#action go 18\n");
  EXPECT_NE(message.find("Expected opening parenthesis.\n"), std::string::npos) << message;
}

}  // namespace
