// The pool of objects: each made where it stays, and every one destroyed with
// the pool.
#include "support/pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Counted {
  Counted(int value, int& alive) : value(value), alive(alive) { ++alive; }
  ~Counted() { --alive; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  int value;
  int& alive;
  std::string text = std::string(40, 'x');  ///< a member that owns memory of its own
};

TEST(Pool, ObjectsStayWhereTheyWereMadeAndDieWithThePool) {
  int alive = 0;
  {
    Pool<Counted> pool;
    std::vector<Counted*> made;
    // Enough to fill the small blocks and several of a huge page's worth.
    for (int i = 0; i < 200000; ++i) made.push_back(&pool.make(i, alive));
    EXPECT_EQ(alive, 200000);
    for (int i = 0; i < 200000; ++i) ASSERT_EQ(made[static_cast<size_t>(i)]->value, i);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
