// The hash tables: buckets searched by name with move-to-front, tables that
// count each object in the bucket its hash gives, find objects by name through
// an open-addressed index of the names and show their statistics, and the
// search list that asks its tables in order, working out a name's hash once.
#include "support/hashtbl.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

Object* HashList::lookup(const char* name) {
  for (int i = 0; i < size(); ++i) {
    Object* o = at(i);
    if (o && o->name() && std::strcmp(o->name(), name) == 0) return toFront(o);
  }
  return nullptr;
}

void HashList::show() {
  std::printf("\tsize: %d\n", size());
  std::fflush(stdout);
}

HashTbl::HashTbl(int size, const char* name) : Object(name) {
  counts_.resize(static_cast<size_t>(std::max(size, 1)));
}

HashTbl::~HashTbl() {
  freeNames();
}

unsigned HashTbl::bucketOf(const Object* o) const {
  return o->hash(static_cast<unsigned>(counts_.size()));
}

bool HashTbl::findable(const Object* o, unsigned bucket) const {
  return o->name() && o->nameHash(static_cast<unsigned>(counts_.size())) == bucket;
}

namespace {

/// The room of the name block of that number, and the number of its first name.
constexpr size_t BlockRoom(size_t first, size_t block) {
  return first << block;
}
constexpr size_t BlockStart(size_t first, size_t block) {
  return first * ((size_t{1} << block) - 1);
}

}  // namespace

HashTbl::Name& HashTbl::nameAt(size_t index) const {
  auto block = static_cast<size_t>(std::bit_width(index / FIRST_NAMES + 1) - 1);
  return nameBlocks_[block][index - BlockStart(FIRST_NAMES, block)];
}

std::string_view HashTbl::textOf(size_t index) const {
  const Object* latest = nameAt(index);
  return latest ? latest->nameView() : std::string_view(removed_.at(index));
}

int HashTbl::find(std::string_view name, size_t hash) const {
  if (slots_.empty()) return -1;
  size_t mask = slots_.size() - 1;
  uint32_t tag = TagOf(hash);
  for (size_t slot = home(tag);; slot = (slot + 1) & mask) {
    const Slot& at = slots_[slot];
    if (at.index < 0) return -1;
    if (at.tag == tag && textOf(static_cast<size_t>(at.index)) == name) return at.index;
  }
}

size_t HashTbl::expect(std::string_view name) const {
  size_t hash = NameHash(name);
  if (!slots_.empty()) __builtin_prefetch(&slots_[home(TagOf(hash))]);
  return hash;
}

void HashTbl::place(Slot placed) {
  size_t mask = slots_.size() - 1;
  size_t slot = home(placed.tag);
  while (slots_[slot].index >= 0) slot = (slot + 1) & mask;
  slots_[slot] = placed;
}

void HashTbl::rehash() {
  // The slots are in the order of their tags' high bits, which choose a
  // name's first slot: going through the old slots in order places the
  // names in the new ones in order too, without reading the names.
  std::vector<Slot, LargeAllocator<Slot>> old(std::max<size_t>(16, 2 * slots_.size()));
  old.swap(slots_);
  slotBits_ = std::bit_width(slots_.size()) - 1;
  for (const Slot& at : old)
    if (at.index >= 0) place(at);
}

size_t HashTbl::newName(Object* o) {
  size_t blocks = nameBlocks_.size();
  if (nameCount_ == BlockStart(FIRST_NAMES, blocks))
    nameBlocks_.push_back(std::allocator<Name>().allocate(BlockRoom(FIRST_NAMES, blocks)));
  nameAt(nameCount_) = o;
  return nameCount_++;
}

void HashTbl::removeLatest(size_t index) {
  Name& latest = nameAt(index);
  auto more = earlier_.find(index);
  if (more == earlier_.end()) {
    removed_.emplace(index, latest->nameView());
    latest = nullptr;
    return;
  }
  latest = more->second.back();
  more->second.pop_back();
  if (more->second.empty()) earlier_.erase(more);
}

void HashTbl::freeNames() {
  for (size_t block = 0; block < nameBlocks_.size(); ++block)
    std::allocator<Name>().deallocate(nameBlocks_[block], BlockRoom(FIRST_NAMES, block));
  nameBlocks_.clear();
  nameCount_ = 0;
  earlier_.clear();
  removed_.clear();
}

Object* HashTbl::add(Object* o) {
  return add(o, o->name() ? NameHash(o->nameView()) : 0);
}

Object* HashTbl::add(Object* o, size_t hash) {
  unsigned bucket = bucketOf(o);
  ++counts_[bucket];
  if (findable(o, bucket)) {
    std::string_view name = o->nameView();
    int found = find(name, hash);
    if (found < 0) {
      size_t index = newName(o);
      // At most three slots in four are taken: a probe reads a few slots at
      // most, side by side.
      if (4 * nameCount_ > 3 * slots_.size()) rehash();
      place({static_cast<int32_t>(index), TagOf(hash)});
    } else {
      auto index = static_cast<size_t>(found);
      Name& latest = nameAt(index);
      // Most names have one object: the earlier ones are kept apart.
      if (latest)
        earlier_[index].push_back(latest);
      else
        removed_.erase(index);
      latest = o;
    }
    if (searchedBy_) searchedBy_->changed(name, hash);
  } else
    others_.emplace_back(o, bucket);
  return o;
}

Object* HashTbl::remove(Object* o) {
  unsigned bucket = bucketOf(o);
  // The first occurrence in a bucket is the one added last.
  if (findable(o, bucket)) {
    std::string_view name = o->nameView();
    size_t hash = NameHash(name);
    int found = find(name, hash);
    if (found < 0) return nullptr;
    auto index = static_cast<size_t>(found);
    if (nameAt(index) == o) {
      removeLatest(index);
    } else {
      auto more = earlier_.find(index);
      if (more == earlier_.end()) return nullptr;
      std::vector<Object*>& earlier = more->second;
      auto at = std::find(earlier.rbegin(), earlier.rend(), o);
      if (at == earlier.rend()) return nullptr;
      earlier.erase(std::next(at).base());
      if (earlier.empty()) earlier_.erase(more);
    }
    if (searchedBy_) searchedBy_->changed(name, hash);
  } else {
    auto found = std::find(others_.rbegin(), others_.rend(), std::make_pair(o, bucket));
    if (found == others_.rend()) return nullptr;
    others_.erase(std::next(found).base());
  }
  --counts_[bucket];
  return o;
}

Object* HashTbl::lookup(std::string_view name, size_t hash) {
  int index = find(name, hash);
  if (index < 0) return nullptr;
  return nameAt(static_cast<size_t>(index));
}

Object* HashTbl::lookup(const char* name) {
  return lookup(name, NameHash(name));
}

void HashTbl::clear() {
  if (searchedBy_) searchedBy_->changedAll();
  std::fill(counts_.begin(), counts_.end(), 0);
  freeNames();
  slotBits_ = 0;
  slots_.clear();
  others_.clear();
}

void HashTbl::show(std::ostream& out) const {
  int total = 0, largest = 0, smallest = 32767;
  for (int count : counts_) {
    total += count;
    largest = std::max(largest, count);
    smallest = std::min(smallest, count);
  }
  Object::show(out);
  out << ": HashTbl of size " << size() << "\n";
  out << "\tnumber of elements: " << total << "\n";
  out << "\tmax = " << largest << " min = " << smallest << " avg = " << total / size() << "\n";
}

TblList::~TblList() {
  for (int i = 0; i < size(); ++i) static_cast<HashTbl*>(at(i))->searchedBy_ = nullptr;
}

HashTbl* TblList::add(HashTbl* table) {
  List::add(table);
  table->searchedBy_ = this;
  changedAll();
  return table;
}

Object* TblList::ask(std::string_view name, size_t hash) {
  Object* found = nullptr;
  for (int i = 0; i < size() && !found; ++i)
    found = static_cast<HashTbl*>(at(i))->lookup(name, hash);
  return found;
}

Object* TblList::lookupChar(std::string_view name) {
  KnownChar& known = knownChars_[static_cast<unsigned char>(name[0])];
  known.found = ask(name, HashTbl::NameHash(name));
  known.fresh = true;
  return known.found;
}

Object* TblList::lookup(std::string_view name, size_t hash) {
  Object* found = ask(name, hash);
  if (known_.empty()) {
    known_.resize(KNOWN_SLOTS);
    knownHashes_.resize(KNOWN_SLOTS);
  }
  Known& known = known_[hash & (KNOWN_SLOTS - 1)];
  // A slot keeps the first name it was given for as long as that name's
  // answer holds: the words of a room are asked for from its start on.
  if (known.fresh) return found;
  known.hash = hash;
  knownHashes_[hash & (KNOWN_SLOTS - 1)] = hash;
  known.name.assign(name);
  known.found = found;
  known.fresh = true;
  return found;
}

void TblList::changed(std::string_view name, size_t hash) {
  if (name.size() == 1) knownChars_[static_cast<unsigned char>(name[0])].fresh = false;
  // Most names a table gains were never asked for: the small array of the
  // slots' hashes tells so without reading the slots.
  if (known_.empty() || knownHashes_[hash & (KNOWN_SLOTS - 1)] != hash) return;
  Known& known = known_[hash & (KNOWN_SLOTS - 1)];
  if (known.name == name) known.fresh = false;
}

void TblList::changedAll() {
  for (Known& known : known_) known.fresh = false;
  for (KnownChar& known : knownChars_) known.fresh = false;
}

Object* TblList::remove(Object* o) {
  for (int i = 0; i < size(); ++i)
    if (static_cast<HashTbl*>(at(i))->remove(o)) return o;
  return nullptr;
}
