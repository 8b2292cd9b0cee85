// The reference page: its heading, the declarations its examples use, and
// the sections in order.
#include "reference/reference.h"

#include "reference/markdown.h"
#include "reference/samples.h"
#include "reference/sections.h"

namespace {

constexpr const char* HEADING =
    "<!-- Made by the program qex_reference from zanto's own tables: do not edit it by hand.\n"
    "     Make it again with `cmake --build build --target reference`; the test\n"
    "     QexReference.PageIsUpToDate fails while it differs from what the program makes. -->\n"
    "# The QEX that ZANTO accepts\n\n"
    "This page is for the porter who reads a translation beside its QEX source. It gives "
    "the words and statements ZANTO reads, the grammar of conditions, every test, directive "
    "and command number, and the VYR that each becomes. It is made from the translator's own "
    "tables, and every example on it is translated as the page is made: what stands after an "
    "example is what `zanto` writes for it (after the room header, which is left out here), "
    "and a message is shown without the file and line that begin it.\n\n"
    "- [Words and punctuation](#words-and-punctuation)\n"
    "- [Statements](#statements)\n"
    "- [Conditions](#conditions)\n"
    "- [Directives](#directives)\n"
    "- [Commands](#commands)\n"
    "- [Names translated apart](#names-translated-apart)\n\n"
    "The examples include a definition file that declares every command and test with the "
    "usual declaration the tables below give it, a variable `v1` to `v7`, a flag `f1` to `f7` "
    "and a message 1 to 7 for the sample arguments, and these names:\n\n";

}  // namespace

std::string QexReference() {
  Samples samples;
  return HEADING + CodeBlock(EXAMPLE_DECLARATIONS) + "\n" + WordsSection(samples) +
         StatementsSection(samples) + ConditionsSection(samples) + TestsSection(samples) +
         DirectivesSection(samples) + CommandsSection(samples) + NamesSection(samples);
}
