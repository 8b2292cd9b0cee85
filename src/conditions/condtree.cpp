// The condition grammar and the combining nodes: reads a condition into a tree
// of and-lists, or-lists, negations and tests, and writes the tree in VYR form.
// "&&" joins terms only at the outermost level; "||" only inside a group.
#include "conditions/condtree.h"

#include "conditions/testnodes.h"
#include "reader/expect.h"
#include "reader/token.h"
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

void CondList::readTerm() {
  std::unique_ptr<Object> term = CondTest();
  list->append(term.get());
  term.release();  // the list holds it now; the destructor deletes it
}

bool CondList::NextIsKeyword(int value) {
  if (!NewToken()) return false;
  const Symbol* symbol = Lookup(token);
  if (symbol && symbol->type == T_KEYWORD && symbol->value == value) return true;
  UnGetTok();
  return false;
}

void CondList::showMembers(std::ostream& os) const {
  for (int i = 0; i < list->size(); ++i) WriteSelf(os, list->at(i));
}

AndList::AndList() {
  do readTerm();
  while (NextIsKeyword(kAndKeyword));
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

OrList::OrList() {
  Nesting level;
  OpenP();
  do readTerm();
  while (NextIsKeyword(kOrKeyword));
  CloseP();
}

void OrList::show(std::ostream& os) const {
  os << "(or\n";
  showMembers(os);
  os << ")";
}

std::unique_ptr<AndList> Condition() {
  OpenP();
  auto tree = std::make_unique<AndList>();
  CloseP();
  return tree;
}

std::unique_ptr<Object> CondTest() {
  // A test must follow here, so the end of the input is an error.
  GetToken();
  if (tokType == '!') return CondElement(1);
  UnGetTok();
  return CondElement(0);
}

std::unique_ptr<Object> CondElement(int negate) {
  GetToken();
  UnGetTok();
  if (tokType != '(') return Test(negate);
  auto group = std::make_unique<OrList>();
  if (negate) return std::make_unique<NotTest>(std::move(group));
  return group;
}

int WriteSelf(std::ostream& os, const Object* node) {
  node->show(os);
  os << "\n";
  return 1;
}
