// The hash tables: buckets searched by name with move-to-front, tables that
// count each object in the bucket its hash gives, find objects by name and
// show their statistics, and the search list that asks its tables in order.
#include "support/hashtbl.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <iterator>

Object* HashList::lookup(const char* name) {
  for (int i = 0; i < size(); ++i) {
    Object* o = at(i);
    if (o && o->name() && std::strcmp(o->name(), name) == 0) return toFront(o);
  }
  return nullptr;
}

void HashList::show() {
  std::cout << "\tsize: " << size() << "\n";
}

HashTbl::HashTbl(int size, const char* name) : Object(name) {
  counts_.resize(static_cast<size_t>(std::max(size, 1)));
}

unsigned HashTbl::bucketOf(const Object* o) const {
  return o->hash(static_cast<unsigned>(counts_.size()));
}

bool HashTbl::findable(const Object* o, unsigned bucket) const {
  return o->name() && HashStr(o->name(), static_cast<unsigned>(counts_.size())) == bucket;
}

Object* HashTbl::add(Object* o) {
  unsigned bucket = bucketOf(o);
  ++counts_[bucket];
  if (findable(o, bucket))
    byName_[o->name()].push_back(o);
  else
    others_.emplace_back(o, bucket);
  return o;
}

Object* HashTbl::remove(Object* o) {
  unsigned bucket = bucketOf(o);
  // The first occurrence in a bucket is the one added last.
  if (findable(o, bucket)) {
    auto entry = byName_.find(std::string_view(o->name()));
    if (entry == byName_.end()) return nullptr;
    std::vector<Object*>& named = entry->second;
    auto found = std::find(named.rbegin(), named.rend(), o);
    if (found == named.rend()) return nullptr;
    named.erase(std::next(found).base());
    if (named.empty()) byName_.erase(entry);
  } else {
    auto found = std::find(others_.rbegin(), others_.rend(), std::make_pair(o, bucket));
    if (found == others_.rend()) return nullptr;
    others_.erase(std::next(found).base());
  }
  --counts_[bucket];
  return o;
}

Object* HashTbl::lookup(const char* name) {
  auto entry = byName_.find(std::string_view(name));
  return entry == byName_.end() ? nullptr : entry->second.back();
}

void HashTbl::clear() {
  std::fill(counts_.begin(), counts_.end(), 0);
  byName_.clear();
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

Object* TblList::lookup(const char* name) {
  for (int i = 0; i < size(); ++i)
    if (Object* o = static_cast<HashTbl*>(at(i))->lookup(name)) return o;
  return nullptr;
}

Object* TblList::remove(Object* o) {
  for (int i = 0; i < size(); ++i)
    if (static_cast<HashTbl*>(at(i))->remove(o)) return o;
  return nullptr;
}
