// The statements: what begins each kind, what ends one, the assignment
// operators of the built-in words, if and else, labels and goto, and the words
// that begin no statement, each with examples run through the translator.
#include <sstream>

#include "reference/examples.h"
#include "reference/markdown.h"
#include "reference/sections.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

namespace {

// Builds the Statements section as one Markdown string, joining fixed prose with examples whose
// VYR comes from the translator. StatementsSection is the entry: it puts the grammar first and
// then the text of four helpers, which share the Samples object and nothing else. Each ShowExample
// call names the outcome expected and, unless that is Translated, the message that goes with it.
// The grammar below is written by hand, so a change to what Parse accepts must be made here as
// well.
constexpr const char* GRAMMAR =
    "statement  -> command \"(\" arguments \")\"\n"
    "            | variable operator value\n"
    "            | variable \"++\" | variable \"--\" | \"++\" variable | \"--\" variable\n"
    "            | \"if\" condition block [ \"else\" block ]\n"
    "            | \"goto\" word | label\n"
    "            | directive\n"
    "block      -> \"{\" { statement } \"}\"\n";

// In the second example the assignment ends at `steps`, so Parse meets `+` as the start of a new
// statement and Unknown warns about it.
std::string Ending(Samples& samples) {
  std::ostringstream text;
  text << "### What ends a statement\n\n"
          "Nothing marks the end of a statement: each has a fixed shape and ends with its last "
          "part (a command with its `)`, an assignment with its value, an `if` with the `}` of "
          "its last block), and the next word begins the next statement.\n\n"
       << ShowExample(samples, {"candles = 5 steps = 6\nprint(1);", Outcome::Translated})
       << "An assignment takes one value, not an expression: what follows the value begins "
          "the next statement.\n\n"
       << ShowExample(samples, {"candles = steps + 1;", Outcome::Warned, "Unknown token: +"});
  return text.str();
}

/// A row of the assignments table: the statement's example and its VYR.
std::string AssignmentRow(Samples& samples, const std::string& what, const std::string& qex) {
  // Both cells come from the same qex string, so the example and its VYR cannot drift apart.
  return "| " + what + " | " + CodeCell(qex) + " | " + CodeCell(Translated(samples, qex)) + " |\n";
}

std::string Assignments(Samples& samples) {
  std::string text =
      "### Assignments\n\n"
      "A statement that begins with a declared variable is an assignment: the variable, an "
      "operator and one value, or the variable with `++` or `--` after it. `++` and `--` may "
      "also stand before the variable.\n\n"
      "| Operator | Example | VYR |\n|---|---|---|\n";
  // Rows follow the order of the builtIn table.
  for (const BuiltIn& word : builtIn) {
    const std::string name = word.name;
    if (word.type == T_ACTION)
      text += AssignmentRow(samples, CodeSpan(name), "candles " + name + " steps");
    // One word gives two rows, as `++` gives `candles++` and `++candles`: the first reaches Infix
    // through VariableStatement, the second reaches Prefix from Dispatch.
    if (word.type == T_INCDEC) {
      text += AssignmentRow(samples, CodeSpan(name) + " after", "candles" + name);
      text += AssignmentRow(samples, CodeSpan(name) + " before", name + "candles");
    }
  }
  // The leading line break leaves an empty line after the last row, which ends the Markdown table.
  return text + "\nA variable followed by any other word is left for the hand:\n\n" +
         ShowExample(samples,
                     {"candles lampLit", Outcome::Warned, "Not an assignment: candles lampLit"});
}

// The refusals come from BracedBlock, which wants a brace at once: `print` stands in its place in
// the second example and the `if` after `else` in the third. The last example nests that `if` in
// braces and passes.
std::string IfElse(Samples& samples) {
  std::ostringstream text;
  text << "### if and else\n\n"
          "Each block stands in braces, also a block of one statement; `else` may stand on a "
          "later line than the `}` before it, and is followed by a block in braces too:\n\n"
       << ShowExample(samples, {"if (lampLit) {\n  print(1);\n}\nelse {\n  candles -= 1;\n}",
                                Outcome::Translated})
       << ShowExample(samples,
                      {"if (lampLit) print(1);", Outcome::Refused, "Expected opening brace."})
       << ShowExample(samples,
                      {"if (lampLit) {\n  print(1);\n} else if (candles) {\n  print(2);\n}",
                       Outcome::Refused, "Expected opening brace."})
       << ShowExample(samples,
                      {"if (lampLit) {\n  print(1);\n} else {\n  if (candles) {\n    print(2);\n  "
                       "}\n}",
                       Outcome::Translated});
  return text.str();
}

// The assignment before `lamp` brings out the room header, which Unknown does not write and
// Samples::statements requires. In the last example Parse stops at the `}`, so `steps = 2` is
// never read.
std::string LabelsAndOthers(Samples& samples) {
  std::ostringstream text;
  text << "### Labels and goto\n\n"
          "VYR has neither: a label (a word that begins with `:`) and `goto` become marked "
          "lines.\n\n"
       << ShowExample(samples, {":top\ncandles -= 1;\ngoto :top", Outcome::Translated})
       << "### Words that begin no statement\n\n"
          "A word that begins no statement (a flag, a test word, a number, a string, a word no "
          "directive declares) is copied into the translation as it stands, with a warning; "
          "`else`, `&&` and `||` are dropped:\n\n"
       << ShowExample(samples, {"candles = 1\nlamp", Outcome::Warned, "Unknown token: lamp"})
       << ShowExample(samples, {"else candles = 1 || steps = 2", Outcome::Translated})
       << "A `}` that closes no block ends the translation of the file:\n\n"
       << ShowExample(samples,
                      {"candles = 1\n}\nsteps = 2", Outcome::Warned,
                       "Unmatched closing brace: the rest of the file is not translated."});
  return text.str();
}

}  // namespace

std::string StatementsSection(Samples& samples) {
  // The order in which operands of + are evaluated is not fixed, so no helper may count on another
  // having run first; only the order of the joined text is certain.
  return "## Statements\n\n" + CodeBlock(GRAMMAR) +
         "\nThe first word of a statement says what it is: a command word (see Commands), a "
         "declared variable, `++` or `--`, `if`, `goto`, a label, or a directive (see "
         "Directives).\n\n" +
         Ending(samples) + Assignments(samples) + IfElse(samples) + LabelsAndOthers(samples);
}
