// The commands: every number of the command table with its usual
// declaration, its handling, a sample call and the VYR the call becomes.
// Which numbers are translated, marked, skipped or dropped is read from the
// handler each row names; the VYR is what the translator writes for the call.
// A usual declaration whose arguments differ from those the handler reads is
// refused as the call runs, so that the table cannot show a wrong one.
#include <algorithm>
#include <string>
#include <vector>

#include "commands/handlers.h"
#include "output/output.h"
#include "reference/declaration.h"
#include "reference/examples.h"
#include "reference/markdown.h"
#include "reference/reference.h"
#include "reference/sections.h"

namespace {

/// What the translator does with a command number.
enum class Handling { Translated, TranslatedMarked, Marked, Skipped, Dropped };

const char* Name(Handling handling) {
  switch (handling) {
    case Handling::Translated:
      return "translated";
    case Handling::TranslatedMarked:
      return "translated, marked";
    case Handling::Marked:
      return "marked";
    case Handling::Skipped:
      return "skipped";
    default:
      return "dropped";
  }
}

/// The handling that a row's handler gives its number; a translation that
/// its handler writes as a marked line is told by the VYR it wrote.
Handling HandlingOf(Handler run, const std::string& vyr) {
  if (run == cmd::Dropped) return Handling::Dropped;
  if (run == cmd::Marked) return Handling::Marked;
  if (run == cmd::Skip1 || run == cmd::Skip2 || run == cmd::Skip3 || run == cmd::Skip4)
    return Handling::Skipped;
  return vyr.starts_with(youDoIt) ? Handling::TranslatedMarked : Handling::Translated;
}

/// Each message argument of a translated command is written as its text.
void CheckMessages(int n, const Declaration& declaration, const std::string& vyr) {
  for (std::size_t i = 0; i < declaration.kinds.size(); ++i) {
    const int place = static_cast<int>(i) + 1;
    if (declaration.kinds[i] == "msg" && vyr.find(SampleMessage(place)) == std::string::npos)
      throw ReferenceError("command " + std::to_string(n) + " " + SampleCall(declaration) +
                           " does not write the text of message " + std::to_string(place) +
                           ", its argument " + std::to_string(place) + ":\n" + vyr);
  }
}

/// The samples of the kind as the examples write them.
std::string KindSamples(const ArgumentKind& kind) {
  const std::string first = SampleArgument(kind.name, 1), second = SampleArgument(kind.name, 2);
  if (first == second) return CodeSpan(first);
  return CodeSpan(first) + ", " + CodeSpan(second) + " ...";
}

std::string KindsLegend() {
  std::string legend;
  for (const ArgumentKind& kind : ArgumentKinds())
    legend += "- " + CodeSpan(kind.name) + ": " + kind.meaning + " (" + KindSamples(kind) + ")\n";
  return legend;
}

/// The first dropped command called with an argument.
std::string DroppedWithArguments(Samples& samples) {
  int n = 0;
  while (n < COMMAND_COUNT && CommandFor(n)->run != cmd::Dropped) ++n;
  if (n == COMMAND_COUNT) return "";
  const std::string call =
      ReadDeclaration(CommandFor(n)->usual).word + "(" + SampleArgument("var", 1) + ")";
  return ShowExample(samples, {call.c_str(), Outcome::Refused, "Expected closing parenthesis."});
}

std::string Intro(Samples& samples) {
  return "## Commands\n\n"
         "A command statement is a word that a definition file declares with `#action` and a "
         "number from 0 to " +
         std::to_string(COMMAND_COUNT - 1) +
         ", followed by its arguments in parentheses. ZANTO knows a command by its number "
         "alone: the table gives the word that definition files usually declare for each "
         "number, with the arguments ZANTO reads for it, and the VYR that a call of it "
         "becomes. A command declared with any other number reads no argument and leaves an "
         "empty line:\n\n" +
         ShowExample(samples, {"#action jump() 200\njump()", Outcome::Translated}) +
         "A message number that no `#message` declares is written as msgN, with a warning:\n\n" +
         ShowExample(samples, {"print(12)", Outcome::Warned, "Unknown message: 12"});
}

std::string HandlingLegend(Samples& samples) {
  return "What ZANTO does with each number:\n\n"
         "- translated: the VYR shown is written in its place.\n"
         "- translated, marked: the VYR shown is written whole, but in a marked line, for the "
         "hand.\n"
         "- marked: VYR has no counterpart; the arguments are read up to the `)`, however many, "
         "and written into a marked line with the command's word, for the hand.\n"
         "- skipped: the arguments are read and dropped; an empty line is written.\n"
         "- dropped: no argument is read and an empty line is written, so a call with "
         "arguments is refused:\n\n" +
         DroppedWithArguments(samples) +
         "The arguments of a declaration are named for their kind, and each sample argument of "
         "the examples tells its kind and its place (the first, the second ... argument):\n\n" +
         KindsLegend() + "\n";
}

std::string Counts(const std::vector<Handling>& handlings) {
  const auto count = [&](Handling handling) {
    return static_cast<std::size_t>(std::count(handlings.begin(), handlings.end(), handling));
  };
  const std::size_t translated = count(Handling::Translated) + count(Handling::TranslatedMarked);
  return "Of the " + std::to_string(handlings.size()) + " numbers, " + std::to_string(translated) +
         " are translated (" + std::to_string(count(Handling::TranslatedMarked)) +
         " of them into a marked line), " + std::to_string(count(Handling::Marked)) + " marked, " +
         std::to_string(count(Handling::Skipped)) + " skipped and " +
         std::to_string(count(Handling::Dropped)) + " dropped.\n\n";
}

std::string Row(int n, Handling handling, const std::string& vyr) {
  const char* usual = CommandFor(n)->usual;
  return "| " + std::to_string(n) + " | " + CodeSpan(usual) + " | " + Name(handling) + " | " +
         CodeCell(SampleCall(ReadDeclaration(usual))) + " | " + CodeCell(vyr) + " |\n";
}

}  // namespace

std::string CommandVyr(Samples& samples, int n, const char* usual) {
  const Declaration declaration = ReadDeclaration(usual);
  const std::string qex =
      "#action " + std::string(usual) + " " + std::to_string(n) + "\n" + SampleCall(declaration);
  std::string vyr;
  try {
    vyr = Translated(samples, qex);
  } catch (const ReferenceError& error) {
    throw ReferenceError("command " + std::to_string(n) + " does not read the arguments of " +
                         usual + ": " + error.what());
  }
  const Handling handling = HandlingOf(CommandFor(n)->run, vyr);
  if (handling == Handling::Translated || handling == Handling::TranslatedMarked)
    CheckMessages(n, declaration, vyr);
  return vyr;
}

std::string CommandsSection(Samples& samples) {
  std::vector<Handling> handlings;
  std::string rows;
  for (int n = 0; n < COMMAND_COUNT; ++n) {
    const std::string vyr = CommandVyr(samples, n, CommandFor(n)->usual);
    handlings.push_back(HandlingOf(CommandFor(n)->run, vyr));
    rows += Row(n, handlings.back(), vyr);
  }
  return Intro(samples) + HandlingLegend(samples) + Counts(handlings) +
         "| No. | Usual declaration | Handling | Example | VYR |\n|---|---|---|---|---|\n" + rows +
         "\n";
}
