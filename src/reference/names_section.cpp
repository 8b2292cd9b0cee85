// The names the translator treats apart from others: the reserved QEX names
// that VYR does not have, the two variables whose assignment also sets a VYR
// property, and the flag have.match.
#include <string>
#include <vector>

#include "commands/action.h"
#include "commands/handlers.h"
#include "reference/declaration.h"
#include "reference/examples.h"
#include "reference/markdown.h"
#include "reference/sections.h"

namespace {

/// The commands whose row names the handler, as "3 (`assignn`)".
std::string CommandsWith(Handler run) {
  // Rows are matched by handler and listed by rising number, so the prose follows the command
  // table. The word is what stands before the "(" in the row's usual declaration; a malformed
  // declaration throws.
  std::vector<std::string> list;
  for (int n = 0; n < COMMAND_COUNT; ++n)
    if (CommandFor(n)->run == run)
      list.push_back(std::to_string(n) + " (" +
                     CodeSpan(ReadDeclaration(CommandFor(n)->usual).word) + ")");
  return Listed(list);
}

// Outcome::Translated allows no message from the run, so the marked line the prose speaks of is
// part of the VYR shown, not a warning.
std::string Reserved(Samples& samples) {
  std::vector<std::string> names;
  for (std::string_view name : ReservedNames()) names.push_back(CodeSpan(name));
  return "### Names VYR does not have\n\n"
         "A statement that begins with one of these QEX names, or a test of one, is translated as "
         "for any other name, after a marked line that says the name is not supported: " +
         Listed(names) + ".\n\n" + ShowExample(samples, {"memory.left = 5", Outcome::Translated}) +
         ShowExample(samples, {"if (memory.left > 3) {}", Outcome::Translated});
}

// Both variables must stay in EXAMPLE_DECLARATIONS for these examples. The command list comes from
// the table, but "assignn" in the second example is fixed text.
std::string Properties(Samples& samples) {
  return "### ego.dir and animation.interval\n\n"
         "A plain assignment to either, by `=` or by the command " +
         CommandsWith(cmd::AssignVar) + ", also sets the VYR property it stands for:\n\n" +
         ShowExample(samples, {"ego.dir = 2", Outcome::Translated}) +
         ShowExample(samples, {"assignn(animation.interval, 3)", Outcome::Translated});
}

std::string HaveMatch(Samples& samples) {
  return "### have.match\n\n"
         "The commands " +
         CommandsWith(cmd::FlagTested) +
         " call HaveMatch for the flag `have.match`, written exactly so, and a test of it is "
         "`(HaveMatch)` (see Variables and flags):\n\n" +
         ShowExample(samples, {"set(have.match)\nreset(have.match)", Outcome::Translated});
}

}  // namespace

// C++ leaves open which operand of + is evaluated first. That doesn't change the page, since each
// example rewrites the sample file and runs alone, and the joining sets the order.
std::string NamesSection(Samples& samples) {
  return "## Names translated apart\n\n" + Reserved(samples) + Properties(samples) +
         HaveMatch(samples);
}
