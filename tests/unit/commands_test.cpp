// Unit tests of the command translator's tables and helpers: the handling that
// the command table gives each of the 182 numbers, the QEX name form, and the
// reserved names that get a not-supported note.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "written_text.h"

namespace {

// ---- The command table ----------------------------------------------------

const std::set<int> kDropped = {4,   9,   10,  11,  29,  127, 135, 136, 137, 138, 139, 140, 141,
                                145, 146, 149, 158, 161, 163, 164, 171, 172, 173, 176, 177, 178};
// Together with kDropped these sets hold 55 numbers (26 + 14 + 4 + 2 + 1 + 8), and no number is in
// two of them. A command that changes its handling in the table has to move here too.
const std::set<int> kSkip1 = {27, 32, 108, 133, 142, 143, 144, 153, 156, 159, 160, 170, 174, 175};
const std::set<int> kSkip2 = {155, 157, 180, 181};
const std::set<int> kSkip3 = {111, 150};
const std::set<int> kSkip4 = {179};
const std::set<int> kMarked = {105, 106, 107, 116, 129, 134, 154, 162};

/// The handling of a number as the lists of untranslated commands give it.
Handler ExpectedUntranslated(int n) {
  if (kDropped.count(n)) return cmd::Dropped;
  if (kSkip1.count(n)) return cmd::Skip1;
  if (kSkip2.count(n)) return cmd::Skip2;
  if (kSkip3.count(n)) return cmd::Skip3;
  if (kSkip4.count(n)) return cmd::Skip4;
  if (kMarked.count(n)) return cmd::Marked;
  // Null stands for a translated command; the table test uses it as the false branch of its if.
  return nullptr;
}

// Has to name the same handlers that ExpectedUntranslated can return. One added only there would
// go unnoticed on a number that should be translated.
bool IsUntranslated(Handler h) {
  return h == cmd::Dropped || h == cmd::Skip1 || h == cmd::Skip2 || h == cmd::Skip3 ||
         h == cmd::Skip4 || h == cmd::Marked;
}

TEST(CommandTable, EveryNumberHasTheHandlingOfItsList) {
  int translated = 0;
  for (int n = 0; n < COMMAND_COUNT; ++n) {
    const CommandRow* row = CommandFor(n);
    // ASSERT rather than EXPECT, since row is dereferenced next.
    ASSERT_NE(row, nullptr) << n;
    ASSERT_NE(row->run, nullptr) << n;
    if (Handler expected = ExpectedUntranslated(n)) {
      EXPECT_EQ(row->run, expected) << "command " << n;
    } else {
      EXPECT_FALSE(IsUntranslated(row->run)) << "command " << n << " should be translated";
      ++translated;
    }
  }
  // 182 numbers less the 55 listed. The total also catches a number added to or taken from both a
  // set and the table.
  EXPECT_EQ(translated, 127);
}

TEST(CommandTable, NumbersOutsideTheTableHaveNoRow) {
  // 182 is the first number past the end. 256 and 262 have the low bytes 0 and 6, so a lookup that
  // cut its argument to 8 bits would find rows for them.
  for (int n : {-1, -32768, 182, 200, 256, 262, 32767}) EXPECT_EQ(CommandFor(n), nullptr) << n;
}

// ---- QEX name form --------------------------------------------------------

TEST(QEX, DigitFirstStaysAnyOtherWordGetsAnUnderscore) {
  // Only the first character decides: "9lives" stays as it is, while "-5" starts with a sign and
  // becomes "_-5". A leading underscore does not count as done, so "_x" gets a second one.
  const std::pair<const char*, const char*> cases[] = {
      {"count", "_count"},     {"12", "12"},         {"0", "0"},    {"-5", "_-5"},
      {"ego.dir", "_ego.dir"}, {"9lives", "9lives"}, {"_x", "__x"}, {"(", "_("},
  };
  for (const auto& [word, form] : cases) EXPECT_EQ(QEX(word), form) << word;
  const std::string longWord(500, 'w');
  EXPECT_EQ(QEX(longWord), "_" + longWord);
}

// ---- Reserved names -------------------------------------------------------

/// Runs f on a fresh translation at file depth 1; returns what it wrote.
template <typename F>
std::string Written(F f) {
  TestTranslation t;
  // Output passes the gate at depth 1 or when verbose. No source file is opened here, so the depth
  // is set by hand; with the gate shut, the tests that expect no text would prove nothing.
  t->input.fileDepth = 1;
  f(*t);
  return t.written();
}

TEST(CheckVar, EachReservedNameGetsTheNote) {
  const char* reserved[] = {
      "memory.left",     "unknown.word", "double.click.delay", "error.number",
      "error.parameter", "machine.type", "attenuation",        "input.length",
      "selected.object", "monitor.type", "no.script",          "enable.double.click",
      "sound.on",        "enable.trace", "has.noise.channel",  "enable.obj.select",
      "last.char",       "ego.hidden",   "no.prompt.restart",  "enable.menu"};
  for (const char* name : reserved)
    EXPECT_EQ(Written([&](Translation& t) { CheckVar(t, name); }),
              std::string(";============ not supported: ") + name + "\n");
}

TEST(CheckVar, OtherNamesGetNothing) {
  // Near misses of memory.left: another case, a longer name and a mere prefix. The match has to be
  // exact.
  for (const char* name : {"Memory.left", "memory.left.x", "memory", "", "ego.dir", "count"})
    EXPECT_EQ(Written([&](Translation& t) { CheckVar(t, name); }), "") << name;
}

TEST(NotSupported, WritesOneMarkedLine) {
  EXPECT_EQ(Written([](Translation& t) { NotSupported(t, "x.y"); }),
            ";============ not supported: x.y\n");
}

}  // namespace
