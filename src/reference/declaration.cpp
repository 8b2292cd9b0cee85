// Declarations and their samples. A sample argument says its kind and its
// place, so that the VYR a sample call becomes shows where each argument
// goes: v2 is the variable given second, 30 the number given third, and the
// message number 1 is written as the text of "Message 1.".
#include "reference/declaration.h"

#include <array>
#include <string>

#include "reference/reference.h"

namespace {

// In a sample, K stands for the argument's place and K0 for ten times it.
constexpr std::array<ArgumentKind, 11> kKinds = {{
    {"var", "a variable", "vK"},
    {"num", "a number", "K0"},
    {"flag", "a flag", "fK"},
    {"obj", "an animated object", "oK"},
    {"item", "an inventory item", "iK"},
    {"str", "a string", "sK"},
    {"msg", "a message number; the samples declare message K as \"Message K.\"", "K"},
    {"ctl", "a controller", "cK"},
    {"word", "a word of the player's input", "wK"},
    {"words", "the words of the player's input, taken as written up to the \")\"", "look door"},
    {"arg", "an argument of any kind", "aK"},
}};

const ArgumentKind* FindKind(std::string_view name) {
  for (const ArgumentKind& kind : kKinds)
    if (name == kind.name) return &kind;
  return nullptr;
}

/// Reads the kinds between the parentheses, parted by ", ".
std::vector<std::string> ReadKinds(std::string_view list, std::string_view text) {
  std::vector<std::string> kinds;
  while (!list.empty()) {
    const std::size_t comma = list.find(", ");
    const std::string_view name = list.substr(0, comma);
    if (!FindKind(name))
      throw ReferenceError("the declaration " + std::string(text) + " has an unknown kind \"" +
                           std::string(name) + "\"");
    kinds.emplace_back(name);
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 2);
  }
  return kinds;
}

}  // namespace

std::span<const ArgumentKind> ArgumentKinds() {
  return kKinds;
}

Declaration ReadDeclaration(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == 0 || open == std::string_view::npos || !text.ends_with(")"))
    throw ReferenceError("the declaration " + std::string(text) + " is not word(kinds)");
  Declaration declaration{std::string(text.substr(0, open)),
                          ReadKinds(text.substr(open + 1, text.size() - open - 2), text)};
  if (declaration.kinds.size() > MAX_ARGUMENTS)
    throw ReferenceError("the declaration " + std::string(text) + " has more than " +
                         std::to_string(MAX_ARGUMENTS) + " arguments");
  return declaration;
}

std::string SampleArgument(std::string_view kind, int place) {
  const ArgumentKind* found = FindKind(kind);
  if (!found) throw ReferenceError("no sample of the kind \"" + std::string(kind) + "\"");
  std::string sample;
  for (const char* c = found->sample; *c; ++c) {
    if (*c == 'K')
      sample += std::to_string(place);
    else
      sample += *c;
  }
  return sample;
}

std::string SampleCall(const Declaration& declaration) {
  std::string call = declaration.word + "(";
  for (std::size_t i = 0; i < declaration.kinds.size(); ++i) {
    if (i > 0) call += ", ";
    call += SampleArgument(declaration.kinds[i], static_cast<int>(i) + 1);
  }
  return call + ")";
}

std::string SampleMessage(int n) {
  return "Message " + std::to_string(n) + ".";
}
