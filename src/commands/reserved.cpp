// The reserved QEX variable and flag names, which have no VYR counterpart:
// an assignment to one of them or a test of one gets a not-supported note in
// front of its translation, so that the spot is easy to find and finish by hand.
#include <array>
#include <string_view>

#include "commands/action.h"
#include "output/output.h"
#include "reader/translation.h"

namespace {

constexpr std::array<std::string_view, 20> kReserved = {
    "memory.left",     "unknown.word", "double.click.delay", "error.number",
    "error.parameter", "machine.type", "attenuation",        "input.length",
    "selected.object", "monitor.type", "no.script",          "enable.double.click",
    "sound.on",        "enable.trace", "has.noise.channel",  "enable.obj.select",
    "last.char",       "ego.hidden",   "no.prompt.restart",  "enable.menu",
};

}  // namespace

void CheckVar(Translation& t, const char* name) {
  const std::string_view text(name);
  for (std::string_view reserved : kReserved) {
    if (reserved == text) {
      NotSupported(t, name);
      return;
    }
  }
}

void NotSupported(Translation& t, const char* name) {
  t.out.mark() << "not supported: " << name << "\n";
}
