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
constexpr int kListRoom = 10;   ///< the room a new list is made with

}  // namespace

CondList::CondList() : list(std::make_unique<List>(kListRoom)) {}

CondList::~CondList() {
  list->eachDelete();
}

void CondList::readTerm(Translation& t) {
  std::unique_ptr<Object> term = CondTest(t);
  list->append(term.get());
  term.release();  // the list holds it now; the destructor deletes it
}

bool CondList::NextIsKeyword(Translation& t, int value) {
  if (!NewToken(t)) return false;
  const Symbol* symbol = Lookup(t, t.token);
  if (symbol && symbol->type == T_KEYWORD && symbol->value == value) return true;
  UnGetTok(t);
  return false;
}

void CondList::showMembers(std::ostream& os) const {
  for (int i = 0; i < list->size(); ++i) WriteSelf(os, list->at(i));
}

AndList::AndList(Translation& t) {
  do readTerm(t);
  while (NextIsKeyword(t, kAndKeyword));
}

void AndList::show(std::ostream& os) const {
  if (list->size() == 1) {
    showMembers(os);
    return;
  }
  os << "(and\n";
  showMembers(os);
  os << ")\n";
}

OrList::OrList(Translation& t) {
  Nesting level(t);
  OpenP(t);
  do readTerm(t);
  while (NextIsKeyword(t, kOrKeyword));
  CloseP(t);
}

void OrList::show(std::ostream& os) const {
  os << "(or\n";
  showMembers(os);
  os << ")";
}

std::unique_ptr<AndList> Condition(Translation& t) {
  OpenP(t);
  auto tree = std::make_unique<AndList>(t);
  CloseP(t);
  return tree;
}

std::unique_ptr<Object> CondTest(Translation& t) {
  // A test must follow here, so the end of the input is an error.
  GetToken(t);
  if (t.tokType == '!') return CondElement(t, 1);
  UnGetTok(t);
  return CondElement(t, 0);
}

std::unique_ptr<Object> CondElement(Translation& t, int negate) {
  GetToken(t);
  UnGetTok(t);
  if (t.tokType != '(') return Test(t, negate);
  auto group = std::make_unique<OrList>(t);
  if (negate) return std::make_unique<NotTest>(std::move(group));
  return group;
}

int WriteSelf(std::ostream& os, const Object* node) {
  node->show(os);
  os << "\n";
  return 1;
}
