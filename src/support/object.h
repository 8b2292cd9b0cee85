// The root of the class tree: an object with an optional name that can show
// itself on a stream and give a hash for the hash tables. Every class whose
// objects live in a container or are written out derives from Object; its
// virtual destructor plays the part of dispose.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

/// The hash of a name: the sum of its characters (each a signed 8-bit value)
/// in a wrapping 16-bit unsigned sum, modulo size.
unsigned HashStr(const char* name, unsigned size);

class Object {
 public:
  Object() = default;
  /// Keeps its own copy of name; a null name makes an unnamed object.
  explicit Object(const char* name);
  virtual ~Object() = default;

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Writes the name, or "{unnamed}".
  virtual void show(std::ostream& out) const;
  /// HashStr of the name, or the object's address modulo size when unnamed.
  virtual unsigned hash(unsigned size) const;
  /// HashStr of the name (of a named object), from the sum kept since the
  /// object was made.
  unsigned nameHash(unsigned size) const { return nameSum_ % size; }

  /// The name, or null for an unnamed object.
  const char* name() const { return named_ ? name_.c_str() : nullptr; }

 private:
  std::string name_;
  uint16_t nameSum_ = 0;  ///< the name's HashStr before the modulo
  bool named_ = false;
};
