// Hash tables of named objects and a search list of such tables asked in
// order. The tables never own the objects put in them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "support/largememory.h"
#include "support/list.h"
#include "support/shorttext.h"

class TblList;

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
  ~HashTbl() override;

  /// Puts o first in the bucket its hash gives.
  Object* add(Object* o);
  /// add for an object whose name has the NameHash given (see expect).
  Object* add(Object* o, size_t hash);
  /// Takes o out of its bucket (by identity); null if it is not there.
  Object* remove(Object* o);
  /// The most recently added object named name, or null.
  Object* lookup(const char* name);
  /// lookup with the name's NameHash already worked out.
  Object* lookup(std::string_view name, size_t hash);
  /// Tells the table that an object of the name is about to be added: it
  /// starts fetching the place where the name goes, so that the work of
  /// making the object hides the wait. Returns the name's NameHash.
  size_t expect(std::string_view name) const;
  /// Writes the name and the bucket statistics.
  void show(std::ostream& out) const override;
  /// Empties every bucket; the objects are not destroyed.
  void clear();

  int size() const { return static_cast<int>(counts_.size()); }

  /// The hash under which a name is held (independent of the buckets).
  static size_t NameHash(std::string_view name);

 private:
  /// A name that has been added is known by the object a lookup finds, the
  /// one of that name added last; the object holds the name's text. The few
  /// names that have had more than one object keep the earlier ones apart,
  /// and a name all of whose objects have been removed keeps a copy of its
  /// text apart, for the index still holds it.
  using Name = Object*;
  /// A place of the index: the number of a name, with the high half of the
  /// name's hash (its tag), so that a probe passes other names without
  /// reading them. The tag's high bits choose the name's first slot.
  struct Slot {
    int32_t index = -1;  ///< -1: free
    uint32_t tag = 0;
  };
  static uint32_t TagOf(size_t hash) { return static_cast<uint32_t>(uint64_t{hash} >> 32); }

  /// The number of the bucket o belongs to.
  unsigned bucketOf(const Object* o) const;
  /// True when a lookup by o's name reaches o's bucket.
  bool findable(const Object* o, unsigned bucket) const;
  /// The index of the name, or -1.
  int find(std::string_view name, size_t hash) const;
  /// Makes twice as many slots and places every name again.
  void rehash();
  /// The first slot a name of that tag may take.
  size_t home(uint32_t tag) const { return tag >> (32 - slotBits_); }
  /// Puts the slot's name in the first free slot from its home on.
  void place(Slot placed);
  /// The object a lookup of the name of that number finds, or null.
  Name& nameAt(size_t index) const;
  /// The text of the name of that number.
  std::string_view textOf(size_t index) const;
  /// A new name at the end, found by o.
  size_t newName(Object* o);
  /// Takes o, which a lookup of the name of that number finds, out of the
  /// name's objects; the one added before it is found next.
  void removeLatest(size_t index);
  /// Gives back the blocks of the names.
  void freeNames();

  /// The search list this table is in; told of every change to a name.
  TblList* searchedBy_ = nullptr;
  friend class TblList;

  std::vector<int> counts_;  ///< the number of objects in each bucket
  /// Every name added since the table was made or cleared, in blocks that
  /// never move: block k has room for FIRST_NAMES << k names, so a table of
  /// a few names stays small and one of many copies none of them as it
  /// grows. A name is made in its block when it is added: the room not yet
  /// used costs the system nothing, for the blocks are not laid on huge
  /// pages, where the first name of a block would take 2 MB.
  std::vector<Name*> nameBlocks_;
  size_t nameCount_ = 0;
  static constexpr size_t FIRST_NAMES = 16;
  /// The objects of a name added before the one a lookup finds, the latest
  /// last, by the name's number: only names that have had more than one.
  std::unordered_map<size_t, std::vector<Object*>> earlier_;
  /// The text of each name none of whose objects is left, by its number.
  std::unordered_map<size_t, std::string> removed_;
  std::vector<Slot, LargeAllocator<Slot>> slots_;  ///< open addressing over the names
  int slotBits_ = 0;  ///< slots_ has 2^slotBits_ slots (when it has any)
  /// Every other object (unnamed, or hashed apart from its name) with its bucket.
  std::vector<std::pair<Object*, unsigned>> others_;
};

inline size_t HashTbl::NameHash(std::string_view name) {
  // Eight characters at a time, each word mixed in by a multiply.
  constexpr uint64_t MIX = 0x9E3779B97F4A7C15ull;
  uint64_t hash = name.size() * MIX;
  const char* p = name.data();
  size_t left = name.size();
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    hash = (hash ^ word) * MIX;
    hash ^= hash >> 29;
  }
  if (left > 0) {
    // The last one to seven characters, read in loads of a fixed size (two
    // that may overlap, or the first, middle and last character).
    uint64_t word;
    if (left >= 4) {
      uint32_t first, last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + left - 4, 4);
      word = first | uint64_t{last} << 32;
    } else {
      auto at = [p](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
      word = at(0) | at(left / 2) << 8 | at(left - 1) << 16;
    }
    hash = (hash ^ word) * MIX;
    hash ^= hash >> 29;
  }
  // A last mix brings the high bits, where a multiply leaves the effect of a
  // name's last characters, down to the low ones that choose a slot.
  hash ^= hash >> 32;
  hash *= MIX;
  hash ^= hash >> 29;
  return static_cast<size_t>(hash);
}

/// A list of tables searched one after the other. What a lookup found (or
/// that it found nothing) is kept in a small index of its own, one name to a
/// slot, so that a name asked again costs one probe instead of one in each
/// table; a slot goes to the first name of its hash and is given again when
/// that name's answer no longer holds. A table
/// that gains or loses an object of a name tells the list to ask its tables
/// again for that name. Names of one character (the parentheses and braces
/// the statements look up) have a slot each of their own.
class TblList : public List {
 public:
  using List::List;
  ~TblList() override;
  /// Puts the table in front of the others: it is asked first.
  HashTbl* add(HashTbl* table);
  /// The object of the first table, in list order, that has the name.
  Object* lookup(std::string_view name) {
    if (name.size() == 1) {
      const KnownChar& known = knownChars_[static_cast<unsigned char>(name[0])];
      return known.fresh ? known.found : lookupChar(name);
    }
    size_t hash = HashTbl::NameHash(name);
    if (!known_.empty()) {
      const Known& known = known_[hash & (KNOWN_SLOTS - 1)];
      if (known.fresh && known.hash == hash && known.name.size() == name.size() &&
          SameText(known.name.data(), name.data(), name.size()))
        return known.found;
    }
    return lookup(name, hash);
  }
  /// Removes o from the first table that holds it.
  Object* remove(Object* o);

  /// A table of the list changed what a lookup of the name gives.
  void changed(std::string_view name, size_t hash);
  /// A table of the list was emptied.
  void changedAll();

 private:
  /// The slots of the index: enough for every name a room uses again and
  /// again, few enough to stay in the processor's cache.
  static constexpr size_t KNOWN_SLOTS = 1024;

  /// A name asked for, with the object its lookup gave while fresh.
  struct Known {
    size_t hash = 0;
    std::string name;
    Object* found = nullptr;
    bool fresh = false;
  };
  /// The answer for a name of one character, while fresh.
  struct KnownChar {
    Object* found = nullptr;
    bool fresh = false;
  };
  /// lookup of a name its slot does not hold: asks the tables and keeps the
  /// answer in the slot.
  Object* lookup(std::string_view name, size_t hash);
  /// lookup of a name of one character whose answer is not fresh.
  Object* lookupChar(std::string_view name);
  /// The first object of the name in the tables, in list order.
  Object* ask(std::string_view name, size_t hash);

  std::vector<Known> known_;         ///< the slots, by the name's hash; made at the first lookup
  std::vector<size_t> knownHashes_;  ///< the hash each slot holds, side by side
  std::array<KnownChar, 256> knownChars_{};  ///< the names of one character, by the character
};
