// The test nodes: the dispatch from a test word to its node, the reading of
// each test's operands and the VYR form each node writes. Test words are known
// only by their numbers (1 to 18), which a definition file gives them.
#include <array>

#include "commands/action.h"
#include "conditions/testnodes.h"
#include "reader/expect.h"
#include "reader/input.h"
#include "reader/token.h"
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
std::string ReadOperand() {
  GetToken();
  return token;
}

[[noreturn]] void BadTest() {
  SourceFatal("Bad test! : " + token + "\n");
}

/// Reads "(", an object, a box and ")".
void ReadObjectBox(std::string& obj, std::unique_ptr<Rect>& rect) {
  OpenP();
  obj = ReadOperand();
  rect = std::make_unique<Rect>();
  CloseP();
}

using Maker = std::unique_ptr<Object> (*)(int number, int negate);

/// How a test word of one number is read.
struct TestKind {
  Maker make;
  bool negatesItself;  ///< the node writes its own negation (else NotTest wraps it)
};

std::unique_ptr<Object> MakeCompare(int number, int negate) {
  return std::make_unique<Compare>(number, negate);
}

std::unique_ptr<Object> MakeSet(int, int negate) {
  return std::make_unique<SetTest>(negate);
}

template <class Node>
std::unique_ptr<Object> Make(int, int) {
  return std::make_unique<Node>();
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

std::unique_ptr<Object> Test(int negate) {
  GetToken();
  const Symbol* symbol = Lookup(token);
  if (symbol && symbol->type == T_VAR) return std::make_unique<VarTest>(negate);
  if (symbol && symbol->type == T_FLAG) return std::make_unique<FlagTest>(negate);
  if (!symbol || symbol->type != T_TEST || symbol->value < 1 ||
      symbol->value > static_cast<int>(kTests.size()))
    BadTest();
  const TestKind& kind = kTests[symbol->value - 1];
  std::unique_ptr<Object> node = kind.make(symbol->value, negate);
  if (negate && !kind.negatesItself) return std::make_unique<NotTest>(std::move(node));
  return node;
}

VarTest::VarTest(int negate) : var(token) {
  CheckVar(var.c_str());
  // The token after the variable may be missing at the end of the input: the
  // variable then stands alone, and whatever must follow reports the end.
  if (NewToken()) {
    const Symbol* symbol = Lookup(token);
    if (symbol && symbol->type == T_COMPARE && symbol->value >= 0 &&
        symbol->value < static_cast<int>(kVarOps.size())) {
      op = Choose(kVarOps[symbol->value], negate);
      value = ReadOperand();
      return;
    }
    UnGetTok();
  }
  op = negate ? "==" : "!=";
  value = "0";
}

void VarTest::show(std::ostream& os) const {
  os << "(" << op << " " << QEX(var) << " " << QEX(value) << ")";
}

Compare::Compare(int number, int negate) {
  OpenP();
  var = ReadOperand();
  CheckVar(var.c_str());
  value = ReadOperand();
  CloseP();
  op = Choose(kCompareOps[(number - 1) / 2], negate);
}

FlagTest::FlagTest(int negate) : flag(token), negated(negate ? 1 : 0) {
  CheckVar(flag.c_str());
}

void FlagTest::show(std::ostream& os) const {
  if (flag == "have.match") {
    os << (negated ? "(NoMatch)" : "(HaveMatch)");
    return;
  }
  os << (negated ? "(NoneSet " : "(OneSet ") << QEX(flag) << ")";
}

SetTest::SetTest(int negate) {
  negated = negate ? 1 : 0;
  OpenP();
  flag = ReadOperand();
  CloseP();
}

HasTest::HasTest() {
  OpenP();
  obj = ReadOperand();
  CloseP();
}

void HasTest::show(std::ostream& os) const {
  os << "(ego has: " << QEX(obj) << ")";
}

RoomTest::RoomTest() {
  OpenP();
  obj = ReadOperand();
  room = ReadOperand();
  CloseP();
}

void RoomTest::show(std::ostream& os) const {
  os << "((Inventory at:" << QEX(obj) << ") ownedBy: " << QEX(room) << ")";
}

Rect::Rect() : x1(ReadOperand()), y1(ReadOperand()), x2(ReadOperand()), y2(ReadOperand()) {}

void Rect::show(std::ostream& os) const {
  os << "(* 2 " << QEX(x1) << ") " << QEX(y1) << " "
     << "(* 2 " << QEX(x2) << ") " << QEX(y2);
}

PosnTest::PosnTest() {
  ReadObjectBox(obj, rect);
}

void PosnTest::show(std::ostream& os) const {
  os << "(" << obj << " inRect: ";
  rect->show(os);
  os << ")";
}

ControlTest::ControlTest() {
  OpenP();
  controller = ReadOperand();
  CloseP();
}

void ControlTest::show(std::ostream& os) const {
  os << "[controller " << QEX(controller) << "]";
}

KeyTest::KeyTest() {
  OpenP();
  CloseP();
}

void KeyTest::show(std::ostream& os) const {
  os << "(HaveKey)";
}

SaidTest::SaidTest() {
  GetArgs();
  // The raw text comes framed as "(" ... ")"; only what stands between is kept.
  words = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string();
}

void SaidTest::show(std::ostream& os) const {
  os << "(Said '" << words << "')";
}

StrCmp::StrCmp() {
  OpenP();
  str1 = ReadOperand();
  str2 = ReadOperand();
  CloseP();
}

void StrCmp::show(std::ostream& os) const {
  os << "(StrCmpTest " << QEX(str1) << " " << QEX(str2) << ")";
}

RectTest::RectTest() {
  ReadObjectBox(obj, rect);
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
