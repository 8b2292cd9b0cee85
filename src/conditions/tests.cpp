// The tests of a condition: the dispatch from a test word to its reader, the
// reading of each test's operands and the VYR form each test writes. Test words are known
// only by their numbers (1 to 18), which a definition file gives them; the
// table keeps the usual declaration of each number for the reference page.
#include <array>
#include <optional>

#include "commands/action.h"
#include "conditions/testnodes.h"
#include "reader/expect.h"
#include "reader/input.h"
#include "reader/token.h"
#include "reader/translation.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

namespace {

/// An operator and the operator of the negated test.
struct OpPair {
  const char* plain;
  const char* negated;
};

/// A comparison word's value with its operators.
struct VarOp {
  CompareValue value;
  OpPair ops;
};

/// The operators of a variable comparison, indexed by the comparison symbol's value.
constexpr std::array<VarOp, 4> kVarOps = {{
    {CMP_EQUAL, {"==", "!="}},
    {CMP_UNEQUAL, {"!=", "=="}},
    {CMP_GREATER, {">", "<="}},
    {CMP_LESS, {"<", ">="}},
}};
static_assert(
    [] {
      for (std::size_t i = 0; i < kVarOps.size(); ++i)
        if (kVarOps[i].value != static_cast<int>(i)) return false;
      return true;
    }(),
    "each comparison's row stands at the index of its value");

/// The operators of tests 1 to 6, two numbers to each pair.
constexpr std::array<OpPair, 3> kCompareOps = {{
    {"==", "!="},  // 1, 2
    {"<", ">="},   // 3, 4
    {">", "<="},   // 5, 6
}};

const char* Choose(const OpPair& pair, bool negate) {
  return negate ? pair.negated : pair.plain;
}

/// Reads one operand, which must be there.
std::string ReadOperand(Translation& t) {
  GetToken(t);
  return t.tok.text.str();
}

[[noreturn]] void BadTest(const Translation& t) {
  SourceFatal(t, "Bad test! : " + t.tok.text + "\n");
}

/// Reads "(", an object, a box and ")".
void ReadObjectBox(Translation& t, std::string& obj, std::optional<Rect>& rect) {
  OpenP(t);
  obj = ReadOperand(t);
  rect.emplace(t);
  CloseP(t);
}

/// Reads a test of one number and writes it.
using Reader = void (*)(Translation& t, int number, bool negate, CondText& text);

/// How a test word of one number is read.
struct TestKind {
  const char* usual;  ///< the usual declaration, as written after #test
  Reader read;
  bool negatesItself;  ///< the test writes its own negation (else it is framed by "(not")
};

void ReadCompare(Translation& t, int number, bool negate, CondText& text) {
  Compare(t, number, negate).render(text);
}

void ReadSet(Translation& t, int, bool negate, CondText& text) {
  SetTest(t, negate).render(text);
}

template <class Node>
void Read(Translation& t, int, bool, CondText& text) {
  Node(t).render(text);
}

/// The test words by number, 1 to 18.
constexpr std::array<TestKind, TEST_COUNT> kTests = {{
    {"equaln(var, num)", ReadCompare, true},                            // 1
    {"equalv(var, var)", ReadCompare, true},                            // 2
    {"lessn(var, num)", ReadCompare, true},                             // 3
    {"lessv(var, var)", ReadCompare, true},                             // 4
    {"greatern(var, num)", ReadCompare, true},                          // 5
    {"greaterv(var, var)", ReadCompare, true},                          // 6
    {"isset(flag)", ReadSet, true},                                     // 7
    {"issetv(var)", ReadSet, true},                                     // 8
    {"has(item)", Read<HasTest>, false},                                // 9
    {"obj.in.room(item, var)", Read<RoomTest>, false},                  // 10
    {"posn(obj, num, num, num, num)", Read<PosnTest>, false},           // 11
    {"controller(ctl)", Read<ControlTest>, false},                      // 12
    {"have.key()", Read<KeyTest>, false},                               // 13
    {"said(words)", Read<SaidTest>, false},                             // 14
    {"compare.strings(str, str)", Read<StrCmp>, false},                 // 15
    {"obj.in.box(obj, num, num, num, num)", Read<InBoxTest>, false},    // 16
    {"center.posn(obj, num, num, num, num)", Read<CenterTest>, false},  // 17
    {"right.posn(obj, num, num, num, num)", Read<RightTest>, false},    // 18
}};

}  // namespace

void Test(Translation& t, bool negate, CondText& text) {
  GetToken(t);
  const Symbol* symbol = Lookup(t.tables, t.tok.text);
  if (symbol && symbol->type == T_VAR) return VarTest(t, negate).render(text);
  if (symbol && symbol->type == T_FLAG) return FlagTest(t, negate).render(text);
  if (!symbol || symbol->type != T_TEST || symbol->value < 1 || symbol->value > TEST_COUNT)
    BadTest(t);
  const TestKind& kind = kTests[symbol->value - 1];
  if (!negate || kind.negatesItself) return kind.read(t, symbol->value, negate, text);
  text << "(not\n";
  kind.read(t, symbol->value, negate, text);
  text << "\n)";
}

const char* UsualTest(int number) {
  return number >= 1 && number <= TEST_COUNT ? kTests[number - 1].usual : nullptr;
}

VarTest::VarTest(Translation& t, bool negate) : var(t.tok.text) {
  CheckVar(t, var);
  // The token after the variable may be missing at the end of the input: the
  // variable then stands alone, and whatever must follow reports the end.
  if (NewToken(t)) {
    const Symbol* symbol = Lookup(t.tables, t.tok.text);
    if (symbol && symbol->type == T_COMPARE && symbol->value >= 0 &&
        symbol->value < static_cast<int>(kVarOps.size())) {
      op = Choose(kVarOps[symbol->value].ops, negate);
      value = ReadOperand(t);
      return;
    }
    UnGetTok(t);
  }
  op = negate ? "==" : "!=";
  value.assign(1, '0');  // not `= "0"`, which GCC 12 wrongly warns about once inlined here
}

void VarTest::render(CondText& os) const {
  os.pieces({"(", op, " ", CondText::Prefix(AsQexName(var)), var, " ",
             CondText::Prefix(AsQexName(value)), value, ")"});
}

Compare::Compare(Translation& t, int number, bool negate) {
  OpenP(t);
  var = ReadOperand(t);
  CheckVar(t, var);
  value = ReadOperand(t);
  CloseP(t);
  op = Choose(kCompareOps[(number - 1) / 2], negate);
}

FlagTest::FlagTest(Translation& t, bool negate) : flag(t.tok.text), negated(negate) {
  CheckVar(t, flag);
}

void FlagTest::render(CondText& os) const {
  if (flag == "have.match") {
    os << (negated ? "(NoMatch)" : "(HaveMatch)");
    return;
  }
  os.pieces({negated ? "(NoneSet " : "(OneSet ", CondText::Prefix(AsQexName(flag)), flag, ")"});
}

SetTest::SetTest(Translation& t, bool negate) {
  negated = negate;
  OpenP(t);
  flag = ReadOperand(t);
  CloseP(t);
}

HasTest::HasTest(Translation& t) {
  OpenP(t);
  obj = ReadOperand(t);
  CloseP(t);
}

void HasTest::render(CondText& os) const {
  os << "(ego has: " << AsQexName(obj) << ")";
}

RoomTest::RoomTest(Translation& t) {
  OpenP(t);
  obj = ReadOperand(t);
  room = ReadOperand(t);
  CloseP(t);
}

void RoomTest::render(CondText& os) const {
  os << "((Inventory at:" << AsQexName(obj) << ") ownedBy: " << AsQexName(room) << ")";
}

Rect::Rect(Translation& t)
    : x1(ReadOperand(t)), y1(ReadOperand(t)), x2(ReadOperand(t)), y2(ReadOperand(t)) {}

void Rect::render(CondText& os) const {
  os << "(* 2 " << AsQexName(x1) << ") " << AsQexName(y1) << " "
     << "(* 2 " << AsQexName(x2) << ") " << AsQexName(y2);
}

PosnTest::PosnTest(Translation& t) {
  ReadObjectBox(t, obj, rect);
}

void PosnTest::render(CondText& os) const {
  os << "(" << obj << " inRect: ";
  rect->render(os);
  os << ")";
}

ControlTest::ControlTest(Translation& t) {
  OpenP(t);
  controller = ReadOperand(t);
  CloseP(t);
}

void ControlTest::render(CondText& os) const {
  os << "[controller " << AsQexName(controller) << "]";
}

KeyTest::KeyTest(Translation& t) {
  OpenP(t);
  CloseP(t);
}

void KeyTest::render(CondText& os) const {
  os << "(HaveKey)";
}

SaidTest::SaidTest(Translation& t) {
  GetArgs(t);
  // The raw text comes framed as "(" ... ")"; only what stands between is kept.
  const std::string_view text = t.tok.text;
  words = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view();
}

void SaidTest::render(CondText& os) const {
  os << "(Said '" << words << "')";
}

StrCmp::StrCmp(Translation& t) {
  OpenP(t);
  str1 = ReadOperand(t);
  str2 = ReadOperand(t);
  CloseP(t);
}

void StrCmp::render(CondText& os) const {
  os << "(StrCmpTest " << AsQexName(str1) << " " << AsQexName(str2) << ")";
}

RectTest::RectTest(Translation& t) {
  ReadObjectBox(t, obj, rect);
}

void RectTest::showWith(CondText& os, const char* selector) const {
  os << "(" << AsQexName(obj) << " " << selector << " ";
  rect->render(os);
  os << ")";
}

void InBoxTest::render(CondText& os) const {
  showWith(os, "inBox::");
}

void CenterTest::render(CondText& os) const {
  showWith(os, "centerPosn::");
}

void RightTest::render(CondText& os) const {
  showWith(os, "rightPosn::");
}
