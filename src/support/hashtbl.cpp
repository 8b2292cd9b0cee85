// The hash tables: buckets searched by name with move-to-front, tables that
// put each object into the bucket its hash gives and show their statistics,
// and the search list that asks its tables in order.
#include "support/hashtbl.h"

#include <algorithm>
#include <cstring>
#include <iostream>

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
  buckets_.resize(static_cast<size_t>(std::max(size, 1)));
  for (auto& bucket : buckets_) bucket = std::make_unique<HashList>();
}

HashList& HashTbl::bucketOf(const Object* o) {
  return *buckets_[o->hash(static_cast<unsigned>(buckets_.size()))];
}

Object* HashTbl::add(Object* o) {
  return bucketOf(o).add(o);
}

Object* HashTbl::remove(Object* o) {
  return bucketOf(o).List::remove(o);
}

Object* HashTbl::lookup(const char* name) {
  return buckets_[HashStr(name, static_cast<unsigned>(buckets_.size()))]->lookup(name);
}

void HashTbl::clear() {
  for (auto& bucket : buckets_)
    while (!bucket->isEmpty()) bucket->List::remove(bucket->at(0));
}

void HashTbl::show(std::ostream& out) const {
  int total = 0, largest = 0, smallest = 32767;
  for (const auto& bucket : buckets_) {
    total += bucket->size();
    largest = std::max(largest, bucket->size());
    smallest = std::min(smallest, bucket->size());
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
