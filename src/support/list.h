// A growable array of object pointers. The list owns its array, never its
// elements (only eachDelete destroys them). The capacity it reports grows in
// steps of 10; the array under it grows by doubling and keeps free room at its
// front as well as at its back, so that adding at either end takes constant
// time however long the list is.
#pragma once

#include <memory>

#include "support/object.h"

class List : public Object {
 public:
  explicit List(int maxSize);
  List(const char* name, int maxSize);

  /// Puts o first, moving every element up one place.
  Object* add(Object* o);
  /// Puts o last.
  Object* append(Object* o);
  /// Adds o as add does unless the list already holds it.
  void filter(Object* o);
  /// Moves o to the front, keeping the order of the others; null if absent.
  Object* toFront(Object* o);
  /// Moves o to the end; null if absent.
  Object* toEnd(Object* o);
  /// Takes out the first occurrence of o; null if absent.
  Object* remove(Object* o);
  /// Puts o where the first occurrence of old stands; returns old or null.
  Object* replace(Object* old, Object* o);
  /// The element at index i, or null when i is out of range.
  Object* at(int i) const { return i >= 0 && i < size_ ? first()[i] : nullptr; }
  int indexOf(const Object* o) const;
  int contains(const Object* o) const { return indexOf(o) >= 0; }
  int isEmpty() const { return size_ == 0; }
  /// Calls f with each element from index 0 upwards; also reaches elements f appends.
  void eachPerform(int (*f)(Object*));
  /// Destroys every element and empties the list; the capacity stays.
  void eachDelete();
  /// Makes room for one more element when the list is full.
  void grow();

  void show(std::ostream& out) const override;

  int size() const { return size_; }
  int maxSize() const { return maxSize_; }

 private:
  /// The first element's slot in the array.
  Object** first() const { return items_.get() + head_; }
  /// Moves the elements into a new array with at least the given free room
  /// before and after them.
  void relayout(int front, int back);

  int size_ = 0;
  int maxSize_ = 0;   ///< the capacity as the list reports it
  int capacity_ = 0;  ///< the slots of the array
  int head_ = 0;      ///< the free slots before the first element
  std::unique_ptr<Object*[]> items_;
};
