// The tests of a condition: one class per kind of QEX test, each reading its
// operands from the token stream in its constructor and writing its VYR form
// through render. Test reads a test word with its operands and writes it at
// once: a test lives only while it is read.
#pragma once

struct Translation;

#include <cstdint>
#include <optional>
#include <string>

#include "conditions/condtext.h"

/// Reads one test (a variable, a flag or a test word with its operands) and
/// writes it, in negated form when negate is set.
void Test(Translation& t, bool negate, CondText& text);

/// The test words are numbered 1 to TEST_COUNT; any other number is a bad test.
constexpr int TEST_COUNT = 18;

/// The usual declaration of the test number, as written after #test:
/// "equaln(var, num)"; null outside 1 to TEST_COUNT.
const char* UsualTest(int number);

/// A variable, alone or compared with a value: "(op var value)".
class VarTest {
 public:
  /// The variable is the current token; reads an optional comparison after it.
  VarTest(Translation& t, bool negate);
  void render(CondText& os) const;

 protected:
  VarTest() = default;

  std::string var;
  std::string value;
  const char* op = "";  ///< one of the comparison operators' names
};

/// Tests 1 to 6: two operands in parentheses, compared by the test's operator.
class Compare : public VarTest {
 public:
  Compare(Translation& t, int number, bool negate);
};

/// A flag alone: "(OneSet flag)", or the match forms for "have.match".
class FlagTest {
 public:
  /// The flag is the current token.
  FlagTest(Translation& t, bool negate);
  void render(CondText& os) const;

 protected:
  FlagTest() = default;

  std::string flag;
  bool negated = false;
};

/// Tests 7 and 8: a flag in parentheses, written as a flag test.
class SetTest : public FlagTest {
 public:
  SetTest(Translation& t, bool negate);
};

/// Test 9: the ego carries the object.
class HasTest {
 public:
  explicit HasTest(Translation& t);
  void render(CondText& os) const;

 private:
  std::string obj;
};

/// Test 10: the object is owned by the room.
class RoomTest {
 public:
  explicit RoomTest(Translation& t);
  void render(CondText& os) const;

 private:
  std::string obj;
  std::string room;
};

/// The four corners of a box; the horizontal ones are written doubled.
class Rect {
 public:
  /// Reads x1, y1, x2 and y2.
  explicit Rect(Translation& t);
  void render(CondText& os) const;

 private:
  std::string x1;
  std::string y1;
  std::string x2;
  std::string y2;
};

/// Test 11: the object stands in the box; the object is written as read.
class PosnTest {
 public:
  explicit PosnTest(Translation& t);
  void render(CondText& os) const;

 private:
  std::string obj;
  std::optional<Rect> rect;
};

/// Test 12: a controller has been triggered.
class ControlTest {
 public:
  explicit ControlTest(Translation& t);
  void render(CondText& os) const;

 private:
  std::string controller;
};

/// Test 13: a key has been pressed.
class KeyTest {
 public:
  explicit KeyTest(Translation& t);
  void render(CondText& os) const;
};

/// Test 14: the player's input matches the words, kept as written.
class SaidTest {
 public:
  explicit SaidTest(Translation& t);
  void render(CondText& os) const;

 private:
  std::string words;
};

/// Test 15: two strings are equal.
class StrCmp {
 public:
  explicit StrCmp(Translation& t);
  void render(CondText& os) const;

 private:
  std::string str1;
  std::string str2;
};

/// An object and a box; its subclasses differ only in the form they write.
class RectTest {
 public:
  explicit RectTest(Translation& t);

 protected:
  /// Writes "(", the object's name form, the selector, the box and ")".
  void showWith(CondText& os, const char* selector) const;

  std::string obj;
  std::optional<Rect> rect;
};

/// Test 16: some part of the object is in the box.
class InBoxTest : public RectTest {
 public:
  using RectTest::RectTest;
  void render(CondText& os) const;
};

/// Test 17: the object's centre is in the box.
class CenterTest : public RectTest {
 public:
  using RectTest::RectTest;
  void render(CondText& os) const;
};

/// Test 18: the object's right edge is in the box.
class RightTest : public RectTest {
 public:
  using RectTest::RectTest;
  void render(CondText& os) const;
};
