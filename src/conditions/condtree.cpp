// The condition grammar and the combining nodes: reads a condition into a tree
// of and-lists, or-lists, negations and tests, and writes the tree in VYR form.
// "&&" joins terms only at the outermost level; "||" only inside a group.
#include "conditions/condtree.h"

#include "conditions/testnodes.h"
#include "reader/expect.h"
#include "reader/token.h"
#include "reader/translation.h"
#include "symbols/symbol.h"

namespace {

constexpr int kAndKeyword = 2;  ///< the value of the keyword "&&"
constexpr int kOrKeyword = 3;   ///< the value of the keyword "||"

}  // namespace

void CondList::readTerm(Translation& t) {
  std::unique_ptr<CondNode> term = CondTest(t);
  CondText text(members);
  term->render(text);
  members += '\n';
  ++count;
}

bool CondList::NextIsKeyword(Translation& t, int value) {
  if (!NewToken(t)) return false;
  const Symbol* symbol = Lookup(t, t.token);
  if (symbol && symbol->type == T_KEYWORD && symbol->value == value) return true;
  UnGetTok(t);
  return false;
}

AndList::AndList(Translation& t) {
  do readTerm(t);
  while (NextIsKeyword(t, kAndKeyword));
}

void AndList::render(CondText& os) const {
  if (count == 1) {
    os << members;
    return;
  }
  os << "(and\n" << members << ")\n";
}

OrList::OrList(Translation& t) {
  Nesting level(t);
  OpenP(t);
  do readTerm(t);
  while (NextIsKeyword(t, kOrKeyword));
  CloseP(t);
}

void OrList::render(CondText& os) const {
  os << "(or\n" << members << ")";
}

std::unique_ptr<AndList> Condition(Translation& t) {
  OpenP(t);
  auto tree = std::make_unique<AndList>(t);
  CloseP(t);
  return tree;
}

std::unique_ptr<CondNode> CondTest(Translation& t) {
  // A test must follow here, so the end of the input is an error.
  GetToken(t);
  if (t.tokType == '!') return CondElement(t, 1);
  UnGetTok(t);
  return CondElement(t, 0);
}

std::unique_ptr<CondNode> CondElement(Translation& t, int negate) {
  GetToken(t);
  UnGetTok(t);
  if (t.tokType != '(') return Test(t, negate);
  auto group = std::make_unique<OrList>(t);
  if (negate) return std::make_unique<NotTest>(std::move(group));
  return group;
}
