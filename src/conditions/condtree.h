// The condition grammar and the nodes that combine tests: a condition is an
// and-list of terms, and every parenthesised group inside it is an or-list.
// Each list keeps its members in source order and owns them.
#pragma once

struct Translation;

#include <memory>
#include <ostream>

#include "support/list.h"

/// A list of condition nodes that owns its members.
class CondList : public Object {
 public:
  CondList();
  ~CondList() override;

 protected:
  /// Reads a term (an optional "!" and an element) and appends its node.
  void readTerm(Translation& t);
  /// Reads the next token: true when it is the keyword of the given value,
  /// otherwise it is left for the next read.
  static bool NextIsKeyword(Translation& t, int value);
  /// Writes each member on a line of its own.
  void showMembers(std::ostream& os) const;

  std::unique_ptr<List> list;
};

/// The terms of a condition joined by "&&"; written without a frame when
/// there is only one.
class AndList : public CondList {
 public:
  /// Reads a term, then further terms each preceded by "&&".
  explicit AndList(Translation& t);
  void show(std::ostream& os) const override;
};

/// A parenthesised group of terms joined by "||"; always written framed.
class OrList : public CondList {
 public:
  /// Reads "(", a term, further terms each preceded by "||", and ")".
  explicit OrList(Translation& t);
  void show(std::ostream& os) const override;
};

/// Reads "(", an and-list and ")" and returns the tree.
std::unique_ptr<AndList> Condition(Translation& t);

/// Reads an optional "!" and then one element.
std::unique_ptr<Object> CondTest(Translation& t);

/// Reads a group (as an or-list) or a test, negated when negate is set.
std::unique_ptr<Object> CondElement(Translation& t, int negate);

/// Writes one member of a list: its text, then a line end.
int WriteSelf(std::ostream& os, const Object* node);
