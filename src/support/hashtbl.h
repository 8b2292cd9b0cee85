// Hash tables of named objects, chained through lists, and a search list of
// such tables asked in order. The tables never own the objects put in them.
#pragma once

#include <memory>
#include <vector>

#include "support/list.h"

/// One bucket: a list that can be searched by name.
class HashList : public List {
 public:
  HashList() : List(10) {}
  /// The first element named name, moved to the front of the bucket; or null.
  Object* lookup(const char* name);
  /// Writes "\tsize: ", the element count and "\n" on standard output.
  virtual void show();
  using List::show;
};

class HashTbl : public Object {
 public:
  HashTbl(int size, const char* name);

  /// Puts o first in the bucket its hash gives.
  Object* add(Object* o);
  /// Takes o out of its bucket (by identity); null if it is not there.
  Object* remove(Object* o);
  /// The most recently added object named name, or null.
  Object* lookup(const char* name);
  /// Writes the name and the bucket statistics.
  void show(std::ostream& out) const override;
  /// Empties every bucket; the objects are not destroyed.
  void clear();

  int size() const { return static_cast<int>(buckets_.size()); }

 private:
  HashList& bucketOf(const Object* o);
  std::vector<std::unique_ptr<HashList>> buckets_;
};

/// A list of tables searched one after the other.
class TblList : public List {
 public:
  using List::List;
  /// The object of the first table, in list order, that has the name.
  Object* lookup(const char* name);
  /// Removes o from the first table that holds it.
  Object* remove(Object* o);
};
