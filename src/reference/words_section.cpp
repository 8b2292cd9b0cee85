// Words and punctuation: how the token reader parts QEX text into words, read
// from its table of character classes.
#include <string>
#include <vector>

#include "reader/ctype.h"
#include "reference/examples.h"
#include "reference/markdown.h"
#include "reference/sections.h"

namespace {

/// The characters that have any of the class bits, as the page names them.
std::vector<std::string> CharactersOf(uint8_t bits) {
  std::vector<std::string> names;
  for (int c = 1; c < 127; ++c) {
    if (!(CharClass(static_cast<char>(c)) & bits)) continue;
    if (c == '\t')
      names.push_back("a tab");
    else if (c == ' ')
      names.push_back("a blank");
    else if (c > ' ')
      names.push_back(CodeSpan(std::string(1, static_cast<char>(c))));
  }
  return names;
}

/// The characters that are passed over alone, with no other class.
std::vector<std::string> DroppedCharacters() {
  std::vector<std::string> names;
  for (int c = ' ' + 1; c < 127; ++c)
    if ((CharClass(static_cast<char>(c)) & ~CT_WORD_END) == CT_SKIP)
      names.push_back(CodeSpan(std::string(1, static_cast<char>(c))));
  return names;
}

/// A blank before a negative number, and what a comment becomes.
std::string Examples(Samples& samples) {
  return ShowExample(samples, {"candles=-5", Outcome::Warned, "Not an assignment: candles =-"}) +
         ShowExample(samples, {"candles = -5", Outcome::Translated}) +
         ShowExample(samples, {"candles = 5 [ the lamp is lit", Outcome::Translated});
}

}  // namespace

std::string WordsSection(Samples& samples) {
  return "## Words and punctuation\n\n"
         "QEX source is free-form: a statement may run over several lines, and several "
         "statements may share one. These part words and are otherwise passed over: " +
         Listed(CharactersOf(CT_BLANK)) +
         ". So commas between arguments and semicolons after statements may be written or left "
         "out alike.\n\n"
         "- These stand alone, each a word of its own: " +
         Listed(CharactersOf(CT_SINGLE)) +
         " (a full stop only where a word begins: inside a word, as in `ego.dir`, it is part of "
         "it), and `!` where a word begins, unless `=` follows it.\n"
         "- A run of the operator characters " +
         Listed(CharactersOf(CT_OPER)) +
         " is one word, whatever follows: `+=`, `!=`, but also `=-` and `==-`. A blank must "
         "part an operator from a `-` that begins a number after it.\n"
         "- A number is a run of digits, with a `-` directly before it for a negative one; "
         "numbers wrap at 16 bits. A word runs up to the next of the characters above; letters, "
         "digits, `_`, `.`, `:`, `&`, `|` and the rest are word characters. " +
         Listed(DroppedCharacters()) +
         " is dropped wherever it stands.\n"
         "- `[` begins a comment that runs to the end of the line; it is copied into the VYR as "
         "a comment line.\n"
         "- A string in double quotes is the text of a `#message`.\n"
         "- In the VYR a name takes a leading underscore, unless it begins with a digit; so "
         "does a negative number.\n\n" +
         Examples(samples);
}
