// Tests of the hash tables: HashList lookup with move-to-front and its size
// line, HashTbl add/lookup/remove with names that repeat or differ in case,
// the statistics that show writes, and the search order of a TblList, whose
// index of names asked follows every change to its tables.
#include "support/hashtbl.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Shown(const Object& o) {
  std::ostringstream out;
  o.show(out);
  return out.str();
}

TEST(HashList, LookupMovesTheHitToTheFront) {
  HashList bucket;
  Object a("a"), b("b"), c("c"), unnamed;
  for (Object* o : {&a, &unnamed, &b, &c}) bucket.append(o);
  EXPECT_EQ(bucket.lookup("c"), &c);
  EXPECT_EQ(bucket.at(0), &c);
  EXPECT_EQ(bucket.at(1), &a);
  EXPECT_EQ(bucket.at(2), &unnamed);
  EXPECT_EQ(bucket.at(3), &b);
  EXPECT_EQ(bucket.lookup("C"), nullptr);
  EXPECT_EQ(bucket.lookup("{unnamed}"), nullptr);
  EXPECT_EQ(bucket.at(0), &c);
  EXPECT_EQ(bucket.maxSize(), 10);
  EXPECT_EQ(bucket.name(), nullptr);
}

TEST(HashList, ShowWritesTheSizeOnStandardOutput) {
  HashList bucket;
  Object a("a"), b("b");
  bucket.add(&a);
  bucket.add(&b);
  testing::internal::CaptureStdout();
  bucket.show();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\tsize: 2\n");
}

TEST(HashTbl, ShowWritesTheBucketStatistics) {
  HashTbl empty(253, "symbols");
  EXPECT_EQ(Shown(empty),
            "symbols: HashTbl of size 253\n"
            "\tnumber of elements: 0\n"
            "\tmax = 0 min = 0 avg = 0\n");

  // a, c and e hash to bucket 1 of 2, b and d to bucket 0.
  HashTbl two(2, "two");
  Object a("a"), b("b"), c("c"), d("d"), e("e");
  for (Object* o : {&a, &b, &c, &d, &e}) two.add(o);
  EXPECT_EQ(Shown(two),
            "two: HashTbl of size 2\n"
            "\tnumber of elements: 5\n"
            "\tmax = 3 min = 2 avg = 2\n");
}

TEST(HashTbl, LatestOfTheSameNameShadowsTheEarlier) {
  HashTbl table(89, "variables");
  Object first("count"), second("count");
  EXPECT_EQ(table.add(&first), &first);
  EXPECT_EQ(table.add(&second), &second);
  EXPECT_EQ(table.lookup("count"), &second);
  EXPECT_EQ(table.remove(&second), &second);
  EXPECT_EQ(table.lookup("count"), &first);
  EXPECT_EQ(table.remove(&second), nullptr);
  EXPECT_EQ(table.lookup("nothing"), nullptr);

  // One taken from between the others, and one of a name that was never added.
  Object third("count");
  table.add(&second);
  table.add(&third);
  EXPECT_EQ(table.remove(&second), &second);
  EXPECT_EQ(table.lookup("count"), &third);
  EXPECT_EQ(table.remove(&third), &third);
  EXPECT_EQ(table.lookup("count"), &first);
  Object alone("alone"), stranger("alone");
  table.add(&alone);
  EXPECT_EQ(table.remove(&stranger), nullptr);
  EXPECT_EQ(table.lookup("alone"), &alone);
}

TEST(HashTbl, ANameWhoseObjectsAreGoneIsFoundAgainWhenAdded) {
  // The table knows a name by its objects; once every object of a name has
  // been taken out and destroyed, the name still tells lookups apart.
  HashTbl table(89, "variables");
  std::vector<std::unique_ptr<Object>> kept;
  auto gone = std::make_unique<Object>("a.name.that.is.gone");
  auto shadowed = std::make_unique<Object>("a.name.that.is.gone");
  table.add(gone.get());
  table.add(shadowed.get());
  for (int i = 0; i < 2000; ++i) {
    kept.push_back(std::make_unique<Object>(("n" + std::to_string(i)).c_str()));
    table.add(kept.back().get());
  }
  EXPECT_EQ(table.remove(shadowed.get()), shadowed.get());
  EXPECT_EQ(table.remove(gone.get()), gone.get());
  EXPECT_EQ(table.remove(gone.get()), nullptr);
  gone.reset();
  shadowed.reset();
  for (int i = 2000; i < 5000; ++i) {  // the index grows past the gone name
    kept.push_back(std::make_unique<Object>(("n" + std::to_string(i)).c_str()));
    table.add(kept.back().get());
  }
  EXPECT_EQ(table.lookup("a.name.that.is.gone"), nullptr);
  Object back("a.name.that.is.gone");
  table.add(&back);
  EXPECT_EQ(table.lookup("a.name.that.is.gone"), &back);
  for (int i = 0; i < 5000; ++i)
    ASSERT_EQ(table.lookup(("n" + std::to_string(i)).c_str()), kept[static_cast<size_t>(i)].get());
}

TEST(HashTbl, NamesAreComparedWithTheirCase) {
  HashTbl table(1, "one");
  Object lower("room"), upper("Room");
  table.add(&lower);
  table.add(&upper);
  EXPECT_EQ(table.lookup("room"), &lower);
  EXPECT_EQ(table.lookup("Room"), &upper);
  EXPECT_EQ(table.lookup("ROOM"), nullptr);
}

TEST(HashTbl, UnnamedObjectsCanBeAddedAndRemovedButNotFound) {
  HashTbl table(7, "t");
  Object unnamed;
  table.add(&unnamed);
  EXPECT_EQ(table.lookup("{unnamed}"), nullptr);
  EXPECT_EQ(table.remove(&unnamed), &unnamed);
  EXPECT_EQ(table.remove(&unnamed), nullptr);
}

TEST(HashTbl, ClearAndDestructionLeaveTheObjects) {
  Object kept("kept");
  {
    HashTbl table(3, "t");
    table.add(&kept);
    table.clear();
    EXPECT_EQ(table.lookup("kept"), nullptr);
    table.add(&kept);
  }
  EXPECT_STREQ(kept.name(), "kept");
}

TEST(HashTbl, ManyNamesInFewBuckets) {
  HashTbl table(3, "t");
  std::vector<std::unique_ptr<Object>> objects;
  for (int i = 0; i < 40; ++i) {
    objects.push_back(std::make_unique<Object>(("n" + std::to_string(i)).c_str()));
    table.add(objects.back().get());
  }
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(table.lookup(("n" + std::to_string(i)).c_str()), objects[i].get());
}

/// Enough names that the table grows many times and its arrays reach the
/// size laid on huge pages; names that repeat, a name longer than a block of
/// text, removals, and a table cleared and filled again.
TEST(HashTbl, ManyNamesThroughGrowthRemovalAndClear) {
  HashTbl table(89, "variables");
  const int count = 300000;
  std::vector<std::unique_ptr<Object>> objects, again;
  const std::string longName(100000, 'x');
  auto nameOf = [](int i) { return "v" + std::to_string(i); };
  for (int i = 0; i < count; ++i) {
    objects.push_back(std::make_unique<Object>(nameOf(i).c_str()));
    table.add(objects.back().get());
    if (i % 7 == 0) {  // a second object of the name shadows the first
      again.push_back(std::make_unique<Object>(nameOf(i).c_str()));
      table.add(again.back().get());
    }
    if (i == count / 2) {
      objects.push_back(std::make_unique<Object>(longName.c_str()));
      table.add(objects.back().get());
    }
  }
  Object* longObject = objects[static_cast<size_t>(count / 2 + 1)].get();
  EXPECT_EQ(table.lookup(longName.c_str()), longObject);
  EXPECT_EQ(table.lookup(longName.substr(1).c_str()), nullptr);
  for (int i = 0, shadowed = 0; i < count; ++i) {
    size_t at = static_cast<size_t>(i + (i > count / 2 ? 1 : 0));
    Object* expected =
        i % 7 == 0 ? again[static_cast<size_t>(shadowed++)].get() : objects[at].get();
    ASSERT_EQ(table.lookup(nameOf(i).c_str()), expected) << nameOf(i);
  }
  EXPECT_EQ(table.lookup(nameOf(count).c_str()), nullptr);
  // Taking the second object out shows the first again; taking the only one out, none.
  EXPECT_EQ(table.remove(again[1].get()), again[1].get());
  EXPECT_EQ(table.lookup(nameOf(7).c_str()), objects[7].get());
  EXPECT_EQ(table.remove(objects[8].get()), objects[8].get());
  EXPECT_EQ(table.lookup(nameOf(8).c_str()), nullptr);

  table.clear();
  EXPECT_EQ(table.lookup(nameOf(9).c_str()), nullptr);
  EXPECT_EQ(table.lookup(longName.c_str()), nullptr);
  table.add(objects[9].get());
  table.add(longObject);
  EXPECT_EQ(table.lookup(nameOf(9).c_str()), objects[9].get());
  EXPECT_EQ(table.lookup(longName.c_str()), longObject);
  EXPECT_EQ(table.lookup(nameOf(10).c_str()), nullptr);
}

class TblListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (HashTbl* table : {&symbols, &vars, &flags}) search.add(table);
  }
  HashTbl symbols{253, "symbols"}, vars{89, "variables"}, flags{89, "flags"};
  HashTbl later{17, "later"};  ///< put in the list by a test
  TblList search{"symbol tables", 5};
};

TEST_F(TblListTest, TheTableAddedLastIsAskedFirst) {
  Object inSymbols("x"), inVars("x"), onlySymbols("y");
  symbols.add(&inSymbols);
  vars.add(&inVars);
  symbols.add(&onlySymbols);
  EXPECT_EQ(search.lookup("x"), &inVars);
  EXPECT_EQ(search.lookup("y"), &onlySymbols);
  EXPECT_EQ(search.lookup("z"), nullptr);
  EXPECT_EQ(Shown(*search.at(0)).substr(0, 5), "flags");
}

TEST_F(TblListTest, RemoveStopsAtTheFirstTableHoldingTheObject) {
  Object shared("s");
  symbols.add(&shared);
  vars.add(&shared);
  EXPECT_EQ(search.remove(&shared), &shared);
  EXPECT_EQ(vars.lookup("s"), nullptr);
  EXPECT_EQ(symbols.lookup("s"), &shared);
  EXPECT_EQ(search.remove(&shared), &shared);
  EXPECT_EQ(search.remove(&shared), nullptr);
  EXPECT_EQ(search.lookup("s"), nullptr);
}

TEST_F(TblListTest, ALookupFollowsEveryChangeToItsTables) {
  // A name of one character and a longer one: each has its own kind of slot.
  for (const char* name : {"x", "door.open"}) {
    SCOPED_TRACE(name);
    Object inSymbols(name), inVars(name), inFlags(name);
    EXPECT_EQ(search.lookup(name), nullptr);
    symbols.add(&inSymbols);
    EXPECT_EQ(search.lookup(name), &inSymbols);
    flags.add(&inFlags);
    vars.add(&inVars);
    EXPECT_EQ(search.lookup(name), &inFlags);
    EXPECT_EQ(search.remove(&inFlags), &inFlags);
    EXPECT_EQ(search.lookup(name), &inVars);
    vars.remove(&inVars);
    EXPECT_EQ(search.lookup(name), &inSymbols);
    symbols.clear();
    EXPECT_EQ(search.lookup(name), nullptr);
    later.add(&inVars);
    search.add(&later);
    EXPECT_EQ(search.lookup(name), &inVars);
    later.remove(&inVars);  // the objects end with this round; the list keeps `later`
  }
}

TEST_F(TblListTest, ManyDifferentNamesLeaveEveryLookupRight) {
  std::vector<std::unique_ptr<Object>> objects;
  for (int i = 0; i < 100000; ++i) {
    std::string name = "n" + std::to_string(i);
    EXPECT_EQ(search.lookup(name), nullptr);
    if (i % 1000 == 0) {
      objects.push_back(std::make_unique<Object>(name.c_str()));
      vars.add(objects.back().get());
    }
  }
  for (int i = 0; i < 100000; i += 500)
    EXPECT_EQ(search.lookup("n" + std::to_string(i)),
              i % 1000 == 0 ? objects[static_cast<size_t>(i / 1000)].get() : nullptr);
}

TEST(HashTbl, StatisticsCountEmptyBuckets) {
  HashTbl table(3, "three");
  Object a("a");  // 97 % 3 = 1
  table.add(&a);
  std::ostringstream shown;
  table.show(shown);
  EXPECT_EQ(shown.str(),
            "three: HashTbl of size 3\n\tnumber of elements: 1\n\tmax = 1 min = 0 avg = 0\n");
}

TEST(HashTbl, NamesAboveAsciiAreFoundInTheirBucket) {
  HashTbl table(253, "symbols");
  Object accented("\xe9t\xe9"), plain("ete");
  table.add(&accented);
  table.add(&plain);
  EXPECT_EQ(table.lookup("\xe9t\xe9"), &accented);
  EXPECT_EQ(table.lookup("ete"), &plain);
  EXPECT_EQ(table.remove(&accented), &accented);
  EXPECT_EQ(table.lookup("\xe9t\xe9"), nullptr);
}

}  // namespace
