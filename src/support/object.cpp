// The root object: its own copy of an optional name, how it shows itself, and
// the hash of a name that the hash tables use both through hash and directly.
#include "support/object.h"

#include <cstdint>
#include <cstring>

namespace {

/// The wrapping 16-bit sum of the name's characters, each a signed 8-bit value.
uint16_t NameSum(std::string_view name) {
  uint16_t sum = 0;
  for (char c : name) sum = static_cast<uint16_t>(sum + static_cast<signed char>(c));
  return sum;
}

}  // namespace

unsigned HashStr(const char* name, unsigned size) {
  return HashStr(std::string_view(name), size);
}

unsigned HashStr(std::string_view name, unsigned size) {
  return NameSum(name) % size;
}

Object::Object(const char* name) {
  if (name) setName(name);
}

Object::Object(NameCopy copy) {
  std::memcpy(name_, &copy.text, sizeof copy.text);
  name_[IN_PLACE] = static_cast<char>(KEPT);
}

Object::~Object() {
  if (kind() == ON_HEAP) delete[](textApart() - sizeof(size_t));
}

void Object::setName(std::string_view name) {
  if (name.size() <= IN_PLACE) {
    std::memcpy(name_, name.data(), name.size());
    name_[name.size()] = '\0';
    name_[IN_PLACE] = static_cast<char>(IN_PLACE - name.size());
    return;
  }
  // The heap copy: the length, then the characters and their terminator.
  char* block = new char[sizeof(size_t) + name.size() + 1];
  size_t length = name.size();
  std::memcpy(block, &length, sizeof length);
  char* text = block + sizeof length;
  std::memcpy(text, name.data(), name.size());
  text[name.size()] = '\0';
  std::memcpy(name_, &text, sizeof text);
  name_[IN_PLACE] = static_cast<char>(ON_HEAP);
}

const char* Object::textApart() const {
  const char* text;
  std::memcpy(&text, name_, sizeof text);
  return text;
}

size_t Object::lengthApart() const {
  size_t length;
  std::memcpy(&length, textApart() - sizeof length, sizeof length);
  return length;
}

void Object::show(std::ostream& out) const {
  const char* text = name();
  out << (text ? text : "{unnamed}");
}

unsigned Object::hash(unsigned size) const {
  if (kind() != UNNAMED) return nameHash(size);
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(this) % size);
}
