// Whole translations run in-process on small source files, aimed at the
// directives and the conditional statements: where comment lines fall inside
// an if statement, where an else is or is not taken, aliases and definitions,
// message wrapping, the nesting limits and the failures on the way. Every
// expected text is worked out by hand from the rules of the translator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/zanto.h"

namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Goes to the error stream ahead of any message, in failing runs as well as good ones, so the
// expected error texts begin with it.
const std::string kBanner = "ZANTO -- QEX to VYR source code translator\n";
const std::string kTop = ";;; t\n\n\n";
// Written once, just before the first statement that the main file itself puts out. Runs that hold
// nothing but definitions, or that fail before such a statement, end without it. The t here and in
// kTop goes with the main file's name, t.txt.
const std::string kHeader = "\n\n\n(instance t of Room\n\n(method (doit)\n";
// All that an include of d.h leaves in the output: what is written while an included file is being
// read is dropped unless -v is given.
const std::string kInclude = "(include d.h)\n";
const std::string kCommentMark = "\t\t\t\t\t;";

/// The declarations that most cases include as d.h.
const std::string kDefs =
    "#var v 5\n#var w 6\n#flag f 3\n#test equaln(var num) 1\n#test isset(flag) 7\n"
    "#test has(obj) 9\n#test posn(obj num num num num) 11\n#test have.key() 13\n"
    "#test said() 14\n";

// One run and all it must produce. The args leave out the program name, which Check puts in front,
// and out and err are compared whole.
struct RunCase {
  std::string what;
  Files files;
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
};

/// Runs each case in a scratch folder of its own.
class AuditRun : public testing::Test {
 protected:
  void SetUp() override {
    home = fs::current_path();
    // The process id keeps test processes running side by side out of each other's folders. The
    // folder itself is made later, by Check.
    base = fs::temp_directory_path() / ("zanto_audit_dc_" + std::to_string(getpid()));
  }

  void TearDown() override {
    // The current folder has to be moved out of base before base is removed, or the process would
    // be left standing in a deleted folder.
    fs::current_path(home);
    fs::remove_all(base);
  }

  void Check(const RunCase& c) {
    // A new number for each call gives every case an empty folder, so a d.h or i.h from an earlier
    // case of the same test can't be picked up.
    fs::path dir = base / std::to_string(count++);
    fs::create_directories(dir);
    fs::current_path(dir);
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the run opens the file. Binary mode keeps line ends and odd bytes as given.
    for (const auto& [name, text] : c.files) std::ofstream(name, std::ios::binary) << text;
    std::vector<std::string> args{"zanto"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    // The leading :: is needed: testing::Test has a member Run of its own, which would be found
    // first inside the fixture.
    int status = ::Run(args, out, err);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(out.str(), c.out) << c.what;
    EXPECT_EQ(err.str(), c.err) << c.what;
    fs::current_path(home);
  }

  fs::path home;
  fs::path base;
  int count = 0;
};

/// A case whose main file t.txt includes d.h and then holds the given lines.
RunCase WithDefs(std::string what, const std::string& lines, int status, std::string out,
                 std::string err) {
  return {std::move(what), {{"d.h", kDefs}, {"t.txt", "#include d.h\n" + lines}},
          {"t.txt"},       status,
          std::move(out),  kBanner + err};
}

// A comment is written at the moment the reader passes it. After a block the reader looks ahead
// for an else, so [c7 comes out before the closing parenthesis of its if; after an else block
// there is nothing to look for, and [c6 follows the parenthesis.
TEST_F(AuditRun, CommentLinesFallWhereTheReaderPassesThem) {
  Check(WithDefs("comments around the parts of if and else",
                 "if [c1\n(v) [c2\n{\n} [c3\n[c4\nelse [c5\n{ :a\n} [c6\n"
                 "if (f) {\n}\n[c7\n:b\n",
                 0,
                 kTop + kInclude + kHeader + "(if\n" + kCommentMark + "[c1\n(!= _v 0)\n\n" +
                     kCommentMark + "[c2\n" + kCommentMark + "[c3\n" + kCommentMark +
                     "[c4\nelse\n" + kCommentMark + "[c5\n;============ label :a\n)\n" +
                     kCommentMark + "[c6\n(if\n(OneSet _f)\n\n" + kCommentMark +
                     "[c7\n)\n;============ label :b\n",
                 ""));
}

TEST_F(AuditRun, StatementsAcrossTheEndOfAFile) {
  // The search for an else stops at the end of the file that holds the if, which puts [tail inside
  // the if. The else in t.txt then adds neither text nor message. A variable's number is written
  // with 100 added, 5 as 105.
  Check({"an if whose own file ends after its block takes no else; -v shows its end",
         {{"i.h", "#var v 5\nif (v) {\n}\n[tail\n"}, {"t.txt", "#include i.h\nelse\n:b\n"}},
         {"-v", "t.txt"},
         0,
         kTop + "(include i.h)\n(global\t_v\t105)\t\t\t\t;var\n" + kHeader + "(if\n(!= _v 0)\n\n" +
             kCommentMark + "[tail\n)\n;============ label :b\n",
         kBanner});
  // Without -v the opening (if and its condition are dropped with the rest of i.h, so the expected
  // text starts at :m, the first thing met in t.txt.
  Check(
      {"an if whose file ends inside its block takes the else of the including file",
       {{"i.h", "#var v 5\nif (v) {\n:a\n"}, {"t.txt", "#include i.h\n:m\n} else {\n:b\n}\n:c\n"}},
       {"t.txt"},
       0,
       kTop + "(include i.h)\n" + kHeader +
           ";============ label :m\nelse\n;============ label :b\n)\n;============ label :c\n",
       kBanner});
  Check({"a block opened in the including file is written there, and so is its end",
         {{"i.h", "#var v 5\nif (v)\n"}, {"t.txt", "#include i.h\n{\n:a\n}\n:b\n"}},
         {"t.txt"},
         0,
         kTop + "(include i.h)\n" + kHeader + ";============ label :a\n)\n;============ label :b\n",
         kBanner});
  // The condition is put out in one piece after its closing parenthesis, when t.txt is already the
  // current file. So it appears although the (if before it was dropped, and it stands ahead of
  // kHeader, which waits for the label.
  Check({"a condition that ends in the including file is written when it has been read",
         {{"i.h", "#var v 5\n#var w 6\nif (v &&\n"}, {"t.txt", "#include i.h\nw) {\n:a\n}\n"}},
         {"t.txt"},
         0,
         kTop + "(include i.h)\n(and\n(!= _v 0)\n(!= _w 0)\n)\n\n" + kHeader +
             ";============ label :a\n)\n",
         kBanner});
}

TEST_F(AuditRun, DirectivesTakeOperandsFromTheIncludingFile) {
  // Fetching the missing operand ends the included file, so the finished line counts as the main
  // file's and is written without -v.
  Check(
      {"operands read past the end of an included file; the line is written at that depth",
       {{"i.h", "#var x"},
        {"j.h", "#message 3"},
        {"t.txt", "#include i.h\n5\n#include j.h\n\"hi\"\n"}},
       {"t.txt"},
       0,
       kTop + "(include i.h)\n(global\t_x\t105)\t\t\t\t;var\n(include j.h)\n(define msg3 \"hi\")\n",
       kBanner});
}

TEST_F(AuditRun, SaidArgumentsNeverContinueIntoTheIncludingFile) {
  // Unlike a condition or a directive's operand, the raw text of said must close in its own file.
  // The message still names s.h and its line, not t.txt.
  Check({"said arguments open at the end of an included file",
         {{"d.h", kDefs},
          {"s.h", "if (said(look\n"},
          {"t.txt", "#include d.h\n#include s.h\n) {}\n"}},
         {"t.txt"},
         1,
         kTop + kInclude + "(include s.h)\n",
         kBanner + "s.h:1: Unexpected end of input\n"});
}

TEST_F(AuditRun, DefinitionsAndAliases) {
  // The output keeps the alias as written, _rr rather than _v, while the test form follows what it
  // stands for: hm becomes OneSet and !hm NoneSet. go is redefined from action 18 to stop, and
  // go(f) gives SetFlag. An alias of #include does not act as a directive: inc and x are copied as
  // plain words and reported, and the status stays 0.
  Check({"aliases of aliases, of have.match, of tests; values that make no alias",
         {{"t.txt",
           "#var v 5\n#flag have.match 4\n#test equaln(a b) 1\n#action go (#var x 1) 18\n"
           "#action stop (r) 12\n#define rn v\n#define rr rn\n#define hm have.match\n"
           "#define eq equaln\n#define inc #include\n#define s \"two  words\"\n"
           "#define otherwise else\n#define go stop\n"
           "if (rr == 2 && hm && eq(rr 1) && !eq(rn x) && !hm) {\n  go(f);\n}\ninc x\n"}},
         {"t.txt"},
         0,
         kTop +
             "(global\t_v\t105)\t\t\t\t;var\n(define\t_have.match\t4)\t\t\t\t;flag\n"
             "(define _rn _v)\n(define _rr _rn)\n(define _hm _have.match)\n(define _eq equaln)\n"
             "(define _inc #include)\n(define _s two words)\n(define _otherwise else)\n"
             "(define _go stop)\n" +
             kHeader +
             "(if\n(and\n(== _rr 2)\n(OneSet _hm)\n(== _rr 1)\n(!= _rn _x)\n(NoneSet _hm)\n)\n\n"
             "(SetFlag _f)\n)\nincx",
         kBanner + "t.txt:17: Unknown token: inc\nt.txt:17: Unknown token: x\n"});
  Check(
      {"an include name given as a string, directives inside a block",
       {{"q.h", "#flag g 2\n"}, {"t.txt", "#include \"q.h\"\nif (g) {\n#var x 3\n%view vw 2\n}\n"}},
       {"t.txt"},
       0,
       kTop + "(include q.h)\n" + kHeader +
           "(if\n(OneSet _g)\n\n(global\t_x\t103)\t\t\t\t;var\n(define\t_vw\t2)\t\t\t\t;view\n)\n",
       kBanner});
  // The later declaration takes the place of the keyword, so the if closes at once and the word is
  // copied and reported like any unknown token.
  Check(WithDefs("a word declared as a flag is no else", "#flag else 2\nif (v) {} else {}\n", 0,
                 kTop + kInclude + "(define\t_else\t2)\t\t\t\t;flag\n" + kHeader +
                     "(if\n(!= _v 0)\n\n)\nelse{",
                 "t.txt:3: Unknown token: else\nt.txt:3: Unknown token: {\n"));
}

TEST_F(AuditRun, MessageTextsKeepEscapesAndBreakOnlyAtSpaces) {
  const std::string a36(36, 'a');
  // The line breaks at the space between x and y, not at the escaped tab before x, which is kept.
  // An escaped return is stored as a backslash, a carriage return and a line feed, and a bare word
  // gains quotes.
  Check({"escaped tab, word text, empty text, escaped return",
         {{"t.txt", "#message 1 \"" + a36 +
                        "\\\tx y\"\n#message 2 hello\n#message 3 \"\"\n#message 4 \"ab\\rcd\"\n"}},
         {"t.txt"},
         0,
         kTop + "(define msg1 \"" + a36 +
             "\\\tx\ny\")\n(define msg2 \"hello\")\n(define msg3 \"\")\n"
             "(define msg4 \"ab\\\r\ncd\")\n",
         kBanner});
}

TEST_F(AuditRun, FailuresInsideConditionsAndBlocks) {
  // What has been written when a condition fails: the (if goes out first, but no part of the
  // condition does until all of it is read. So ((v) && (w || )) leaves no trace of v.
  const std::string start = kTop + kInclude + kHeader + "(if\n";
  // What has been written once the condition was good and the failure lies in the braces or in the
  // else after them.
  const std::string firstBlock = start + "(!= _v 0)\n\n";
  const struct {
    const char* lines;
    std::string out;
    const char* err;
  } cases[] = {
      {"if (said(look\n", start, "t.txt:2: Unexpected end of input\n"},
      {"if (said\n", start, "t.txt:2: Unexpected end of input\n"},
      {"if ((v || \n", start, "t.txt:2: Unexpected end of input\n"},
      {"if (posn(ego 1 2\n", start, "t.txt:2: Unexpected end of input\n"},
      {"if (isset(\n", start, "t.txt:2: Unexpected end of input\n"},
      {"if (have.key(\n", start, "t.txt:2: Expected closing parenthesis.\n"},
      {"if (have.key(x)) {}\n", start, "t.txt:2: Expected closing parenthesis.\n"},
      {"if (posn(ego 1 2 3 4 5)) {}\n", start, "t.txt:2: Expected closing parenthesis.\n"},
      {"if (v >= 3) {}\n", start, "t.txt:2: Expected closing parenthesis.\n"},
      {"if ((v) && (w || )) {}\n", start, "t.txt:2: Bad test! : )\n"},
      {"if (#var) {}\n", start, "t.txt:2: Bad test! : #var\n"},
      {"if (\"zork\") {}\n", start, "t.txt:2: Bad test! : zork\n"},
      {"#test neg() -1\nif (neg()) {}\n", start, "t.txt:3: Bad test! : neg\n"},
      {"if (v) }\n", firstBlock, "t.txt:2: Expected opening brace.\n"},
      {"if (v) {} else\n", firstBlock + "else\n", "t.txt:2: Expected opening brace.\n"},
      {"if (v) {} else else {}\n", firstBlock + "else\n", "t.txt:2: Expected opening brace.\n"},
      {"if (v) {\n} else {\n", firstBlock + "else\n", "t.txt:3: Expected closing brace.\n"},
      {"if\n", kTop + kInclude + kHeader + "(if\n", "t.txt:2: Expected opening parenthesis.\n"},
  };
  // The source lines double as the case's description, so a failed comparison shows which input
  // caused it.
  for (const auto& c : cases) Check(WithDefs(c.lines, c.lines, 1, c.out, c.err));
  Check({"a bad test in an included file names that file",
         {{"d.h", kDefs}, {"i.h", "\nif (zork) {}\n"}, {"t.txt", "#include d.h\n#include i.h\n"}},
         {"t.txt"},
         1,
         kTop + kInclude + "(include i.h)\n",
         kBanner + "i.h:2: Bad test! : zork\n"});
}

TEST_F(AuditRun, TwoHundredNestedBlocksAreAccepted) {
  std::string source, expected = kTop + kInclude + kHeader;
  for (int i = 0; i < 200; ++i) {
    source += "if (v) {\n";
    expected += "(if\n(!= _v 0)\n\n";
  }
  // Each closing brace is followed by another one or by the end of the file, never by an else, so
  // it yields a single parenthesis.
  for (int i = 0; i < 200; ++i) {
    source += "}\n";
    expected += ")\n";
  }
  Check(WithDefs("200 blocks", source, 0, expected, ""));
}

TEST_F(AuditRun, SixtyFourSourceFilesMayBeOpen) {
  // t.txt and f1.h to f63.h make 64 open files; one more include is refused.
  Files files{{"t.txt", "#include f1.h\n:end\n"}};
  // f1.h to f62.h each include the next one, and f63.h, added below, ends the chain: with t.txt
  // that is 1 + 63 = 64 files open at once. The :end label shows that the reader finds its way
  // back to t.txt.
  for (int i = 1; i < 63; ++i)
    files.push_back(
        {"f" + std::to_string(i) + ".h", "#include f" + std::to_string(i + 1) + ".h\n"});
  files.push_back({"f63.h", "#var deep 1\n"});
  Check({"64 open files",
         files,
         {"t.txt"},
         0,
         kTop + "(include f1.h)\n" + kHeader + ";============ label :end\n",
         kBanner});

  // back() is still f63.h here, so it has to be changed before f64.h is appended.
  files.back().second = "#include f64.h\n";
  files.push_back({"f64.h", "#var deeper 1\n"});
  // Check compares the error text whole, but here just its start and the name f64.h are required,
  // so the run is set up by hand. The name deep can't clash with Check's numbered folders.
  fs::path dir = base / "deep";
  fs::create_directories(dir);
  fs::current_path(dir);
  for (const auto& [name, text] : files) std::ofstream(name, std::ios::binary) << text;
  std::ostringstream out, err;
  EXPECT_EQ(::Run({"zanto", "t.txt"}, out, err), 1);
  EXPECT_EQ(out.str(), kTop + "(include f1.h)\n");
  const std::string prefix = kBanner + "f63.h:1: ";
  // The refusal is reported at the include line in f63.h, not in the file that could not be
  // opened. substr stops at the end of a shorter text, so a missing message fails the comparison
  // instead of throwing.
  EXPECT_EQ(err.str().substr(0, prefix.size()), prefix) << err.str();
  EXPECT_NE(err.str().find("f64.h"), std::string::npos) << err.str();
  fs::current_path(home);
}

}  // namespace
