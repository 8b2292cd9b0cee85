// Tests of Object, HashStr and List: names and their hash, the order rules of
// the list operations, growth in steps of 10, eachPerform and eachDelete, and
// the text that show writes.
#include "support/list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string Shown(const Object& o) {
  std::ostringstream out;
  o.show(out);
  return out.str();
}

/// The names of the list's elements in index order, joined by spaces.
std::string Order(const List& list) {
  // Each element is dereferenced, so a list holding a null pointer must not be passed here. An
  // empty list gives an empty string.
  std::string text;
  for (int i = 0; i < list.size(); ++i) text += (i ? " " : "") + Shown(*list.at(i));
  return text;
}

TEST(HashStr, SumsSignedCharactersInSixteenBits) {
  struct Case {
    std::string name;
    unsigned size;
    unsigned hash;
  };
  const Case cases[] = {
      {"abc", 253, 41},                   // 294 % 253
      {"abc", 7, 0},                      // the same name, another size
      {"", 89, 0},                        // nothing to add up
      {"\xff", 1000, 535},                // -1 wraps to 65535
      {"a\x80", 1000, 505},               // 97 - 128 wraps to 65505
      {std::string(700, 'z'), 253, 130},  // 85400 wraps to 19864
  };
  for (const Case& c : cases) EXPECT_EQ(HashStr(c.name.c_str(), c.size), c.hash) << c.name;
}

TEST(Object, ShowsItsOwnCopyOfTheName) {
  char name[] = "door";
  Object named(name);
  // The caller's array changes after construction. An Object that had kept just the pointer would
  // now show "moor".
  name[0] = 'm';
  EXPECT_EQ(Shown(named), "door");
  EXPECT_STREQ(named.name(), "door");
  Object unnamed(nullptr);
  EXPECT_EQ(Shown(unnamed), "{unnamed}");
  EXPECT_EQ(unnamed.name(), nullptr);
  // An empty name is still a name: it shows as no text, while a null one shows as "{unnamed}".
  EXPECT_EQ(Shown(Object("")), "");
}

TEST(Object, KeepsNamesOfEveryLengthWhole) {
  // Short names are kept in the object, longer ones apart: the lengths
  // around the boundary, the empty name and a long one.
  for (size_t length : {0u, 1u, 10u, 11u, 12u, 13u, 40u, 70000u}) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    Object fromC(text.c_str()), fromView{std::string_view(text)};
    for (const Object* o : {&fromC, &fromView}) {
      // Fatal on failure, because the next line builds a std::string from this pointer and must
      // not get null.
      ASSERT_NE(o->name(), nullptr) << length;
      EXPECT_EQ(std::string(o->name()), text) << length;
      EXPECT_EQ(o->nameView(), text) << length;
      EXPECT_EQ(o->hash(253), HashStr(text.c_str(), 253)) << length;
    }
  }
  Object unnamed;
  EXPECT_EQ(unnamed.nameView(), "");
  EXPECT_EQ(unnamed.name(), nullptr);
}

TEST(Object, HashOfNamedIsHashStrAndUnnamedStaysInRange) {
  Object named("abc");
  EXPECT_EQ(named.hash(253), 41u);
  Object unnamed;
  // No particular value is expected for an unnamed object, just one below the size and the same on
  // a second call. Size 1 leaves 0 as the sole valid result.
  for (unsigned size : {1u, 2u, 89u, 253u}) {
    EXPECT_LT(unnamed.hash(size), size);
    EXPECT_EQ(unnamed.hash(size), unnamed.hash(size));
  }
}

class ListTest : public ::testing::Test {
 protected:
  // Each object is named after its variable, so the strings expected from Order read like the
  // variables themselves.
  Object a{"a"}, b{"b"}, c{"c"}, d{"d"};
};

TEST_F(ListTest, AddPutsFirstAndAppendPutsLast) {
  List added(10), appended(10);
  for (Object* o : {&a, &b, &c}) {
    EXPECT_EQ(added.add(o), o);
    EXPECT_EQ(appended.append(o), o);
  }
  EXPECT_EQ(Order(added), "c b a");
  EXPECT_EQ(Order(appended), "a b c");
}

// The list a b a c holds a twice. Removing it takes index 0 and closes the gap, which gives b a c.
// A miss returns null and leaves the size at 4, and a removal does not shrink the capacity.
TEST_F(ListTest, RemoveTakesTheFirstOccurrenceOnly) {
  List list(10);
  for (Object* o : {&a, &b, &a, &c}) list.append(o);
  EXPECT_EQ(list.remove(&d), nullptr);
  EXPECT_EQ(list.size(), 4);
  EXPECT_EQ(list.remove(&a), &a);
  EXPECT_EQ(Order(list), "b a c");
  EXPECT_EQ(list.maxSize(), 10);
}

// Covers an element already in front, one in the middle and the last one. Moving c within a b c d
// shifts a and b back one place and leaves d where it was: c a b d.
TEST_F(ListTest, ToFrontKeepsTheOrderOfTheOthers) {
  List list(10);
  for (Object* o : {&a, &b, &c, &d}) list.append(o);
  EXPECT_EQ(list.toFront(&a), &a);
  EXPECT_EQ(Order(list), "a b c d");
  EXPECT_EQ(list.toFront(&c), &c);
  EXPECT_EQ(Order(list), "c a b d");
  EXPECT_EQ(list.toFront(&d), &d);
  EXPECT_EQ(Order(list), "d c a b");
  Object absent("x");
  EXPECT_EQ(list.toFront(&absent), nullptr);
  EXPECT_EQ(Order(list), "d c a b");
}

TEST_F(ListTest, ToEndReplaceAndFilter) {
  List list(10);
  for (Object* o : {&a, &b, &c}) list.append(o);
  EXPECT_EQ(list.toEnd(&a), &a);
  EXPECT_EQ(Order(list), "b c a");
  EXPECT_EQ(list.toEnd(&d), nullptr);
  // replace returns the element that was displaced, not the new one. The second call finds no c
  // any more, so it returns null and a is not put in again.
  EXPECT_EQ(list.replace(&c, &d), &c);
  EXPECT_EQ(Order(list), "b d a");
  EXPECT_EQ(list.replace(&c, &a), nullptr);
  EXPECT_EQ(Order(list), "b d a");
  // filter adds at the front just what the list lacks: d is present, so b d a stays as it is, then
  // c is absent and gives c b d a.
  list.filter(&d);
  list.filter(&c);
  EXPECT_EQ(Order(list), "c b d a");
}

TEST_F(ListTest, SearchesAndBounds) {
  List list(10);
  EXPECT_EQ(list.isEmpty(), 1);
  // Null is stored like any other element and indexOf finds it. The cast is needed because all
  // items of the braced list must have one type.
  for (Object* o : {&a, static_cast<Object*>(nullptr), &b, &a}) list.append(o);
  EXPECT_EQ(list.isEmpty(), 0);
  EXPECT_EQ(list.indexOf(&a), 0);
  EXPECT_EQ(list.indexOf(nullptr), 1);
  EXPECT_EQ(list.indexOf(&b), 2);
  EXPECT_EQ(list.indexOf(&c), -1);
  EXPECT_EQ(list.contains(&b), 1);
  EXPECT_EQ(list.contains(&c), 0);
  EXPECT_EQ(list.at(3), &a);
  // An index out of range gives null instead of failing. Since a stored null reads the same, at
  // alone cannot tell the two apart.
  EXPECT_EQ(list.at(list.size()), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
}

TEST_F(ListTest, GrowsInStepsOfTen) {
  List list(10);
  Object items[21];
  for (int i = 0; i < 10; ++i) list.append(&items[i]);
  EXPECT_EQ(list.maxSize(), 10);
  // The array grows when an element arrives and no room is left: the 11th takes it from 10 to 20,
  // the 21st from 20 to 30.
  list.append(&items[10]);
  EXPECT_EQ(list.maxSize(), 20);
  for (int i = 11; i < 21; ++i) list.append(&items[i]);
  EXPECT_EQ(list.maxSize(), 30);
  ASSERT_EQ(list.size(), 21);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(list.at(i), &items[i]);

  // A capacity of 0 is allowed, and the first add makes it 10. Growth that multiplied the old
  // capacity would stay at 0.
  List empty(0);
  EXPECT_EQ(empty.maxSize(), 0);
  empty.add(&a);
  EXPECT_EQ(empty.maxSize(), 10);
  EXPECT_EQ(empty.at(0), &a);
}

TEST_F(ListTest, ShowWritesTheHeadLineAndEachElement) {
  List unnamed(10);
  EXPECT_EQ(Shown(unnamed), "{unnamed}: List of size 0, maxSize 10\n");

  List named("symbol tables", 5);
  Object anonymous;
  for (Object* o : {&a, &anonymous, &c}) named.append(o);
  EXPECT_EQ(Shown(named),
            "symbol tables: List of size 3, maxSize 5\n"
            "\ta\n"
            "\t{unnamed}\n"
            "\tc\n");

  // A list is an Object too and can be an element. The inner show ends its own line and the outer
  // one adds another line end, hence the two at the end of the text.
  List outer("outer", 2);
  List inner("inner", 1);
  outer.append(&inner);
  EXPECT_EQ(Shown(outer),
            "outer: List of size 1, maxSize 2\n\tinner: List of size 0, maxSize 1\n\n");
}

// eachPerform reads the size again before each step, so elements that the
// function appends are reached too.
List* performList = nullptr;
// Collects the visited names. It is global, like performList, because the function handed to
// eachPerform receives nothing but the element.
std::string performed;

int AppendWhileShort(Object* o) {
  performed += Shown(*o);
  // Static, because the list stores the pointer and still holds it after this call returns. The
  // size limit of 4 ends the traversal, which would otherwise gain an element at every step.
  static Object extra("x");
  if (performList->size() < 4) performList->append(&extra);
  return 0;
}

TEST_F(ListTest, EachPerformReachesAppendedElements) {
  // Capacity 2 is full from the start, so the array has to grow while eachPerform is running.
  // Visiting a makes the size 3, visiting b makes it 4, and the two x elements add nothing:
  // "abxx".
  List list(2);
  list.append(&a);
  list.append(&b);
  performList = &list;
  performed.clear();
  list.eachPerform(AppendWhileShort);
  EXPECT_EQ(performed, "abxx");
  EXPECT_EQ(list.size(), 4);
}

// Reports its destruction through a counter owned by the test, which must outlive the object.
class Counted : public Object {
 public:
  explicit Counted(int* deaths) : Object("counted"), deaths_(deaths) {}
  ~Counted() override { ++*deaths_; }

 private:
  int* deaths_;
};

TEST_F(ListTest, EachDeleteDestroysElementsAndKeepsCapacity) {
  int deaths = 0;
  List list(10);
  // Twelve elements, one of them null, give 11 destructions and push the capacity to 20. They come
  // from new because eachDelete deletes them.
  for (int i = 0; i < 12; ++i) list.append(i == 5 ? nullptr : new Counted(&deaths));
  list.eachDelete();
  EXPECT_EQ(deaths, 11);
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(list.isEmpty(), 1);
  EXPECT_EQ(list.maxSize(), 20);
}

TEST_F(ListTest, DestroyingAListLeavesItsElements) {
  int deaths = 0;
  // Declared after the counter, so it is destroyed first and its destructor still has a valid int
  // to write to.
  Counted element(&deaths);
  {
    List* list = new List("owner", 1);
    list->append(&element);
    // Deleting through the base pointer relies on Object's virtual destructor to run that of List.
    // Had that deleted the elements, the count would be 1.
    Object* asObject = list;
    delete asObject;
  }
  EXPECT_EQ(deaths, 0);
}

TEST(List, AddAtFullCapacityKeepsTheOrder) {
  Object a("a"), b("b"), c("c");
  // The second add must grow the array and shift the elements in the same call. Capacity goes from
  // 1 to 11, and the third add fits.
  List list(1);
  for (Object* o : {&a, &b, &c}) list.add(o);
  EXPECT_EQ(list.maxSize(), 11);
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.at(0), &c);
  EXPECT_EQ(list.at(1), &b);
  EXPECT_EQ(list.at(2), &a);
}

}  // namespace
