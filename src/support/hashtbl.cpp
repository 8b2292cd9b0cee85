// The hash tables: buckets searched by name with move-to-front, tables that
// count each object in the bucket its hash gives, find objects by name through
// an open-addressed index of the names and show their statistics, and the
// search list that asks its tables in order, working out a name's hash once.
#include "support/hashtbl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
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

unsigned HashTbl::bucketOf(const Object* o) const {
  return o->hash(static_cast<unsigned>(counts_.size()));
}

bool HashTbl::findable(const Object* o, unsigned bucket) const {
  return o->name() && o->nameHash(static_cast<unsigned>(counts_.size())) == bucket;
}

int HashTbl::find(std::string_view name, size_t hash) const {
  if (slots_.empty()) return -1;
  size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    int index = slots_[slot];
    if (index < 0) return -1;
    const Name& entry = names_[static_cast<size_t>(index)];
    if (entry.hash == hash && entry.text == name) return index;
  }
}

void HashTbl::rehash() {
  slots_.assign(std::max<size_t>(16, 2 * slots_.size()), -1);
  size_t mask = slots_.size() - 1;
  for (size_t index = 0; index < names_.size(); ++index) {
    size_t slot = names_[index].hash & mask;
    while (slots_[slot] >= 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<int>(index);
  }
}

HashTbl::Name& HashTbl::entry(std::string_view name) {
  size_t hash = NameHash(name);
  int index = find(name, hash);
  if (index >= 0) return names_[static_cast<size_t>(index)];
  names_.push_back({std::string(name), hash, nullptr, {}});
  if (2 * names_.size() > slots_.size()) {
    rehash();
  } else {
    size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    while (slots_[slot] >= 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<int>(names_.size() - 1);
  }
  return names_.back();
}

Object* HashTbl::add(Object* o) {
  unsigned bucket = bucketOf(o);
  ++counts_[bucket];
  if (findable(o, bucket)) {
    Name& named = entry(o->name());
    // Most names have one object: it is held without a vector of its own.
    if (named.latest) {
      if (!named.earlier) named.earlier = std::make_unique<std::vector<Object*>>();
      named.earlier->push_back(named.latest);
    }
    named.latest = o;
    if (searchedBy_) searchedBy_->changed(named.text, named.hash);
  } else
    others_.emplace_back(o, bucket);
  return o;
}

Object* HashTbl::remove(Object* o) {
  unsigned bucket = bucketOf(o);
  // The first occurrence in a bucket is the one added last.
  if (findable(o, bucket)) {
    int index = find(o->name(), NameHash(o->name()));
    if (index < 0) return nullptr;
    Name& entry = names_[static_cast<size_t>(index)];
    std::vector<Object*>* earlier = entry.earlier.get();
    if (entry.latest == o) {
      entry.latest = earlier && !earlier->empty() ? earlier->back() : nullptr;
      if (earlier && !earlier->empty()) earlier->pop_back();
    } else {
      if (!earlier) return nullptr;
      auto found = std::find(earlier->rbegin(), earlier->rend(), o);
      if (found == earlier->rend()) return nullptr;
      earlier->erase(std::next(found).base());
    }
    if (searchedBy_) searchedBy_->changed(entry.text, entry.hash);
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
  return names_[static_cast<size_t>(index)].latest;
}

Object* HashTbl::lookup(const char* name) {
  return lookup(name, NameHash(name));
}

void HashTbl::clear() {
  if (searchedBy_) searchedBy_->changedAll();
  std::fill(counts_.begin(), counts_.end(), 0);
  names_.clear();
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
  if (known_.empty()) known_.resize(KNOWN_SLOTS);
  Known& known = known_[hash & (KNOWN_SLOTS - 1)];
  // A slot keeps the first name it was given for as long as that name's
  // answer holds: the words of a room are asked for from its start on.
  if (known.fresh) return found;
  known.hash = hash;
  known.name.assign(name);
  known.found = found;
  known.fresh = true;
  return found;
}

void TblList::changed(std::string_view name, size_t hash) {
  if (name.size() == 1) knownChars_[static_cast<unsigned char>(name[0])].fresh = false;
  if (known_.empty()) return;
  Known& known = known_[hash & (KNOWN_SLOTS - 1)];
  if (known.hash == hash && known.name == name) known.fresh = false;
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
