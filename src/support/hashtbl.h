// Hash tables of named objects and a search list of such tables asked in
// order. The tables never own the objects put in them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

/// A table of named objects in a fixed number of buckets. An object belongs
/// to the bucket its hash gives; a lookup by name finds, in the bucket the
/// name's HashStr gives, the object of that name added last. Only the count
/// of each bucket is kept as such: the objects are held by name, each name
/// with its objects in the order they were added, so that a lookup takes the
/// same time however many objects share a bucket.
class HashTbl : public Object {
 public:
  HashTbl(int size, const char* name);

  /// Puts o first in the bucket its hash gives.
  Object* add(Object* o);
  /// Takes o out of its bucket (by identity); null if it is not there.
  Object* remove(Object* o);
  /// The most recently added object named name, or null.
  Object* lookup(const char* name);
  /// lookup with the name's NameHash already worked out.
  Object* lookup(std::string_view name, size_t hash);
  /// Writes the name and the bucket statistics.
  void show(std::ostream& out) const override;
  /// Empties every bucket; the objects are not destroyed.
  void clear();

  int size() const { return static_cast<int>(counts_.size()); }

  /// The hash under which a name is held (independent of the buckets).
  static size_t NameHash(std::string_view name);

 private:
  /// A name that has been added, with the objects of that name a lookup can
  /// find, the latest last (none once they have all been removed).
  struct Name {
    std::string text;
    size_t hash;
    std::vector<Object*> objects;
  };

  /// The number of the bucket o belongs to.
  unsigned bucketOf(const Object* o) const;
  /// True when a lookup by o's name reaches o's bucket.
  bool findable(const Object* o, unsigned bucket) const;
  /// The index in names_ of the name, or -1.
  int find(std::string_view name, size_t hash) const;
  /// The entry of the name, made when it is new.
  Name& entry(std::string_view name);
  /// Makes twice as many slots and places every name again.
  void rehash();

  std::vector<int> counts_;  ///< the number of objects in each bucket
  std::vector<Name> names_;  ///< every name added since the table was made or cleared
  std::vector<int> slots_;   ///< open addressing over names_: an index, or -1 when free
  /// Every other object (unnamed, or hashed apart from its name) with its bucket.
  std::vector<std::pair<Object*, unsigned>> others_;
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
