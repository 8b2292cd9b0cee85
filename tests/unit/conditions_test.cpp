// The errors that end the translation in a condition or its block, one row
// each. Every row is a whole run of the program on a room t.txt that includes
// the declarations the condition cases share (tests/golden/_fixtures/
// conditions.h, as defs.h) and then goes wrong: the run writes the room's head
// and what it translated before the error, gives the banner and the message,
// and ends with status 1.
#include <filesystem>
#include <sstream>
#include <string>

#include "driver/zanto.h"
#include "source_fixture.h"

namespace fs = std::filesystem;

namespace {

using ConditionErrorsTest = SourceTest;

const char* const BANNER = "ZANTO -- QEX to VYR source code translator\n";
/// What every row writes before its condition: the room's head and "(if".
const char* const HEAD =
    ";;; t\n\n\n(include defs.h)\n\n\n\n(instance t of Room\n\n(method (doit)\n(if\n";
/// What the rows whose test (v) was complete write after "(if".
const char* const TEST_V = "(!= _v 0)\n\n";

struct Row {
  const char* what;     ///< what the row checks
  const char* source;   ///< t.txt after its first line, "#include defs.h"
  std::string written;  ///< what the run writes after HEAD
  const char* message;  ///< the message after the banner, on standard error
  int status;
};

TEST_F(ConditionErrorsTest, EachErrorEndsTheRunWithItsMessage) {
  fs::copy_file(fs::path(GOLDEN_DIR) / "_fixtures" / "conditions.h", "defs.h");
  const std::string elseText = std::string(TEST_V) + "else\n";
  const Row rows[] = {
      // The input ends inside the condition or before its block.
      {"end after &&", "if (v &&\n", "", "t.txt:2: Unexpected end of input", 1},
      {"end after else: no opening brace", "if (v) {} else\n", elseText,
       "t.txt:2: Expected opening brace.", 1},
      {"end right after if: no opening parenthesis", "if\n", "",
       "t.txt:2: Expected opening parenthesis.", 1},
      {"end after ! (no line feed at the end)", "if (f && !", "",
       "t.txt:2: Unexpected end of input", 1},
      {"end after the condition's opening parenthesis", "if (\n", "",
       "t.txt:2: Unexpected end of input", 1},
      {"end after || inside a group", "if ((v || \n", "", "t.txt:2: Unexpected end of input", 1},
      {"end right after said", "if (said\n", "", "t.txt:2: Unexpected end of input", 1},
      {"end instead of the block", "if (v)\n", TEST_V, "t.txt:2: Expected opening brace.", 1},
      {"end after == in a comparison", "if (v ==\n", "", "t.txt:2: Unexpected end of input", 1},
      {"end inside controller(", "if (controller(\n", "", "t.txt:2: Unexpected end of input", 1},
      {"end after have.key(: no closing parenthesis", "if (have.key(\n", "",
       "t.txt:2: Expected closing parenthesis.", 1},
      {"end among the box operands of posn", "if (posn(ego 1 2\n", "",
       "t.txt:2: Unexpected end of input", 1},
      {"end inside said's argument text", "if (said(look\n", "", "t.txt:2: Unexpected end of input",
       1},
      {"end right after isset(", "if (isset(\n", "", "t.txt:2: Unexpected end of input", 1},
      {"end inside a test's operands", "if (equaln(v\n", "", "t.txt:2: Unexpected end of input", 1},
      {"a variable alone, its condition unclosed", "if (v\n", "",
       "t.txt:2: Expected closing parenthesis.", 1},
      {"an open block at the end, reported at its last line", "if (v) {\n:a\n",
       std::string(TEST_V) + ";============ label :a\n", "t.txt:3: Expected closing brace.", 1},
      {"an open else block at the end", "if (v) {\n} else {\n", elseText,
       "t.txt:3: Expected closing brace.", 1},

      // A condition that is not well formed.
      {"&& inside a group: a group joins only with ||", "if ((v && f)) {}\n", "",
       "t.txt:2: Expected closing parenthesis.", 1},
      {"|| outside a group, at the line of the ||", "if (v\n  || f) {}\n", "",
       "t.txt:3: Expected closing parenthesis.", 1},
      {">= is no comparison: the variable stands alone", "if (v >= 3) {}\n", "",
       "t.txt:2: Expected closing parenthesis.", 1},
      {"if with no opening parenthesis", "if v) {}\n", "", "t.txt:2: Expected opening parenthesis.",
       1},
      {"a test given too many operands", "if (has(key lock)) {}\n", "",
       "t.txt:2: Expected closing parenthesis.", 1},
      {"a test name without its parentheses", "if (has key) {}\n", "",
       "t.txt:2: Expected opening parenthesis.", 1},
      {"an operand to have.key, which takes none", "if (have.key(x)) {}\n", "",
       "t.txt:2: Expected closing parenthesis.", 1},
      {"a sixth operand of posn", "if (posn(ego 1 2 3 4 5)) {}\n", "",
       "t.txt:2: Expected closing parenthesis.", 1},
      {"a statement instead of the block, at its line", "if (v)\n:a\n", TEST_V,
       "t.txt:3: Expected opening brace.", 1},
      {"else if: else takes only a block", "if (v) {} else if (f) {}\n", elseText,
       "t.txt:2: Expected opening brace.", 1},

      // A word or sign where a test must stand.
      {"a command as a test, at its own line", "if (v &&\n new.room(3)) {}\n", "",
       "t.txt:3: Bad test! : new.room", 1},
      {"a number as a test", "if (5) {}\n", "", "t.txt:2: Bad test! : 5", 1},
      {"a doubled !", "if (!!v) {}\n", "", "t.txt:2: Bad test! : !", 1},
      {"an empty condition", "if () {}\n", "", "t.txt:2: Bad test! : )", 1},
      {"a string, named by its text", "if (\"zork\") {}\n", "", "t.txt:2: Bad test! : zork", 1},
      {"a test numbered 19, negated inside a group", "if ((v || !nineteen())) {}\n", "",
       "t.txt:2: Bad test! : nineteen", 1},
      {"a test numbered 0", "if (zero()) {}\n", "", "t.txt:2: Bad test! : zero", 1},
      {"an undeclared word", "if (v && door.open) {}\n", "", "t.txt:2: Bad test! : door.open", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Write("t.txt", std::string("#include defs.h\n") + row.source);
    std::ostringstream out, err;
    EXPECT_EQ(::Run({"zanto", "t.txt"}, out, err, false), row.status);
    EXPECT_EQ(out.str(), HEAD + row.written);
    EXPECT_EQ(err.str(), BANNER + std::string(row.message) + "\n");
  }
}

}  // namespace
