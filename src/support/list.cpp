// The growable list: insertion at either end, moves and removals that keep
// the order of the other elements, searches by identity, and the text that
// show writes. The reported capacity grows in steps of 10 as elements are
// added; the array itself doubles, with free room kept at both ends.
#include "support/list.h"

#include <algorithm>

List::List(int maxSize) : List(nullptr, maxSize) {}

List::List(const char* name, int maxSize)
    : Object(name),
      maxSize_(std::max(maxSize, 0)),
      capacity_(maxSize_),
      items_(new Object*[capacity_]) {}

void List::grow() {
  if (size_ == maxSize_) maxSize_ += 10;
}

void List::relayout(int front, int back) {
  int capacity = front + size_ + back;
  std::unique_ptr<Object*[]> larger(new Object*[capacity]);
  std::copy(first(), first() + size_, larger.get() + front);
  items_ = std::move(larger);
  capacity_ = capacity;
  head_ = front;
}

Object* List::add(Object* o) {
  grow();
  if (head_ == 0) relayout(std::max(size_, 8), capacity_ - size_);
  --head_;
  items_[head_] = o;
  ++size_;
  return o;
}

Object* List::append(Object* o) {
  grow();
  if (head_ + size_ == capacity_) relayout(head_, std::max(size_, 8));
  first()[size_++] = o;
  return o;
}

void List::filter(Object* o) {
  if (!contains(o)) add(o);
}

Object* List::toFront(Object* o) {
  int i = indexOf(o);
  if (i < 0) return nullptr;
  std::copy_backward(first(), first() + i, first() + i + 1);
  first()[0] = o;
  return o;
}

Object* List::toEnd(Object* o) {
  if (!remove(o)) return nullptr;
  return append(o);
}

Object* List::remove(Object* o) {
  int i = indexOf(o);
  if (i < 0) return nullptr;
  // Whichever side of the gap is shorter closes it.
  if (i < size_ / 2) {
    std::copy_backward(first(), first() + i, first() + i + 1);
    ++head_;
  } else {
    std::copy(first() + i + 1, first() + size_, first() + i);
  }
  --size_;
  return o;
}

Object* List::replace(Object* old, Object* o) {
  int i = indexOf(old);
  if (i < 0) return nullptr;
  first()[i] = o;
  return old;
}

int List::indexOf(const Object* o) const {
  for (int i = 0; i < size_; ++i)
    if (first()[i] == o) return i;
  return -1;
}

void List::eachPerform(int (*f)(Object*)) {
  for (int i = 0; i < size_; ++i) f(first()[i]);
}

void List::eachDelete() {
  for (int i = 0; i < size_; ++i) delete first()[i];
  size_ = 0;
}

void List::show(std::ostream& out) const {
  Object::show(out);
  out << ": List of size " << size_ << ", maxSize " << maxSize_ << "\n";
  for (int i = 0; i < size_; ++i) {
    out << "\t";
    if (first()[i]) first()[i]->show(out);
    out << "\n";
  }
}
