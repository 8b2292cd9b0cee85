// The conditions: their grammar, with examples of what the reader accepts and
// refuses, the variables and flags that stand in them as tests, and every
// test word by number with the VYR it becomes, plain and negated.
#include <sstream>

#include "conditions/testnodes.h"
#include "reader/expect.h"
#include "reference/declaration.h"
#include "reference/examples.h"
#include "reference/markdown.h"
#include "reference/reference.h"
#include "reference/sections.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

namespace {

// Printed as text only; the reader does not take its rules from here, so a change to the condition
// syntax has to be made in this string too. The two joining words sit at different levels: "&&"
// only between the terms of the outer condition, "||" only inside a group with its own
// parentheses.
constexpr const char* GRAMMAR =
    "condition  -> \"(\" term { \"&&\" term } \")\"\n"
    "group      -> \"(\" term { \"||\" term } \")\"\n"
    "term       -> [ \"!\" ] group | [ \"!\" ] test\n"
    "test       -> variable [ comparison value ] | flag | test-word \"(\" operands \")\"\n";

/// The comparison words of the built-in words.
std::vector<std::string> Comparisons() {
  std::vector<std::string> words;
  // Words come out in the order of the builtIn table, and both the sentence in Negation and the
  // rows in VariablesAndFlags follow it.
  for (const BuiltIn& word : builtIn)
    if (word.type == T_COMPARE) words.push_back(word.name);
  return words;
}

std::vector<std::string> CodeSpans(const std::vector<std::string>& words) {
  std::vector<std::string> spans;
  for (const std::string& word : words) spans.push_back(CodeSpan(word));
  return spans;
}

/// The condition of an "if" with an empty block, as the translation writes it.
std::string IfCondition(const std::string& vyr) {
  // The line feeds belong to the two frames, so what lies between them is the condition alone.
  const std::string open = "(if\n", close = "\n)\n";
  // The size test catches frames that overlap: "(if\n)\n" has 6 characters and passes both other
  // tests by sharing one line feed, but the frames need 4 + 3 = 7. Without it the length given to
  // substr below would wrap around to a huge number.
  if (!vyr.starts_with(open) || !vyr.ends_with(close) || vyr.size() < open.size() + close.size())
    throw ReferenceError("an if with an empty block is not written as (if CONDITION ):\n" + vyr);
  std::string condition = vyr.substr(open.size(), vyr.size() - open.size() - close.size());
  while (condition.ends_with("\n")) condition.pop_back();
  return condition;
}

// The declarations are put directly before the "if", so they must be empty or end with a line
// feed.
std::string ConditionOf(Samples& samples, const std::string& declarations,
                        const std::string& test) {
  return IfCondition(Translated(samples, declarations + "if (" + test + ") {}"));
}

// The last two examples carry out the rewriting that the text gives, with a = candles > 0, b =
// lampLit and c = steps > 9. Keep the pair in step when changing either one.
std::string Mixing(Samples& samples) {
  std::ostringstream text;
  text << "`&&` joins the terms of the condition itself, and nothing else; `||` joins the terms "
          "of a group, and nothing else. A condition that mixes the two needs a group of its "
          "own, in parentheses, for each run of terms joined by `||`:\n\n"
       << ShowExample(samples, {"if (candles > 0 || isset(lampLit)) {}", Outcome::Refused,
                                "Expected closing parenthesis."})
       << ShowExample(samples, {"if ((candles > 0 || isset(lampLit))) {}", Outcome::Translated})
       << "A group holds no `&&`: a condition such as (a && b) || c is written as "
          "(a || c) && (b || c), each of its terms a group.\n\n"
       << ShowExample(samples, {"if ((candles > 0 && lampLit) || steps > 9) {}", Outcome::Refused,
                                "Expected closing parenthesis."})
       << ShowExample(samples, {"if ((candles > 0 || steps > 9) && (lampLit || steps > 9)) {}",
                                Outcome::Translated});
  return text.str();
}

// In the refused example the reader takes "&&candles" as one word, which is neither "&&" nor the
// closing parenthesis that may follow a test.
std::string Spacing(Samples& samples) {
  std::ostringstream text;
  text << "`&&` and `||` are words, and `&` and `|` are word characters, so that `&&` or "
          "`||` written against a word becomes part of it: write them with a blank on each "
          "side.\n\n"
       << ShowExample(samples, {"if (isset(lampLit)&&candles) {}", Outcome::Refused,
                                "Expected closing parenthesis."})
       << ShowExample(samples, {"if (isset(lampLit) && candles) {}", Outcome::Translated});
  return text.str();
}

// The "!" covers the whole comparison, not just the variable: with steps at 3, steps < 3 is false,
// so !steps < 3 holds, just as steps >= 3 would.
std::string Negation(Samples& samples) {
  std::ostringstream text;
  text << "`!` stands before a term and negates all of it, a comparison or a group. The "
          "comparison words are "
       << Listed(CodeSpans(Comparisons()))
       << "; there are no others, so a comparison such as `>=` is written as the negation of "
          "its opposite:\n\n"
       << ShowExample(samples,
                      {"if (steps >= 3) {}", Outcome::Refused, "Expected closing parenthesis."})
       << ShowExample(samples, {"if (!steps < 3) {}", Outcome::Translated})
       << ShowExample(samples, {"if (!(candles || lampLit)) {}", Outcome::Translated});
  return text.str();
}

// The examples rest on two conditions: lamp must stay undeclared in the samples, and 19 must stay
// above TEST_COUNT, or the refusals they show no longer happen.
std::string BadTest(Samples& samples) {
  std::ostringstream text;
  text << "A test is a declared variable, a declared flag, or a test word declared with "
          "`#test` and a number from 1 to "
       << TEST_COUNT
       << ". Any other word where a test belongs ends the translation with `Bad test! : "
          "WORD`:\n\n"
       << ShowExample(samples, {"if (lamp) {}", Outcome::Refused, "Bad test! : lamp"})
       << ShowExample(samples, {"#test lit(flag) 19\nif (lit(lampLit)) {}", Outcome::Refused,
                                "Bad test! : lit"})
       << "Groups nest inside groups; blocks and groups together nest at most " << MAX_NESTING
       << " levels deep.\n\n";
  return text.str();
}

/// A row of the table of variables and flags: the form, its example, the
/// VYR plain and after "!".
std::string VarFlagRow(Samples& samples, const std::string& form, const std::string& example) {
  // No declarations are passed, so the example may use only names that the samples already know.
  // Each row takes two translations, one plain and one with "!" in front.
  return "| " + form + " | " + CodeCell(example) + " | " +
         CodeCell(ConditionOf(samples, "", example)) + " | " +
         CodeCell(ConditionOf(samples, "", "!" + example)) + " |\n";
}

std::string VariablesAndFlags(Samples& samples) {
  std::string text =
      "### Variables and flags\n\n"
      "A variable alone tests that it is not 0; a variable followed by a comparison word "
      "compares it with the word after that; a flag alone tests that it is set.\n\n"
      "| Test | Example | VYR | VYR after `!` |\n|---|---|---|---|\n";
  text += VarFlagRow(samples, "a variable", SampleArgument("var", 1));
  // The value is sample argument 2 because it stands second in the test, after the variable.
  for (const std::string& word : Comparisons())
    text += VarFlagRow(samples, "a variable and " + CodeSpan(word),
                       SampleArgument("var", 1) + " " + word + " " + SampleArgument("num", 2));
  text += VarFlagRow(samples, "a flag", SampleArgument("flag", 1));
  text += VarFlagRow(samples, "the flag `have.match`", "have.match");
  return text + "\n";
}

}  // namespace

// Builds a small source of two lines, the #test declaration and an "if" that calls the test, and
// returns the condition it becomes.
std::string TestVyr(Samples& samples, int n, const char* usual, bool negated) {
  const std::string declaration = "#test " + std::string(usual) + " " + std::to_string(n) + "\n";
  const std::string call = SampleCall(ReadDeclaration(usual));
  // Only the translation is inside the try: its errors gain the test's number and declaration,
  // while an error from reading the declaration above passes on unchanged.
  try {
    return ConditionOf(samples, declaration, (negated ? "!" : "") + call);
  } catch (const ReferenceError& error) {
    throw ReferenceError("test " + std::to_string(n) + " does not read the operands of " + usual +
                         ": " + error.what());
  }
}

std::string ConditionsSection(Samples& samples) {
  // The operands of + may be evaluated in any order, so no part may rely on another having run
  // before it; the text still comes out in the order written.
  return "## Conditions\n\nAfter `if` comes a condition in parentheses:\n\n" + CodeBlock(GRAMMAR) +
         "\n" + Mixing(samples) + Spacing(samples) + Negation(samples) + BadTest(samples) +
         VariablesAndFlags(samples);
}

std::string TestsSection(Samples& samples) {
  std::string text =
      "### Tests\n\n"
      "A test word is declared with `#test` and its number; its operands stand in "
      "parentheses after it. The table gives the word that definition files usually declare "
      "for each number, with its operands.\n\n"
      "| No. | Usual declaration | Example | VYR | VYR after `!` |\n|---|---|---|---|---|\n";
  // Test numbers start at 1 and include TEST_COUNT itself, unlike command numbers, which run from
  // 0 to COMMAND_COUNT - 1.
  for (int n = 1; n <= TEST_COUNT; ++n) {
    const char* usual = UsualTest(n);
    // Each test is translated twice, plain and negated. A ReferenceError from either leaves the
    // function, so no partial table is returned.
    text += "| " + std::to_string(n) + " | " + CodeSpan(usual) + " | " +
            CodeCell(SampleCall(ReadDeclaration(usual))) + " | " +
            CodeCell(TestVyr(samples, n, usual, false)) + " | " +
            CodeCell(TestVyr(samples, n, usual, true)) + " |\n";
  }
  return text + "\n";
}
