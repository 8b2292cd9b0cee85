// Further cases for the token reader, the input sources, the output gate and
// the built-in words: token boundaries around numbers, operators, apostrophes
// and labels, blanks and escapes in strings, comment lines and raw argument
// texts, the gate's writes, and the whole table of built-in words.
#include <gtest/gtest.h>

#include <string>

#include "driver/inout.h"
#include "reader/input.h"
#include "reader/token.h"
#include "source_fixture.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

namespace {

using AuditReaderTest = SourceTest;

TEST_F(AuditReaderTest, TokenBoundaries) {
  struct Case {
    const char* text;
    Tokens tokens;
  };
  // A minus joins a number when a digit follows directly, but a run of operator characters is
  // taken first, so --5 is -- and 5. An apostrophe vanishes inside a word, x'y giving xy, yet it
  // parts numbers and operators. A colon or a dot stays in a word once the word has begun. Single
  // marks such as ! have their own character as type.
  const Case cases[] = {
      {"x-5", {{T_WORD, "x"}, {T_NUMBER, "-5"}}},
      {"7-3", {{T_NUMBER, "7"}, {T_NUMBER, "-3"}}},
      {"--5 -x", {{T_WORD, "--"}, {T_NUMBER, "5"}, {T_WORD, "-"}, {T_WORD, "x"}}},
      {"-\n5", {{T_WORD, "-"}, {T_NUMBER, "5"}}},
      {"12:x", {{T_NUMBER, "12"}, {T_LABEL, ":x"}}},
      {"12a3", {{T_NUMBER, "12"}, {T_WORD, "a3"}}},
      {"1'2", {{T_NUMBER, "1"}, {T_NUMBER, "2"}}},
      {"+'=", {{T_WORD, "+"}, {T_WORD, "="}}},
      {"x'y z'", {{T_WORD, "xy"}, {T_WORD, "z"}}},
      {"a!b", {{T_WORD, "a"}, {'!', "!"}, {T_WORD, "b"}}},
      {"!== ! =", {{T_WORD, "!=="}, {'!', "!"}, {T_WORD, "="}}},
      {"x@=y", {{T_WORD, "x"}, {T_WORD, "@="}, {T_WORD, "y"}}},
      {"a. .a", {{T_WORD, "a."}, {'.', "."}, {T_WORD, "a"}}},
      {": a:b", {{T_LABEL, ":"}, {T_WORD, "a:b"}}},
      {"a(b)c{d}",
       {{T_WORD, "a"},
        {'(', "("},
        {T_WORD, "b"},
        {')', ")"},
        {T_WORD, "c"},
        {'{', "{"},
        {T_WORD, "d"},
        {'}', "}"}}},
      {"=\"x\"", {{T_WORD, "="}, {T_STRING, "x"}}},
      {"\"ab\"cd", {{T_STRING, "ab"}, {T_WORD, "cd"}}},
      {"\"a\" \"b\"", {{T_STRING, "a"}, {T_STRING, "b"}}},
      {"a\\b", {{T_WORD, "a\\b"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Open(c.text);
    EXPECT_EQ(ReadAll(), c.tokens);
  }
}

TEST_F(AuditReaderTest, MinusZeroAndNegativeLimit) {
  const std::pair<const char*, int> cases[] = {{"-0", 0}, {"-32768", -32768}, {"-1x", -1}};
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    Open(text);
    ASSERT_EQ(NewToken(), 1);
    EXPECT_EQ(tokType, T_NUMBER);
    EXPECT_EQ(tokVal, value);
  }
  // Left from the last case: the token's text stops before the x, just as its value does.
  EXPECT_EQ(token, "-1");
}

TEST_F(AuditReaderTest, StringBlanksEscapesAndLineEnds) {
  // Blanks fold into one, and vanish after a stored line feed; an escaped blank stands apart from
  // that. In the fourth case the backslash takes the first of three blanks and the other two fold
  // into one, which leaves two. The text with a NUL is built with its length, 10, since it would
  // otherwise end at the NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"\"a\\n\n   b\"", "a\\\nb"},                 // no space after a stored line feed
      {"\"a \\n b\"", "a \\\nb"},                   // the space before the escape stays
      {"\"a\\r  b\"", "a\\\r\nb"},                  // \r stores a carriage return and a line feed
      {"\"a\\   b\"", "a\\  b"},                    // the escaped blank is stored as it is
      {"\"a\\\tq\"", "a\\\tq"},                     // so is an escaped tab
      {"\"a\\\n   b\"", "a\\ b"},                   // a backslash ending the line, then indentation
      {"\"a [b\"", "a [b"},                         // no comment inside a string
      {"\"ab\n\ncd\"", "abcd"},                     // empty lines inside a string
      {"\"a\rb\"", "ab"},                           // a lone carriage return is not stored
      {std::string("\"ab\0xx\ncd\"", 10), "abcd"},  // a NUL ends the line
      {"\"  two \"", " two "},
      {"\"a\\\\\"", "a\\\\"},
      {"\"a\\\"\"", "a\\\""},
  };
  for (const auto& [text, stored] : cases) {
    SCOPED_TRACE(text);
    Open(text);
    ASSERT_EQ(NewToken(), 1);
    EXPECT_EQ(tokType, T_STRING);
    EXPECT_EQ(token, stored);
  }
}

TEST_F(AuditReaderTest, CommentLines) {
  struct Case {
    std::string text;
    Tokens tokens;
    std::string written;
  };
  // A line is read in pieces of at most 511 characters. The bracket and 510 c's fill the first
  // piece and become the comment; the 511th c starts the next piece and is read as a word. A
  // carriage return is dropped before the line feed but kept in the middle of a line.
  const Case cases[] = {
      {"ab[c d\nx", {{T_WORD, "ab"}, {T_WORD, "x"}}, "\t\t\t\t\t;[c d\n"},
      {"[ p\rq\r\n[", {}, "\t\t\t\t\t;[ p\rq\n\t\t\t\t\t;[\n"},
      {std::string("a [ b\0c\nd", 9), {{T_WORD, "a"}, {T_WORD, "d"}}, "\t\t\t\t\t;[ b\n"},
      {"[" + std::string(511, 'c') + "\n",
       {{T_WORD, "c"}},
       "\t\t\t\t\t;[" + std::string(510, 'c') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The captured output gathers over the whole test, so it is emptied before each case.
    output_.str("");
    Open(c.text);
    EXPECT_EQ(ReadAll(), c.tokens);
    EXPECT_EQ(output_.str(), c.written);
  }
}

TEST_F(AuditReaderTest, CommentsInIncludedFilesAreGated) {
  std::ofstream("inner.h", std::ios::binary) << "[ inner\nb";
  for (int16_t v : {0, 1}) {
    SCOPED_TRACE(v);
    output_.str("");
    Open("[ outer\na");
    verbose = v;
    // Reads a, and so passes the outer comment while the outer file is still the current one. Its
    // text is therefore written whatever verbose says, and just the inner comment depends on it.
    NewToken();
    OpenSourceFile("inner.h");
    EXPECT_EQ(ReadAll(), (Tokens{{T_WORD, "b"}}));
    EXPECT_EQ(output_.str(),
              v ? "\t\t\t\t\t;[ outer\n\t\t\t\t\t;[ inner\n" : "\t\t\t\t\t;[ outer\n");
  }
}

TEST_F(AuditReaderTest, RawArgumentText) {
  struct Case {
    std::string text;
    const char* args;
    const char* next;
  };
  // The text runs to the first closing parenthesis, even one inside quotes, and a bracket starts
  // no comment in it. Line feeds are left out but blanks are kept. In the last case 507 blanks and
  // the four letters of said fill a piece of 511 characters, so the arguments begin in the next
  // one.
  const Case cases[] = {
      {"said(\"a)b\") x", "(\"a)", "b\""},
      {"said(a\n  b) x", "(a  b)", "x"},
      {"said() x", "()", "x"},
      {"said(\nx) y", "(x)", "y"},
      {"said (a) y", "((a)", "y"},   // the character after the word is taken as the (
      {"said\n(a) y", "((a)", "y"},  // so is a line feed

      {"said([a], b) z", "([a], b)", "z"},
      {std::string(507, ' ') + "said(a) y", "(a)", "y"},  // the ( begins the line's next piece
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    output_.str("");
    Open(c.text);
    NewToken();
    // Has to come straight after the word is read: it takes raw characters from that point and
    // replaces the word in token with them.
    GetArgs();
    EXPECT_EQ(token, c.args);
    EXPECT_EQ(tokType, T_WORD);
    ASSERT_EQ(NewToken(), 1);
    EXPECT_EQ(token, c.next);
    EXPECT_EQ(output_.str(), "");
  }
}

TEST_F(AuditReaderTest, LinesAreCountedPerFile) {
  std::ofstream("inner.h", std::ios::binary) << "\n\nb\n";
  Open("a\n\nc");
  NewToken();
  EXPECT_EQ(curLine, 1);
  OpenSourceFile("inner.h");
  NewToken();
  EXPECT_EQ(token, "b");
  EXPECT_EQ(curFile, "inner.h");
  EXPECT_EQ(curLine, 3);
  NewToken();
  EXPECT_EQ(token, "c");
  EXPECT_EQ(curFile, "src.txt");
  EXPECT_EQ(curLine, 3);
}

TEST_F(AuditReaderTest, PoppingAnEmptyStack) {
  // With no source opened, popping reports 0 and changes nothing, and reading a token then reports
  // the end of input.
  EXPECT_EQ(is.pop(), 0);
  EXPECT_EQ(is.current, nullptr);
  EXPECT_EQ(NewToken(), 0);
}

TEST_F(AuditReaderTest, OutputGate) {
  // The gate looks at fileDepth and verbose at each write, so setting them by hand is enough.
  // Depths 0 and 1 pass; depth 2 passes only while verbose is set. Nothing is put between numbers:
  // 5, -5 and 70000 come out as 5-570000.
  fileDepth = 1;
  out << "a" << 3 << "b" << 5 << -5 << 70000L << -70000L;
  out.put('!');
  fileDepth = 2;
  out << "dropped" << 7;
  out.put('?');
  verbose = 1;
  out << "kept" << -1;
  fileDepth = 0;
  verbose = 0;
  out << "z";
  EXPECT_EQ(output_.str(), "a3b5-570000-70000!kept-1z");
}

TEST(AuditSymbolsTest, EveryBuiltInWord) {
  struct Word {
    const char* name;
    int type, value;
  };
  // The order matters as well as the content, because each entry is compared with the one at the
  // same index in builtIn.
  const Word words[38] = {
      {"#include", T_DIRECTIVE, 0}, {"%include", T_DIRECTIVE, 0}, {"#define", T_DIRECTIVE, 1},
      {"%define", T_DIRECTIVE, 1},  {"#var", T_DIRECTIVE, 2},     {"%var", T_DIRECTIVE, 2},
      {"#flag", T_DIRECTIVE, 3},    {"%flag", T_DIRECTIVE, 3},    {"#view", T_DIRECTIVE, 4},
      {"%view", T_DIRECTIVE, 4},    {"#object", T_DIRECTIVE, 5},  {"%object", T_DIRECTIVE, 5},
      {"#message", T_DIRECTIVE, 8}, {"%message", T_DIRECTIVE, 8}, {"#action", T_DIRECTIVE, 6},
      {"%action", T_DIRECTIVE, 6},  {"#test", T_DIRECTIVE, 7},    {"%test", T_DIRECTIVE, 7},
      {"#tokens", T_DIRECTIVE, 9},  {"%tokens", T_DIRECTIVE, 9},  {"if", T_KEYWORD, 0},
      {"else", T_KEYWORD, 1},       {"&&", T_KEYWORD, 2},         {"||", T_KEYWORD, 3},
      {"goto", T_KEYWORD, 4},       {"++", T_INCDEC, 1},          {"--", T_INCDEC, 2},
      {"=", T_ACTION, 256},         {"+=", T_ACTION, 257},        {"-=", T_ACTION, 258},
      {"*=", T_ACTION, 259},        {"/=", T_ACTION, 260},        {"@=", T_ACTION, 261},
      {"=@", T_ACTION, 262},        {"==", T_COMPARE, 0},         {"!=", T_COMPARE, 1},
      {"<", T_COMPARE, 3},          {">", T_COMPARE, 2},
  };
  // A plain TEST has no fixture to prepare the symbols, so they are emptied, set up and filled
  // here. Emptying them first keeps a symbol left by an earlier test from answering Lookup.
  ResetSymbols();
  SetUpSearchList();
  InstallBuiltins();
  for (int i = 0; i < 38; ++i) {
    const Word& w = words[i];
    SCOPED_TRACE(w.name);
    EXPECT_STREQ(builtIn[i].name, w.name);
    Symbol* symbol = Lookup(w.name);
    // Has to stop the test on a missing word, since the lines below read through the pointer.
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->type, w.type);
    EXPECT_EQ(symbol->value, w.value);
    EXPECT_EQ(symbol->name(), std::string(w.name));
  }
  // Near misses that must stay unknown: the lookup tells upper from lower case, and <= and >= are
  // not among the comparisons.
  for (const char* name : {"<=", ">=", "=-", "!", "%Include", "Else", "#"})
    EXPECT_EQ(Lookup(name), nullptr) << name;
  // Leaves no built-in word behind for tests that run later in the same process.
  ResetSymbols();
}

}  // namespace
