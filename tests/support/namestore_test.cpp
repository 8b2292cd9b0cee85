// Names kept for objects by a store: each object finds its own name whole,
// short or longer than a block, and the store outlives none of them.
#include "support/namestore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(NameStore, ObjectsReferToTheirKeptNamesWhole) {
  NameStore store;
  std::vector<std::string> names;
  for (size_t length : {0u, 1u, 12u, 40u, 100000u, 13u}) names.push_back(std::string(length, 'n'));
  for (int i = 0; i < 5000; ++i) names.push_back("room.variable" + std::to_string(i));
  std::vector<std::unique_ptr<Object>> objects;
  for (const std::string& name : names)
    objects.push_back(std::make_unique<Object>(store.keep(name)));
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(objects[i]->nameView(), names[i]) << i;
    ASSERT_STREQ(objects[i]->name(), names[i].c_str()) << i;
    ASSERT_EQ(objects[i]->hash(89), HashStr(names[i].c_str(), 89)) << i;
  }
}

}  // namespace
