// The token reader and the input sources, on small source files written to a
// scratch folder: token boundaries, strings, numbers, comments, line pieces,
// DOS text and the messages for text left open at the end of a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/inout.h"
#include "reader/input.h"
#include "reader/token.h"
#include "source_fixture.h"
#include "support/fatal.h"
#include "symbols/symbol.h"

namespace fs = std::filesystem;

namespace {

using ReaderTest = SourceTest;

TEST_F(ReaderTest, SplitsTextIntoTokens) {
  struct Case {
    const char* text;
    Tokens tokens;
  };
  const Case cases[] = {
      {"speed+=5", {{T_WORD, "speed"}, {T_WORD, "+="}, {T_NUMBER, "5"}}},
      {"speed = -5", {{T_WORD, "speed"}, {T_WORD, "="}, {T_NUMBER, "-5"}}},
      {"speed=-5", {{T_WORD, "speed"}, {T_WORD, "=-"}, {T_NUMBER, "5"}}},
      {"a - 7", {{T_WORD, "a"}, {T_WORD, "-"}, {T_NUMBER, "7"}}},
      {"!done", {{'!', "!"}, {T_WORD, "done"}}},
      {"a!=b", {{T_WORD, "a"}, {T_WORD, "!="}, {T_WORD, "b"}}},
      {"!!x", {{'!', "!"}, {'!', "!"}, {T_WORD, "x"}}},
      {"x,y;z", {{T_WORD, "x"}, {T_WORD, "y"}, {T_WORD, "z"}}},
      {"don't 'x", {{T_WORD, "dont"}, {T_WORD, "x"}}},
      {"12abc", {{T_NUMBER, "12"}, {T_WORD, "abc"}}},
      {"1.5", {{T_NUMBER, "1"}, {'.', "."}, {T_NUMBER, "5"}}},
      {"ego.dir:x", {{T_WORD, "ego.dir:x"}}},
      {":top goto", {{T_LABEL, ":top"}, {T_WORD, "goto"}}},
      {"f(a){}", {{T_WORD, "f"}, {'(', "("}, {T_WORD, "a"}, {')', ")"}, {'{', "{"}, {'}', "}"}}},
      {"\"hi\" #var %x", {{T_STRING, "hi"}, {T_WORD, "#var"}, {T_WORD, "%x"}}},
      {"a\"b\"", {{T_WORD, "a\"b\""}}},
      {"caf\xe9 \xff", {{T_WORD, "caf\xe9"}, {T_WORD, "\xff"}}},
      {"ab\r\ncd\r", {{T_WORD, "ab"}, {T_WORD, "cd"}}},
      {"ab\rcd", {{T_WORD, "ab"}, {T_WORD, "cd"}}},
      {"ab\x1a cd", {{T_WORD, "ab"}}},
      {"last", {{T_WORD, "last"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Open(c.text);
    EXPECT_EQ(ReadAll(), c.tokens);
  }
}

TEST_F(ReaderTest, NulInsideALineEndsThatLine) {
  Open(std::string("ab\0cd\nef\n", 9));
  EXPECT_EQ(ReadAll(), (Tokens{{T_WORD, "ab"}, {T_WORD, "ef"}}));
}

TEST_F(ReaderTest, NumbersWrapAtSixteenBits) {
  const std::pair<const char*, int> cases[] = {{"32767", 32767}, {"32768", -32768}, {"65535", -1},
                                               {"65536", 0},     {"-7", -7},        {"007", 7}};
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    Open(text);
    ASSERT_EQ(NewToken(), 1);
    EXPECT_EQ(tokType, T_NUMBER);
    EXPECT_EQ(tokVal, value);
    EXPECT_EQ(token, text);
  }
}

TEST_F(ReaderTest, StringsCollapseBlanksAndKeepEscapes) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"one  two\\n   three\"", "one two\\\nthree"},
      {"\"ab\ncd\"", "abcd"},
      {"\"ab\n    cd\"", "ab cd"},
      {"\" lead\"", " lead"},
      {"\"a\\rb\"", "a\\\r\nb"},
      {"\"q\\\"x\\\\\"", "q\\\"x\\\\"},
      {"\"tab\tand \t\n  more\"", "tab and more"},
      {"\"end\\\nnext\"", "end\\next"},
      {"\"x\r\ny\"", "xy"},
      {"\"\"", ""},
  };
  for (const auto& [text, stored] : cases) {
    SCOPED_TRACE(text);
    Open(text);
    ASSERT_EQ(NewToken(), 1);
    EXPECT_EQ(tokType, T_STRING);
    EXPECT_EQ(token, stored);
  }
}

TEST_F(ReaderTest, CommentLinesGoToTheOutputWhenPassed) {
  Open("[ first\nspeed = 5; [ a remark\n x");
  EXPECT_EQ(ReadAll(), (Tokens{{T_WORD, "speed"}, {T_WORD, "="}, {T_NUMBER, "5"}, {T_WORD, "x"}}));
  EXPECT_EQ(output_.str(), "\t\t\t\t\t;[ first\n\t\t\t\t\t;[ a remark\n");
}

TEST_F(ReaderTest, PushBackAndPreviousToken) {
  Open("count [ note\n += 2");
  NewToken();
  NewToken();
  EXPECT_EQ(prevToken, "count");
  EXPECT_EQ(token, "+=");
  UnGetTok();
  UnGetTok();
  ASSERT_EQ(NewToken(), 1);
  EXPECT_EQ(token, "+=");
  EXPECT_EQ(tokType, T_WORD);
  EXPECT_EQ(prevToken, "count");
  NewToken();
  EXPECT_EQ(tokVal, 2);
  EXPECT_EQ(prevToken, "+=");
}

TEST_F(ReaderTest, EndOfInputIsReportedAgainAndKeepsTheToken) {
  Open("last");
  NewToken();
  EXPECT_EQ(NewToken(), 0);
  EXPECT_EQ(tokType, T_EOF);
  EXPECT_EQ(token, "last");
  EXPECT_EQ(NewToken(), 0);
  try {
    GetToken();
    FAIL() << "GetToken went on past the end";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "src.txt:1: Unexpected end of input\n");
  }
}

TEST_F(ReaderTest, LongLinesComeInPiecesOf511) {
  Open(std::string(511, 'a') + "\n" + std::string(600, 'b') + "\n");
  Tokens tokens = ReadAll();
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0].second.size(), 511u);
  EXPECT_EQ(tokens[1].second.size(), 511u);
  EXPECT_EQ(tokens[2].second.size(), 89u);
  EXPECT_EQ(curLine, 4);  // the 511 characters and their line feed are two pieces
}

TEST_F(ReaderTest, StringAtAPieceCutContinues) {
  Open(std::string(505, ' ') + "\"abcdefghij\"");
  ASSERT_EQ(NewToken(), 1);
  EXPECT_EQ(token, "abcdefghij");
}

TEST_F(ReaderTest, TextOpenAtTheEndOfItsFileIsAnError) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"never closed", "src.txt:1: Unexpected end of input\n"},
      {"x\n\"open\n  still\n", "src.txt:3: Unexpected end of input\n"},
      {"\"ends in a backslash\\", "src.txt:1: Unexpected end of input\n"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    Open(text);
    try {
      ReadAll();
      FAIL() << "no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message, message);
    }
    ResetInput();
    fileDepth = 0;
  }
}

TEST_F(ReaderTest, StringNeverContinuesIntoTheIncludingFile) {
  Write("inner.h", "\"open");
  Open("before\n\"rest\"");
  NewToken();
  OpenSourceFile("inner.h");
  try {
    NewToken();
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "inner.h:1: Unexpected end of input\n");
  }
}

TEST_F(ReaderTest, GetArgsCopiesTheRawText) {
  Open("said(look,  \"tree\"\r\n  now) next");
  NewToken();
  GetArgs();
  EXPECT_EQ(token, "(look,  \"tree\"  now)");
  NewToken();
  EXPECT_EQ(token, "next");
}

TEST_F(ReaderTest, GetArgsOpenAtTheEndIsAnError) {
  Open("said(look");
  NewToken();
  EXPECT_THROW(GetArgs(), FatalError);
}

TEST_F(ReaderTest, IncludedFilesAreReadFirstAndCounted) {
  Write("inner.h", "b c");
  Write("empty.h", "");
  Open("a\nd");
  NewToken();
  EXPECT_EQ(fileDepth, 1);
  OpenSourceFile("empty.h");
  EXPECT_EQ(fileDepth, 1);
  OpenSourceFile("inner.h");
  EXPECT_EQ(fileDepth, 2);
  EXPECT_EQ(ReadAll(), (Tokens{{T_WORD, "b"}, {T_WORD, "c"}, {T_WORD, "d"}}));
  EXPECT_EQ(fileDepth, 0);
}

TEST_F(ReaderTest, FilesAreFoundByDosNames) {
  fs::create_directories("Sub");
  Write("Sub/Defs.H", "x");
  OpenSourceFile("sub\\defs.h");
  ASSERT_EQ(NewToken(), 1);
  EXPECT_EQ(token, "x");
  try {
    OpenSourceFile("missing.h");
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "sub\\defs.h:1: Can't open missing.h\n");
  }
}

}  // namespace
