// The usual declarations of commands and tests as the tables give them
// ("position(obj, num, num)"), read into a word and the kinds of its
// arguments, and the sample call the reference page runs for each: every
// argument named for its kind and its place.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// A kind of argument, with its meaning for the page's legend.
struct ArgumentKind {
  const char* name;     ///< as a declaration writes it: "var"
  const char* meaning;  ///< "a variable"
  const char* sample;   ///< how a sample of the kind at place K is written
};

/// Every kind a declaration may use.
std::span<const ArgumentKind> ArgumentKinds();

/// The most arguments a declaration may have: the samples declare that many
/// variables, flags and messages.
constexpr int MAX_ARGUMENTS = 7;

/// A declaration read: the word and the kinds of its arguments in order.
struct Declaration {
  std::string word;
  std::vector<std::string> kinds;
};

/// Reads "word(kind, kind)"; a text of any other shape, an unknown kind or
/// more than MAX_ARGUMENTS arguments is a ReferenceError.
Declaration ReadDeclaration(std::string_view text);

/// The sample argument of the kind at the place (1 for the first argument):
/// "v2" for a variable given second, "30" for a number given third.
std::string SampleArgument(std::string_view kind, int place);

/// The word called with a sample argument of each kind: "position(o1, 20, 30)".
std::string SampleCall(const Declaration& declaration);

/// The text of the sample message numbered n: "Message 2.".
std::string SampleMessage(int n);
