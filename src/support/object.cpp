// The root object: its own copy of an optional name, how it shows itself, and
// the hash of a name that the hash tables use both through hash and directly.
#include "support/object.h"

#include <cstdint>

namespace {

/// The wrapping 16-bit sum of the name's characters, each a signed 8-bit value.
uint16_t NameSum(const char* name) {
  uint16_t sum = 0;
  for (const char* p = name; *p; ++p)
    sum = static_cast<uint16_t>(sum + static_cast<signed char>(*p));
  return sum;
}

}  // namespace

unsigned HashStr(const char* name, unsigned size) {
  return NameSum(name) % size;
}

Object::Object(const char* name) {
  if (name) {
    name_ = name;
    nameSum_ = NameSum(name);
    named_ = true;
  }
}

void Object::show(std::ostream& out) const {
  out << (named_ ? name_.c_str() : "{unnamed}");
}

unsigned Object::hash(unsigned size) const {
  if (named_) return nameHash(size);
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(this) % size);
}
