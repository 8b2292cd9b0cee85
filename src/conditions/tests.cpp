// The test nodes: the dispatch from a test word to its node, the reading of
// each test's operands and the VYR form each node writes. Test words are known
// only by their numbers (1 to 18), which a definition file gives them.
#include <array>

#include "commands/action.h"
#include "conditions/testnodes.h"
#include "reader/expect.h"
#include "reader/input.h"
#include "reader/token.h"
#include "reader/translation.h"
#include "symbols/symbol.h"

namespace {

/// An operator and the operator of the negated test.
struct OpPair {
  const char* plain;
  const char* negated;
};

/// The operators of a variable comparison, by the comparison symbol's value.
constexpr std::array<OpPair, 4> kVarOps = {{
    {"==", "!="},  // ==
    {"!=", "=="},  // !=
    {">", "<="},   // >
    {"<", ">="},   // <
}};

/// The operators of tests 1 to 6, two numbers to each pair.
constexpr std::array<OpPair, 3> kCompareOps = {{
    {"==", "!="},  // 1, 2
    {"<", ">="},   // 3, 4
    {">", "<="},   // 5, 6
}};

const char* Choose(const OpPair& pair, int negate) {
  return negate ? pair.negated : pair.plain;
}

/// Reads one operand, which must be there.
std::string ReadOperand(Translation& t) {
  GetToken(t);
  return t.token;
}

[[noreturn]] void BadTest(const Translation& t) {
  SourceFatal(t, "Bad test! : " + t.token + "\n");
}

/// Reads "(", an object, a box and ")".
void ReadObjectBox(Translation& t, std::string& obj, std::unique_ptr<Rect>& rect) {
  OpenP(t);
  obj = ReadOperand(t);
  rect = std::make_unique<Rect>(t);
  CloseP(t);
}

using Maker = std::unique_ptr<Object> (*)(Translation& t, int number, int negate);

/// How a test word of one number is read.
struct TestKind {
  Maker make;
  bool negatesItself;  ///< the node writes its own negation (else NotTest wraps it)
};

std::unique_ptr<Object> MakeCompare(Translation& t, int number, int negate) {
  return std::make_unique<Compare>(t, number, negate);
}

std::unique_ptr<Object> MakeSet(Translation& t, int, int negate) {
  return std::make_unique<SetTest>(t, negate);
}

template <class Node>
std::unique_ptr<Object> Make(Translation& t, int, int) {
  return std::make_unique<Node>(t);
}

/// The test words by number, 1 to 18.
constexpr std::array<TestKind, 18> kTests = {{
    {MakeCompare, true},         // 1
    {MakeCompare, true},         // 2
    {MakeCompare, true},         // 3
    {MakeCompare, true},         // 4
    {MakeCompare, true},         // 5
    {MakeCompare, true},         // 6
    {MakeSet, true},             // 7
    {MakeSet, true},             // 8
    {Make<HasTest>, false},      // 9
    {Make<RoomTest>, false},     // 10
    {Make<PosnTest>, false},     // 11
    {Make<ControlTest>, false},  // 12
    {Make<KeyTest>, false},      // 13
    {Make<SaidTest>, false},     // 14
    {Make<StrCmp>, false},       // 15
    {Make<InBoxTest>, false},    // 16
    {Make<CenterTest>, false},   // 17
    {Make<RightTest>, false},    // 18
}};

}  // namespace

std::unique_ptr<Object> Test(Translation& t, int negate) {
  GetToken(t);
  const Symbol* symbol = Lookup(t, t.token);
  if (symbol && symbol->type == T_VAR) return std::make_unique<VarTest>(t, negate);
  if (symbol && symbol->type == T_FLAG) return std::make_unique<FlagTest>(t, negate);
  if (!symbol || symbol->type != T_TEST || symbol->value < 1 ||
      symbol->value > static_cast<int>(kTests.size()))
    BadTest(t);
  const TestKind& kind = kTests[symbol->value - 1];
  std::unique_ptr<Object> node = kind.make(t, symbol->value, negate);
  if (negate && !kind.negatesItself) return std::make_unique<NotTest>(std::move(node));
  return node;
}

VarTest::VarTest(Translation& t, int negate) : var(t.token) {
  CheckVar(t, var.c_str());
  // The token after the variable may be missing at the end of the input: the
  // variable then stands alone, and whatever must follow reports the end.
  if (NewToken(t)) {
    const Symbol* symbol = Lookup(t, t.token);
    if (symbol && symbol->type == T_COMPARE && symbol->value >= 0 &&
        symbol->value < static_cast<int>(kVarOps.size())) {
      op = Choose(kVarOps[symbol->value], negate);
      value = ReadOperand(t);
      return;
    }
    UnGetTok(t);
  }
  op = negate ? "==" : "!=";
  value = "0";
}

void VarTest::show(std::ostream& os) const {
  os << "(" << op << " " << QEX(var) << " " << QEX(value) << ")";
}

Compare::Compare(Translation& t, int number, int negate) {
  OpenP(t);
  var = ReadOperand(t);
  CheckVar(t, var.c_str());
  value = ReadOperand(t);
  CloseP(t);
  op = Choose(kCompareOps[(number - 1) / 2], negate);
}

FlagTest::FlagTest(Translation& t, int negate) : flag(t.token), negated(negate ? 1 : 0) {
  CheckVar(t, flag.c_str());
}

void FlagTest::show(std::ostream& os) const {
  if (flag == "have.match") {
    os << (negated ? "(NoMatch)" : "(HaveMatch)");
    return;
  }
  os << (negated ? "(NoneSet " : "(OneSet ") << QEX(flag) << ")";
}

SetTest::SetTest(Translation& t, int negate) {
  negated = negate ? 1 : 0;
  OpenP(t);
  flag = ReadOperand(t);
  CloseP(t);
}

HasTest::HasTest(Translation& t) {
  OpenP(t);
  obj = ReadOperand(t);
  CloseP(t);
}

void HasTest::show(std::ostream& os) const {
  os << "(ego has: " << QEX(obj) << ")";
}

RoomTest::RoomTest(Translation& t) {
  OpenP(t);
  obj = ReadOperand(t);
  room = ReadOperand(t);
  CloseP(t);
}

void RoomTest::show(std::ostream& os) const {
  os << "((Inventory at:" << QEX(obj) << ") ownedBy: " << QEX(room) << ")";
}

Rect::Rect(Translation& t)
    : x1(ReadOperand(t)), y1(ReadOperand(t)), x2(ReadOperand(t)), y2(ReadOperand(t)) {}

void Rect::show(std::ostream& os) const {
  os << "(* 2 " << QEX(x1) << ") " << QEX(y1) << " "
     << "(* 2 " << QEX(x2) << ") " << QEX(y2);
}

PosnTest::PosnTest(Translation& t) {
  ReadObjectBox(t, obj, rect);
}

void PosnTest::show(std::ostream& os) const {
  os << "(" << obj << " inRect: ";
  rect->show(os);
  os << ")";
}

ControlTest::ControlTest(Translation& t) {
  OpenP(t);
  controller = ReadOperand(t);
  CloseP(t);
}

void ControlTest::show(std::ostream& os) const {
  os << "[controller " << QEX(controller) << "]";
}

KeyTest::KeyTest(Translation& t) {
  OpenP(t);
  CloseP(t);
}

void KeyTest::show(std::ostream& os) const {
  os << "(HaveKey)";
}

SaidTest::SaidTest(Translation& t) {
  GetArgs(t);
  // The raw text comes framed as "(" ... ")"; only what stands between is kept.
  words = t.token.size() >= 2 ? t.token.substr(1, t.token.size() - 2) : std::string();
}

void SaidTest::show(std::ostream& os) const {
  os << "(Said '" << words << "')";
}

StrCmp::StrCmp(Translation& t) {
  OpenP(t);
  str1 = ReadOperand(t);
  str2 = ReadOperand(t);
  CloseP(t);
}

void StrCmp::show(std::ostream& os) const {
  os << "(StrCmpTest " << QEX(str1) << " " << QEX(str2) << ")";
}

RectTest::RectTest(Translation& t) {
  ReadObjectBox(t, obj, rect);
}

void RectTest::showWith(std::ostream& os, const char* selector) const {
  os << "(" << QEX(obj) << " " << selector << " ";
  rect->show(os);
  os << ")";
}

void InBoxTest::show(std::ostream& os) const {
  showWith(os, "inBox::");
}

void CenterTest::show(std::ostream& os) const {
  showWith(os, "centerPosn::");
}

void RightTest::show(std::ostream& os) const {
  showWith(os, "rightPosn::");
}

NotTest::NotTest(std::unique_ptr<Object> test) : test(std::move(test)) {}

void NotTest::show(std::ostream& os) const {
  os << "(not\n";
  test->show(os);
  os << "\n)";
}
