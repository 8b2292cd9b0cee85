// The reserved QEX variable and flag names, which have no VYR counterpart:
// an assignment to one of them or a test of one gets a not-supported note in
// front of its translation, so that the spot is easy to find and finish by hand.
#include <array>
#include <cstdint>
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

/// The lengths of the reserved names (all below 32), one bit each: most names
/// are told apart by their length alone.
constexpr uint32_t kReservedLengths = [] {
  uint32_t lengths = 0;
  for (std::string_view reserved : kReserved) lengths |= uint32_t{1} << reserved.size();
  return lengths;
}();

}  // namespace

std::span<const std::string_view> ReservedNames() {
  return kReserved;
}

void CheckVar(Translation& t, std::string_view name) {
  if (name.size() >= 32 || !(kReservedLengths >> name.size() & 1)) return;
  for (std::string_view reserved : kReserved) {
    if (reserved == name) {
      NotSupported(t, name);
      return;
    }
  }
}

void NotSupported(Translation& t, std::string_view name) {
  t.out.mark() << "not supported: " << name << "\n";
}
