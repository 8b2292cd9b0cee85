// The token reader and the input sources, on small source files written to a
// scratch folder: token boundaries, strings, numbers, comments, long lines
// read whole, DOS text and the messages for text left open at the end of a
// file; raw argument texts, line counts per file and files that cannot open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "driver/zanto.h"
#include "output/output.h"
#include "reader/input.h"
#include "reader/token.h"
#include "source_fixture.h"
#include "support/fatal.h"
#include "symbols/symbol.h"

namespace fs = std::filesystem;

namespace {

using ReaderTest = SourceTest;

// Each row is opened as a source file in a fresh translation, so nothing read in one row can
// affect the next. Whole lists of kind and text pairs are compared, which makes a missing or an
// extra token fail as surely as a wrong one.
TEST_F(ReaderTest, SplitsTextIntoTokens) {
  struct Case {
    const char* text;
    Tokens tokens;
  };
  // Several rows depend on what stands directly before a character. A minus joins the digits after
  // it unless an operator has already taken it: "x-5" gives x and -5, but "speed=-5" gives =- and
  // 5. An apostrophe is dropped inside a word, so "don't" reads as dont, yet it splits a number or
  // an operator: "1'2" gives 1 and 2. A quote opens a string only where a token starts, so a"b"
  // stays one word while ="x" is an operator and a string.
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
    Translation& t = Open(c.text);
    EXPECT_EQ(ReadAll(t), c.tokens);
  }
}

TEST_F(ReaderTest, NulInsideALineEndsThatLine) {
  // The length has to be given: built from the literal alone, the string would stop at the NUL and
  // hold just "ab". The nine characters include the NUL and both line feeds.
  Translation& t = Open(std::string("ab\0cd\nef\n", 9));
  EXPECT_EQ(ReadAll(t), (Tokens{{T_WORD, "ab"}, {T_WORD, "ef"}}));
}

TEST_F(ReaderTest, NumbersAreSixteenBitValues) {
  struct Case {
    const char* text;
    int value;
    const char* read;  ///< the token's text: the characters of the number only
  };
  // Values wrap into the signed 16-bit range while the text keeps the digits as written: 65535 -
  // 65536 = -1, 65536 becomes 0 and 32768 becomes -32768. In "-1x" the number ends before the x,
  // which is left for the next token.
  const Case cases[] = {
      {"32767", 32767, "32767"}, {"32768", -32768, "32768"},
      {"65535", -1, "65535"},    {"65536", 0, "65536"},
      {"-7", -7, "-7"},          {"007", 7, "007"},
      {"-0", 0, "-0"},           {"-32768", -32768, "-32768"},
      {"-1x", -1, "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Translation& t = Open(c.text);
    ASSERT_EQ(NewToken(t), 1);
    EXPECT_EQ(t.tok.kind, T_NUMBER);
    EXPECT_EQ(t.tok.value, c.value);
    EXPECT_EQ(t.tok.text, c.read);
  }
}

TEST_F(ReaderTest, StringsCollapseBlanksAndKeepEscapes) {
  // A run of blanks is stored as one space and a line break as nothing, so "ab", line feed, "cd"
  // gives abcd, and only the indentation of a second line puts a space between them. The escape \n
  // is stored as a backslash and a real line feed, and blanks after it are dropped. Escaped quotes
  // and backslashes keep their backslash, so the stored text is still in escaped form.
  const std::pair<std::string, std::string> cases[] = {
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
    Translation& t = Open(text);
    ASSERT_EQ(NewToken(t), 1);
    EXPECT_EQ(t.tok.kind, T_STRING);
    EXPECT_EQ(t.tok.text, stored);
  }
}

TEST_F(ReaderTest, PushBackAndPreviousToken) {
  Translation& t = Open("count [ note\n += 2");
  NewToken(t);
  NewToken(t);
  EXPECT_EQ(t.prev.text, "count");
  EXPECT_EQ(t.tok.text, "+=");
  // The second call in a row steps back no further than the first: the next NewToken gives +=
  // again, not count. The previous token also stays count through the push back and the second
  // read, so callers can rely on it after a token is returned.
  UnGetTok(t);
  UnGetTok(t);
  ASSERT_EQ(NewToken(t), 1);
  EXPECT_EQ(t.tok.text, "+=");
  EXPECT_EQ(t.tok.kind, T_WORD);
  EXPECT_EQ(t.prev.text, "count");
  NewToken(t);
  EXPECT_EQ(t.tok.value, 2);
  EXPECT_EQ(t.prev.text, "+=");
}

TEST_F(ReaderTest, EndOfInputIsReportedAgainAndKeepsTheToken) {
  Translation& t = Open("last");
  NewToken(t);
  // At the end NewToken returns 0 and sets the kind to T_EOF but leaves the text of the last token
  // in place. Code that tests the text alone would therefore still see "last"; the kind or the
  // return value has to be checked.
  EXPECT_EQ(NewToken(t), 0);
  EXPECT_EQ(t.tok.kind, T_EOF);
  EXPECT_EQ(t.tok.text, "last");
  EXPECT_EQ(NewToken(t), 0);
  try {
    GetToken(t);
    FAIL() << "GetToken went on past the end";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "src.txt:1: Unexpected end of input\n");
  }
}

// A line is read whole however long it is. A line longer than the reader's
// block of 64 KB comes in pieces cut after a blank, and a token longer than
// the block runs on across the cut; the line counter counts line feeds.
TEST_F(ReaderTest, LongLinesAreReadWhole) {
  // The 150000 characters span more than two blocks of 64 KB, so this word has to be joined across
  // more than one cut. The number and the operator, at 70000 characters, each run past a single
  // block, which covers the other ways a token is gathered.
  const std::string word(150000, 'w');
  const std::string number(70000, '7');
  const std::string oper(70000, '=');
  std::string blanks;
  Tokens many;
  // Each word takes four characters with its blank, so the line is 120000 characters long and has
  // to be cut. A cut in the wrong place would show up as a word split in two or joined to its
  // neighbour.
  for (int i = 0; i < 30000; ++i) {
    blanks += "ab" + std::to_string(i % 10) + " ";
    many.emplace_back(T_WORD, "ab" + std::to_string(i % 10));
  }
  struct Case {
    std::string text;
    Tokens tokens;
  };
  const Case cases[] = {
      {std::string(600, 'a') + "\nz\n", {{T_WORD, std::string(600, 'a')}, {T_WORD, "z"}}},
      {word + " z\n", {{T_WORD, word}, {T_WORD, "z"}}},
      {number + " " + oper + "\n", {{T_NUMBER, number}, {T_WORD, oper}}},
      {blanks + "\n", many},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    // The added line shows that reading goes on correctly after the long one, and that nothing of
    // the long line is left over in front of it.
    Translation& t = Open(c.text + "last\n");
    Tokens expected = c.tokens;
    expected.emplace_back(T_WORD, "last");
    EXPECT_EQ(ReadAll(t), expected);
    // The expected number is the line feeds of the row plus one for the added line. The first row
    // has two line feeds, so the count ends at 3; counting the pieces of a long line as lines
    // would make it larger.
    EXPECT_EQ(t.input.line, static_cast<int>(std::count(c.text.begin(), c.text.end(), '\n')) + 1);
  }
}

TEST_F(ReaderTest, StringAcrossACutContinues) {
  std::string text;
  // Three characters 30000 times make 90000, more than a block, so the string is still open at a
  // cut. Its blanks are single already, so the stored text must equal the source exactly: a blank
  // lost or doubled at the cut would show.
  for (int i = 0; i < 30000; ++i) text += "ab ";
  Translation& t = Open("\"" + text + "\"");
  ASSERT_EQ(NewToken(t), 1);
  EXPECT_EQ(t.tok.text, text);
}

TEST_F(ReaderTest, TextOpenAtTheEndOfItsFileIsAnError) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"never closed", "src.txt:1: Unexpected end of input\n"},
      {"x\n\"open\n  still\n", "src.txt:3: Unexpected end of input\n"},
      {"\"ends in a backslash\\", "src.txt:1: Unexpected end of input\n"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    Translation& t = Open(text);
    try {
      ReadAll(t);
      FAIL() << "no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message, message);
    }
  }
}

TEST_F(ReaderTest, StringNeverContinuesIntoTheIncludingFile) {
  Write("inner.h", "\"open");
  Translation& t = Open("before\n\"rest\"");
  // Reading "before" first puts the include in the middle of src.txt. The quote on its second line
  // would close the string from inner.h if reading ran on into the including file, so the error
  // must come at the end of inner.h and name that file.
  NewToken(t);
  OpenSourceFile(t, "inner.h");
  try {
    NewToken(t);
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "inner.h:1: Unexpected end of input\n");
  }
}

TEST_F(ReaderTest, GetArgsOpenAtTheEndIsAnError) {
  Translation& t = Open("said(look");
  // GetArgs goes on from the character straight after the word just read, so the word must be read
  // first. Here no closing parenthesis follows, and the raw copy ends in a FatalError instead of
  // returning a partial argument text.
  NewToken(t);
  EXPECT_THROW(GetArgs(t), FatalError);
}

TEST_F(ReaderTest, IncludedFilesAreReadFirstAndCounted) {
  Write("inner.h", "b c");
  Write("empty.h", "");
  Translation& t = Open("a\nd");
  NewToken(t);
  EXPECT_EQ(t.input.fileDepth, 1);
  OpenSourceFile(t, "empty.h");
  // An empty file adds nothing to the depth, so opening it leaves src.txt as the current source.
  // Had it stayed on the stack, the depth here would be 2 and the next check 3.
  EXPECT_EQ(t.input.fileDepth, 1);
  OpenSourceFile(t, "inner.h");
  EXPECT_EQ(t.input.fileDepth, 2);
  EXPECT_EQ(ReadAll(t), (Tokens{{T_WORD, "b"}, {T_WORD, "c"}, {T_WORD, "d"}}));
  // Each file leaves the stack when its text runs out: inner.h after c, then src.txt after d,
  // which takes the depth from 2 down to 0.
  EXPECT_EQ(t.input.fileDepth, 0);
}

// Sixty-four source files may be open at once: t.txt and 63 nested includes
// are translated, and an include in the 64th that would open a 65th ends the
// run with a message at that include.
TEST_F(ReaderTest, SixtyFourSourceFilesOpenAtOnceAndNoMore) {
  const std::string banner = "ZANTO -- QEX to VYR source code translator\n";
  const std::string head = ";;; t\n\n\n(include f1.h)\n";
  Write("t.txt", "#include f1.h\n:end\n");
  // The loop writes f1.h to f62.h, each including the next, and f63.h ends the chain. With t.txt
  // that makes 1 + 63 = 64 files open at the deepest point. Only the include in t.txt itself shows
  // in the expected translation.
  for (int i = 1; i < 63; ++i)
    Write("f" + std::to_string(i) + ".h", "#include f" + std::to_string(i + 1) + ".h\n");
  Write("f63.h", "#var deep 1\n");
  std::ostringstream out, err;
  EXPECT_EQ(::Run({"zanto", "t.txt"}, out, err, false), 0);
  EXPECT_EQ(out.str(),
            head + "\n\n\n(instance t of Room\n\n(method (doit)\n;============ label :end\n");
  EXPECT_EQ(err.str(), banner);

  // Only the end of the chain is rewritten; t.txt and f1.h to f62.h are still in the scratch
  // folder from the first run. The include in f63.h now asks for a 65th open file. The output
  // written before the error is kept, so the head is still expected.
  Write("f63.h", "#include f64.h\n");
  Write("f64.h", "#var deeper 1\n");
  std::ostringstream refusedOut, refusedErr;
  EXPECT_EQ(::Run({"zanto", "t.txt"}, refusedOut, refusedErr, false), 1);
  EXPECT_EQ(refusedOut.str(), head);
  EXPECT_EQ(refusedErr.str(),
            banner + "f63.h:1: Can't open f64.h: more than 64 source files open at once\n");
}

TEST_F(ReaderTest, FilesAreFoundByDosNames) {
  fs::create_directories("Sub");
  Write("Sub/Defs.H", "x");
  TestTranslation translation;
  Translation& t = *translation;
  // The file is on disk as Sub/Defs.H, so finding it takes both the backslash as a folder
  // separator and a match that ignores case. Messages go on using the name as it was asked for,
  // which is why the later error begins with sub\defs.h.
  OpenSourceFile(t, "sub\\defs.h");
  ASSERT_EQ(NewToken(t), 1);
  EXPECT_EQ(t.tok.text, "x");
  try {
    OpenSourceFile(t, "missing.h");
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "sub\\defs.h:1: Can't open missing.h\n");
  }
}

TEST_F(ReaderTest, CommentLinesRunToTheLineEndAndGoToTheOutput) {
  struct Case {
    std::string text;
    Tokens tokens;
    std::string written;
  };
  // A bracket starts a comment even straight after a word, as in "ab[c d". The comment is written
  // behind five tabs and a semicolon and always ends in one line feed, even at the end of the
  // file. A carriage return is dropped before a line feed but kept inside the line, and a NUL ends
  // the comment. The longest row is several blocks long and must still come out as one output
  // line.
  const Case cases[] = {
      {"[ first\nspeed = 5; [ a remark\n x",
       {{T_WORD, "speed"}, {T_WORD, "="}, {T_NUMBER, "5"}, {T_WORD, "x"}},
       "\t\t\t\t\t;[ first\n\t\t\t\t\t;[ a remark\n"},
      {"ab[c d\nx", {{T_WORD, "ab"}, {T_WORD, "x"}}, "\t\t\t\t\t;[c d\n"},
      {"[ p\rq\r\n[", {}, "\t\t\t\t\t;[ p\rq\n\t\t\t\t\t;[\n"},
      {std::string("a [ b\0c\nd", 9), {{T_WORD, "a"}, {T_WORD, "d"}}, "\t\t\t\t\t;[ b\n"},
      {"[" + std::string(511, 'c') + "\nz",
       {{T_WORD, "z"}},
       "\t\t\t\t\t;[" + std::string(511, 'c') + "\n"},
      {"[" + std::string(200000, 'c') + "\nz",
       {{T_WORD, "z"}},
       "\t\t\t\t\t;[" + std::string(200000, 'c') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    Translation& t = Open(c.text);
    EXPECT_EQ(ReadAll(t), c.tokens);
    EXPECT_EQ(Written(), c.written);
  }
}

TEST_F(ReaderTest, CommentsInIncludedFilesAreGated) {
  std::ofstream("inner.h", std::ios::binary) << "[ inner\nb";
  for (int16_t v : {0, 1}) {
    SCOPED_TRACE(v);
    Translation& t = Open("[ outer\na");
    // The flag is set by hand before the first token is read. The comment in src.txt is written
    // with either value, while the one in inner.h, read with two files open, is written only when
    // the flag is 1.
    t.out.verbose = v;
    NewToken(t);
    OpenSourceFile(t, "inner.h");
    EXPECT_EQ(ReadAll(t), (Tokens{{T_WORD, "b"}}));
    EXPECT_EQ(Written(), v ? "\t\t\t\t\t;[ outer\n\t\t\t\t\t;[ inner\n" : "\t\t\t\t\t;[ outer\n");
  }
}

TEST_F(ReaderTest, GetArgsCopiesTheRawText) {
  struct Case {
    std::string text;
    const char* args;
    const char* next;
  };
  // The copy runs to the first closing parenthesis, even one inside quotes: said("a)b") yields
  // ("a) and leaves b" to be read as the next word. Line ends are dropped but blanks are kept as
  // they are, unlike in a string token. A bracket is copied as plain text and starts no comment,
  // so nothing may reach the output.
  const Case cases[] = {
      {"said(look,  \"tree\"\r\n  now) next", "(look,  \"tree\"  now)", "next"},
      {"said(\"a)b\") x", "(\"a)", "b\""},
      {"said(a\n  b) x", "(a  b)", "x"},
      {"said() x", "()", "x"},
      {"said(\nx) y", "(x)", "y"},
      {"said (a) y", "((a)", "y"},   // the character after the word is taken as the (
      {"said\n(a) y", "((a)", "y"},  // so is a line feed

      {"said([a], b) z", "([a], b)", "z"},
      {std::string(507, ' ') + "said(a) y", "(a)", "y"},  // a long line is one line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Translation& t = Open(c.text);
    NewToken(t);
    GetArgs(t);
    EXPECT_EQ(t.tok.text, c.args);
    EXPECT_EQ(t.tok.kind, T_WORD);
    ASSERT_EQ(NewToken(t), 1);
    EXPECT_EQ(t.tok.text, c.next);
    EXPECT_EQ(Written(), "");
  }
}

TEST_F(ReaderTest, LinesAreCountedPerFile) {
  std::ofstream("inner.h", std::ios::binary) << "\n\nb\n";
  Translation& t = Open("a\n\nc");
  NewToken(t);
  EXPECT_EQ(t.input.line, 1);
  OpenSourceFile(t, "inner.h");
  NewToken(t);
  EXPECT_EQ(t.tok.text, "b");
  EXPECT_EQ(t.input.file, "inner.h");
  EXPECT_EQ(t.input.line, 3);
  NewToken(t);
  EXPECT_EQ(t.tok.text, "c");
  EXPECT_EQ(t.input.file, "src.txt");
  EXPECT_EQ(t.input.line, 3);
}

TEST_F(ReaderTest, PoppingAnEmptyStackLeavesNoSource) {
  TestTranslation translation;
  Translation& t = *translation;
  // Popping with nothing open returns 0 and leaves no current source. NewToken has to cope with
  // that null pointer and report the end of input.
  EXPECT_EQ(t.input.stack.pop(), 0);
  EXPECT_EQ(t.input.stack.current, nullptr);
  EXPECT_EQ(NewToken(t), 0);
}

TEST_F(ReaderTest, NonRegularFilesCannotBeOpened) {
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
  // that simply opened it would hang this test instead of failing it. The messages carry no file
  // and line in front because no source is open yet.
  ASSERT_EQ(mkfifo("pipe.h", 0600), 0);
  fs::create_directory("dir.h");
  for (const char* name : {"pipe.h", "Pipe.H", "dir.h"}) {
    SCOPED_TRACE(name);
    TestTranslation translation;
    try {
      OpenSourceFile(*translation, name);
      FAIL() << "opened";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message, std::string("Can't open ") + name + "\n");
    }
  }
}

TEST_F(ReaderTest, LinesAcrossBlocksKeepTheirNumbers) {
  // Lines of every length up to 1200 characters, some with CR LF ends, over
  // several blocks of text: each word is read whole, and each line counts
  // as one line.
  std::string text;
  Tokens words;
  for (int i = 0; i < 1500; ++i) {
    const std::string word = "w" + std::to_string(i);
    const size_t length = word.size() + static_cast<size_t>(i * 37 % 1200);
    const bool crlf = i % 3 == 0;
    text += word + std::string(length - word.size(), ' ') + (crlf ? "\r\n" : "\n");
    words.emplace_back(T_WORD, word);
  }
  Translation& t = Open(text);
  EXPECT_EQ(ReadAll(t), words);
  EXPECT_EQ(t.input.line, 1500);
}

TEST_F(ReaderTest, EveryShortLineEndsAtItsLineFeed) {
  // A line feed at each place of the first characters of a line, where
  // lines are searched a few characters at a time, and just past them.
  std::string text;
  Tokens words;
  for (size_t length = 1; length <= 80; ++length) {
    const std::string word = "w" + std::string(length - 1, 'x');
    // A second line of 0 to 8 blanks follows each word and shifts where the next line starts:
    // length 9 gives an empty line, length 10 one blank. Eighty words with two lines each give the
    // 160 lines checked at the end.
    text += word + "\n" + std::string(length % 9, ' ') + "\n";
    words.emplace_back(T_WORD, word);
  }
  Translation& t = Open(text);
  EXPECT_EQ(ReadAll(t), words);
  EXPECT_EQ(t.input.line, 160);
}

TEST_F(ReaderTest, ThePreviousTokenIsKeptWhole) {
  Translation& t = Open("7 word \"s\"");
  NewToken(t);
  NewToken(t);
  EXPECT_EQ(t.prev.kind, T_NUMBER);
  EXPECT_EQ(t.prev.value, 7);
  EXPECT_EQ(t.prev.text, "7");
  // The depth is part of what is kept with a token: 1 here, as src.txt is the only file open.
  // Kind, value and text must move to the previous token together, or a check on it would mix two
  // tokens.
  EXPECT_EQ(t.prev.depth, 1);
  NewToken(t);
  EXPECT_EQ(t.prev.kind, T_WORD);
  EXPECT_EQ(t.prev.text, "word");
  EXPECT_EQ(t.tok.kind, T_STRING);
}

}  // namespace
