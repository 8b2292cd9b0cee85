// The root of the class tree: an object with an optional name that can show
// itself on a stream and give a hash for the hash tables. Every class whose
// objects live in a container or are written out derives from Object; its
// virtual destructor plays the part of dispose.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

/// The hash of a name: the sum of its characters (each a signed 8-bit value)
/// in a wrapping 16-bit unsigned sum, modulo size.
unsigned HashStr(const char* name, unsigned size);
/// HashStr of a name whose length is known.
unsigned HashStr(std::string_view name, unsigned size);

/// A copy of a name kept for an object by what makes it, as long as the
/// object lives (see NameStore): its length, then its characters and their
/// terminator.
struct NameCopy {
  const char* text;  ///< the characters, after the length
};

class Object {
 public:
  /// The longest name an object keeps in place, without a copy apart.
  static constexpr size_t NAME_IN_PLACE = 11;

  Object() = default;
  /// Keeps its own copy of name; a null name makes an unnamed object.
  explicit Object(const char* name);
  /// Keeps its own copy of name (which holds no NUL), a named object.
  explicit Object(std::string_view name) { setName(name); }
  /// Refers to a copy of its name kept for it, which it does not free.
  explicit Object(NameCopy copy);
  virtual ~Object();

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Writes the name, or "{unnamed}".
  virtual void show(std::ostream& out) const;
  /// HashStr of the name, or the object's address modulo size when unnamed.
  virtual unsigned hash(unsigned size) const;
  /// HashStr of the name (of a named object).
  unsigned nameHash(unsigned size) const { return HashStr(nameView(), size); }

  /// The name, or null for an unnamed object.
  const char* name() const {
    if (kind() == UNNAMED) return nullptr;
    return kind() == ON_HEAP || kind() == KEPT ? textApart() : name_;
  }
  /// The name without its terminator; empty for an unnamed object.
  std::string_view nameView() const {
    if (kind() == UNNAMED) return {};
    if (kind() == ON_HEAP || kind() == KEPT) return {textApart(), lengthApart()};
    return {name_, IN_PLACE - static_cast<size_t>(kind())};
  }

 private:
  // The name in 12 bytes: a short one in place, the last byte holding how
  // many more characters there would be room for, so that it is the
  // terminator of a name that fills the room; a longer one as a heap copy
  // after its length, whose address the bytes hold. Most names are short,
  // and an object that holds its own name costs no allocation and keeps it
  // beside its other fields.
  static constexpr size_t IN_PLACE = NAME_IN_PLACE;
  static constexpr size_t ROOM = IN_PLACE + 1;    ///< the bytes of the name
  static constexpr unsigned char ON_HEAP = 0x80;  ///< the name is a heap copy
  static constexpr unsigned char UNNAMED = 0x81;  ///< the object has no name
  static constexpr unsigned char KEPT = 0x82;     ///< the name is a copy kept for the object
  unsigned char kind() const { return static_cast<unsigned char>(name_[IN_PLACE]); }
  void setName(std::string_view name);
  const char* textApart() const;
  size_t lengthApart() const;

  char name_[ROOM] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<char>(UNNAMED)};
};
