// Conditional statements in whole translations: where comment lines fall
// inside an if statement, an if whose file ends before or after its block,
// said arguments open at the end of a file, the failures inside conditions
// and blocks, and deep nesting. Every expected text is worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "run_fixture.h"

namespace {

using ConditionRun = TranslationRun;

TEST_F(ConditionRun, CommentLinesFallWhereTheReaderPassesThem) {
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

TEST_F(ConditionRun, StatementsAcrossTheEndOfAFile) {
  Check({"an if whose own file ends after its block takes no else; -v shows its end",
         {{"i.h", "#var v 5\nif (v) {\n}\n[tail\n"}, {"t.txt", "#include i.h\nelse\n:b\n"}},
         {"-v", "t.txt"},
         0,
         kTop + "(include i.h)\n(global\t_v\t105)\t\t\t\t;var\n" + kHeader + "(if\n(!= _v 0)\n\n" +
             kCommentMark + "[tail\n)\n;============ label :b\n",
         kBanner});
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
  Check({"a condition that ends in the including file is written when it has been read",
         {{"i.h", "#var v 5\n#var w 6\nif (v &&\n"}, {"t.txt", "#include i.h\nw) {\n:a\n}\n"}},
         {"t.txt"},
         0,
         kTop + "(include i.h)\n(and\n(!= _v 0)\n(!= _w 0)\n)\n\n" + kHeader +
             ";============ label :a\n)\n",
         kBanner});
}

TEST_F(ConditionRun, SaidArgumentsNeverContinueIntoTheIncludingFile) {
  Check({"said arguments open at the end of an included file",
         {{"d.h", kDefs},
          {"s.h", "if (said(look\n"},
          {"t.txt", "#include d.h\n#include s.h\n) {}\n"}},
         {"t.txt"},
         1,
         kTop + kInclude + "(include s.h)\n",
         kBanner + "s.h:1: Unexpected end of input\n"});
}

TEST_F(ConditionRun, FailuresInsideConditionsAndBlocks) {
  const std::string start = kTop + kInclude + kHeader + "(if\n";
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
  for (const auto& c : cases) Check(WithDefs(c.lines, c.lines, 1, c.out, c.err));
  Check({"a bad test in an included file names that file",
         {{"d.h", kDefs}, {"i.h", "\nif (zork) {}\n"}, {"t.txt", "#include d.h\n#include i.h\n"}},
         {"t.txt"},
         1,
         kTop + kInclude + "(include i.h)\n",
         kBanner + "i.h:2: Bad test! : zork\n"});
}

TEST_F(ConditionRun, TwoHundredNestedBlocksAreAccepted) {
  std::string source, expected = kTop + kInclude + kHeader;
  for (int i = 0; i < 200; ++i) {
    source += "if (v) {\n";
    expected += "(if\n(!= _v 0)\n\n";
  }
  for (int i = 0; i < 200; ++i) {
    source += "}\n";
    expected += ")\n";
  }
  Check(WithDefs("200 blocks", source, 0, expected, ""));
}

}  // namespace
