// The built-in words, the search order of the symbol tables and the show text
// of a symbol.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "symbols/builtins.h"
#include "symbols/symbol.h"

namespace {

/// Fresh symbol tables with the built-in words installed.
class SymbolsTest : public testing::Test {
 protected:
  // The built-in words are in place before each test adds its own symbols, so a test can check
  // what happens when a new name meets a built-in one.
  void SetUp() override { InstallBuiltins(t); }

  SymbolTables t;
};

TEST_F(SymbolsTest, SearchOrderIsFlagsVariablesThenTheRest) {
  AddSymbol(t, t.vars, "door", T_VAR, 5);
  AddSymbol(t, t.flags, "door", T_FLAG, 7);
  EXPECT_EQ(Lookup(t, "door")->type, T_FLAG);
  // The word if is already there as a keyword, and the variable is found in its place, since the
  // variables are searched before the table that holds the built-in words.
  AddSymbol(t, t.vars, "if", T_VAR, 9);
  EXPECT_EQ(Lookup(t, "if")->type, T_VAR);
  AddSymbol(t, t.symbols, "alias", T_ACTION, 3);
  // Both entries go into the same table, and the one added last is found: a repeated name hides
  // the earlier symbol.
  AddSymbol(t, t.symbols, "alias", T_TEST, 4);
  EXPECT_EQ(Lookup(t, "alias")->type, T_TEST);
}

TEST_F(SymbolsTest, ShowWritesNameTypeAndValue) {
  std::ostringstream text;
  AddSymbol(t, t.vars, "speed", T_VAR, 30)->show(text);
  MessageSymbol* message = AddMessage(t, t.symbols, "msg1");
  // The quotes are part of the text given and appear again in what show writes. For a message the
  // value shown is this text, not a number.
  message->setText("\"Hello\"");
  text << "|";
  message->show(text);
  EXPECT_EQ(text.str(), "speed: type: 131 value: 30|msg1: type: 136 value: \"Hello\"");
}

TEST(BuiltInWords, EveryWordInTableOrderWithTypeAndValue) {
  struct Word {
    const char* name;
    int type, value;
  };
  // Each directive has a # and a % spelling with the same value. The values do not always follow
  // the order of the rows: < has 3 and > has 2.
  const Word words[38] = {
      {"#include", T_DIRECTIVE, 0}, {"%include", T_DIRECTIVE, 0}, {"#define", T_DIRECTIVE, 1},
      {"%define", T_DIRECTIVE, 1},  {"#var", T_DIRECTIVE, 2},     {"%var", T_DIRECTIVE, 2},
      {"#flag", T_DIRECTIVE, 3},    {"%flag", T_DIRECTIVE, 3},    {"#view", T_DIRECTIVE, 4},
      {"%view", T_DIRECTIVE, 4},    {"#object", T_DIRECTIVE, 5},  {"%object", T_DIRECTIVE, 5},
      {"#message", T_DIRECTIVE, 8}, {"%message", T_DIRECTIVE, 8}, {"#action", T_DIRECTIVE, 6},
      {"%action", T_DIRECTIVE, 6},  {"#test", T_DIRECTIVE, 7},    {"%test", T_DIRECTIVE, 7},
      {"#tokens", T_DIRECTIVE, 9},  {"%tokens", T_DIRECTIVE, 9},  {"if", T_KEYWORD, 0},
      {"else", T_KEYWORD, 1},       {"&&", T_KEYWORD, 2},         {"||", T_KEYWORD, 3},
      {"goto", T_KEYWORD, 4},       {"++", T_INCDEC, 1},          {"--", T_INCDEC, 2},
      {"=", T_ACTION, 256},         {"+=", T_ACTION, 257},        {"-=", T_ACTION, 258},
      {"*=", T_ACTION, 259},        {"/=", T_ACTION, 260},        {"@=", T_ACTION, 261},
      {"=@", T_ACTION, 262},        {"==", T_COMPARE, 0},         {"!=", T_COMPARE, 1},
      {"<", T_COMPARE, 3},          {">", T_COMPARE, 2},
  };
  SymbolTables t;
  InstallBuiltins(t);
  for (int i = 0; i < 38; ++i) {
    const Word& w = words[i];
    SCOPED_TRACE(w.name);
    // The position is checked in the table itself and the type and value through Lookup, so a word
    // moved within the table fails even if it is still found.
    EXPECT_STREQ(builtIn[i].name, w.name);
    Symbol* symbol = Lookup(t, w.name);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->type, w.type);
    EXPECT_EQ(symbol->value, w.value);
    EXPECT_EQ(symbol->name(), std::string(w.name));
  }
  // Spelling is matched exactly, so a change of case finds nothing. Some of these are read as
  // tokens, such as =- in "speed=-5", without being built-in words.
  for (const char* name :
       {"<=", ">=", "=-", "!", "%Include", "#Var", "Else", "If", "GOTO", "#", ""})
    EXPECT_EQ(Lookup(t, name), nullptr) << name;
}

}  // namespace
