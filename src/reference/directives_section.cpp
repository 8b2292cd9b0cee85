// The directives: each directive number with its words from the built-in
// words, what it reads and declares, and what samples of it become.
#include <array>
#include <iterator>

#include "reference/examples.h"
#include "reference/markdown.h"
#include "reference/reference.h"
#include "reference/sections.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

namespace {

/// What the page says of one directive number, with samples of it.
struct DirectiveDoc {
  // The checks after kDocs tie this to the entry's index, so a new entry goes where its number
  // puts it.
  DirectiveNumber number;
  const char* operands;
  const char* meaning;
  // Each sample is translated in a run of its own, so the second can't use a name the first
  // declares. An entry that gives one sample leaves the second null.
  std::array<const char*, 2> samples;  ///< the second may be null
  const char* use = nullptr;           ///< statements that show what the samples declare
};

constexpr DirectiveDoc kDocs[] = {
    {DIR_INCLUDE,
     "FILE",
     "Reads the file before the rest of this one, for its declarations; the name is taken "
     "from the current folder. The file's own translation is left out unless `-v` is given.",
     {"#include lamp.h"}},
    {DIR_DEFINE,
     "NAME VALUE",
     "Defines NAME as VALUE. When VALUE is a variable, a flag, a command or a test, NAME "
     "becomes another name for it in the QEX that follows.",
     {"#define light lampLit", "#define top 3"},
     "if (light) {}"},
    {DIR_VAR, "NAME NUMBER", "Declares a variable, the VYR global NUMBER + 100.", {"#var oil 40"}},
    {DIR_FLAG, "NAME NUMBER", "Declares a flag.", {"#flag doorOpen 12"}},
    {DIR_VIEW,
     "NAME VALUE",
     "Defines a view's name; the QEX that follows knows no such word.",
     {"#view view.gull 20"}},
    {DIR_OBJECT,
     "NAME VALUE",
     "Defines an animated object's name: a number n is the VYR actor actn. The QEX that "
     "follows knows no such word.",
     {"#object gull 1", "#object keeper theKeeper"}},
    {DIR_ACTION,
     "WORD(ARGUMENTS) NUMBER",
     "Declares a command word (see Commands); what stands between the parentheses is passed "
     "over.",
     {"#action jump(num) 200"}},
    {DIR_TEST,
     "WORD(OPERANDS) NUMBER",
     "Declares a test word (see Tests); what stands between the parentheses is passed over.",
     {"#test lit(flag) 7"}},
    {DIR_MESSAGE,
     "NUMBER \"TEXT\"",
     "Declares message NUMBER, which commands name by its number; its text becomes a VYR "
     "string, broken into lines at blanks.",
     {"#message 9 \"The lamp flickers and goes out as the wind rises from the sea.\""}},
    {DIR_TOKENS, "WORD", "The word after it is passed over.", {"#tokens words.tok"}},
};
static_assert(std::size(kDocs) == static_cast<std::size_t>(DIRECTIVE_COUNT),
              "a page entry for each directive number");
// The count alone would accept one number given twice and another left out. With this check too,
// each number from 0 to DIRECTIVE_COUNT - 1 has exactly one entry.
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kDocs); ++i)
        if (kDocs[i].number != static_cast<int>(i)) return false;
      return true;
    }(),
    "each directive's entry stands at the index of its number");

/// The directive's words, "#var" and "%var", as the built-in words give them.
std::string Words(DirectiveNumber number) {
  std::string words;
  for (const BuiltIn& word : builtIn)
    if (word.type == T_DIRECTIVE && word.value == number)
      words += (words.empty() ? "" : " or ") + CodeSpan(word.name);
  // Without a word the heading would show operands alone, so a number that no built-in word
  // carries stops the page.
  if (words.empty()) throw ReferenceError("no word is directive " + std::to_string(number));
  return words;
}

// Uses directives(), which takes off only the frame's output. statements() would also demand the
// room header after it and throw if a successful run lacked it. Any message, even a warning, stops
// the page here.
std::string Sample(Samples& samples, const char* qex) {
  const SampleRun run = samples.directives(qex);
  if (run.status != 0 || !run.messages.empty())
    throw ReferenceError("the directive sample " + std::string(qex) + " is refused or warned: " +
                         (run.messages.empty() ? "" : run.messages.back()));
  return CodeBlock(qex) + "\nbecomes\n\n" + CodeBlock(run.vyr);
}

std::string Entry(Samples& samples, const DirectiveDoc& doc) {
  std::string text =
      "### " + Words(doc.number) + " " + doc.operands + "\n\n" + doc.meaning + "\n\n";
  for (const char* sample : doc.samples)
    if (sample) text += Sample(samples, sample) + "\n";
  // These statements run through ShowExample without the samples above them. "if (light) {}"
  // translates as shown because EXAMPLE_DECLARATIONS has its own "#define light lampLit", so a
  // change to the first sample must be made there as well.
  if (doc.use)
    text += "The examples' declarations hold the first of these:\n\n" +
            ShowExample(samples, {doc.use, Outcome::Translated});
  return text;
}

}  // namespace

// The refused example must end with exactly this message, compared after the file and line are cut
// off. The entries then follow in table order, which is number order, and a ReferenceError from
// one of them leaves no section at all.
std::string DirectivesSection(Samples& samples) {
  std::string text =
      "## Directives\n\n"
      "A directive declares names for the QEX that follows and writes their VYR definitions. "
      "Its operands follow it. The `#` and `%` spellings of a directive are the same "
      "directive. A NUMBER that is no number ends the translation:\n\n" +
      ShowExample(samples, {"#var oil lamp", Outcome::Refused, "Expected a number: lamp"});
  for (const DirectiveDoc& doc : kDocs) text += Entry(samples, doc);
  return text;
}
