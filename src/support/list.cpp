// The growable list: insertion at either end with growth in steps of 10,
// moves and removals that keep the order of the other elements, searches by
// identity, and the text that show writes.
#include "support/list.h"

#include <algorithm>

List::List(int maxSize) : List(nullptr, maxSize) {}

List::List(const char* name, int maxSize)
    : Object(name), maxSize_(std::max(maxSize, 0)), items_(new Object*[maxSize_]) {}

void List::grow() {
  if (size_ < maxSize_) return;
  maxSize_ += 10;
  std::unique_ptr<Object*[]> larger(new Object*[maxSize_]);
  std::copy(items_.get(), items_.get() + size_, larger.get());
  items_ = std::move(larger);
}

Object* List::add(Object* o) {
  grow();
  std::copy_backward(items_.get(), items_.get() + size_, items_.get() + size_ + 1);
  items_[0] = o;
  ++size_;
  return o;
}

Object* List::append(Object* o) {
  grow();
  items_[size_++] = o;
  return o;
}

void List::filter(Object* o) {
  if (!contains(o)) add(o);
}

Object* List::toFront(Object* o) {
  int i = indexOf(o);
  if (i < 0) return nullptr;
  std::copy_backward(items_.get(), items_.get() + i, items_.get() + i + 1);
  items_[0] = o;
  return o;
}

Object* List::toEnd(Object* o) {
  if (!remove(o)) return nullptr;
  return append(o);
}

Object* List::remove(Object* o) {
  int i = indexOf(o);
  if (i < 0) return nullptr;
  std::copy(items_.get() + i + 1, items_.get() + size_, items_.get() + i);
  --size_;
  return o;
}

Object* List::replace(Object* old, Object* o) {
  int i = indexOf(old);
  if (i < 0) return nullptr;
  items_[i] = o;
  return old;
}

Object* List::at(int i) const {
  return i >= 0 && i < size_ ? items_[i] : nullptr;
}

int List::indexOf(const Object* o) const {
  for (int i = 0; i < size_; ++i)
    if (items_[i] == o) return i;
  return -1;
}

void List::eachPerform(int (*f)(Object*)) {
  for (int i = 0; i < size_; ++i) f(items_[i]);
}

void List::eachDelete() {
  for (int i = 0; i < size_; ++i) delete items_[i];
  size_ = 0;
}

void List::show(std::ostream& out) const {
  Object::show(out);
  out << ": List of size " << size_ << ", maxSize " << maxSize_ << "\n";
  for (int i = 0; i < size_; ++i) {
    out << "\t";
    if (items_[i]) items_[i]->show(out);
    out << "\n";
  }
}
