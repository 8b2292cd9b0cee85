// The condition grammar and the nodes that combine tests: a condition is an
// and-list of terms, and every parenthesised group inside it is an or-list.
// Each list keeps the text of its members in source order.
#pragma once

struct Translation;

#include <memory>
#include <string>

#include "conditions/condnode.h"

/// A list of condition terms, each written as soon as it has been read, so
/// that a condition of many terms holds text, not a node for each term.
class CondList : public CondNode {
 protected:
  /// Reads a term (an optional "!" and an element) and appends its text.
  void readTerm(Translation& t);
  /// Reads the next token: true when it is the keyword of the given value,
  /// otherwise it is left for the next read.
  static bool NextIsKeyword(Translation& t, int value);

  std::string members;  ///< each term's text followed by a line end
  int count = 0;        ///< the terms read
};

/// The terms of a condition joined by "&&"; written without a frame when
/// there is only one.
class AndList : public CondList {
 public:
  /// Reads a term, then further terms each preceded by "&&".
  explicit AndList(Translation& t);
  void render(CondText& os) const override;
};

/// A parenthesised group of terms joined by "||"; always written framed.
class OrList : public CondList {
 public:
  /// Reads "(", a term, further terms each preceded by "||", and ")".
  explicit OrList(Translation& t);
  void render(CondText& os) const override;
};

/// Reads "(", an and-list and ")" and returns the tree.
std::unique_ptr<AndList> Condition(Translation& t);

/// Reads an optional "!" and then one element.
std::unique_ptr<CondNode> CondTest(Translation& t);

/// Reads a group (as an or-list) or a test, negated when negate is set.
std::unique_ptr<CondNode> CondElement(Translation& t, int negate);
