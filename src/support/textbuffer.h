// A text that keeps its room when it is replaced or emptied, for the texts
// made again and again (a token's text, the warnings held back): taking a new
// text or adding a short piece is a single copy into room already there, with
// no call behind the common case. The text is always followed by a NUL, so it
// serves as a C string too.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "support/shorttext.h"

class TextBuffer {
 public:
  TextBuffer() : buf_(Allocate(INITIAL_ROOM + 1)), room_(INITIAL_ROOM) { buf_.get()[0] = '\0'; }
  TextBuffer(const TextBuffer& other) : TextBuffer() { assign(other.data(), other.size()); }
  TextBuffer& operator=(const TextBuffer& other) {
    if (this != &other) assign(other.data(), other.size());
    return *this;
  }
  TextBuffer& operator=(std::string_view text) {
    assign(text.data(), text.size());
    return *this;
  }
  friend void swap(TextBuffer& a, TextBuffer& b) noexcept {
    a.buf_.swap(b.buf_);
    std::swap(a.size_, b.size_);
    std::swap(a.room_, b.room_);
  }

  void assign(const char* text, size_t n) {
    if (n > room_) grow(n);
    CopyText(buf_.get(), text, n);
    setSize(n);
  }
  void assign(std::string_view text) { assign(text.data(), text.size()); }
  void append(const char* begin, const char* end) {
    const auto n = static_cast<size_t>(end - begin);
    if (size_ + n > room_) grow(size_ + n);
    CopyText(buf_.get() + size_, begin, n);
    setSize(size_ + n);
  }
  TextBuffer& operator+=(char c) {
    if (size_ == room_) grow(size_ + 1);
    buf_.get()[size_] = c;
    setSize(size_ + 1);
    return *this;
  }
  TextBuffer& operator+=(std::string_view text) {
    append(text.data(), text.data() + text.size());
    return *this;
  }
  /// Adds the pieces one after the other, making room for all of them at
  /// once: a text of many small pieces costs one check of its room.
  void append(std::initializer_list<std::string_view> pieces) {
    size_t n = 0;
    for (std::string_view piece : pieces) n += piece.size();
    if (size_ + n > room_) grow(size_ + n);
    char* to = buf_.get() + size_;
    for (std::string_view piece : pieces) {
      CopyText(to, piece.data(), piece.size());
      to += piece.size();
    }
    setSize(size_ + n);
  }
  void clear() { setSize(0); }
  /// Puts the piece (text from elsewhere) in at the given place, moving what
  /// follows it on.
  void insert(size_t at, std::string_view piece);
  /// Takes every c out of the text.
  void remove(char c);

  const char* data() const { return buf_.get(); }
  const char* c_str() const { return buf_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](size_t i) const { return buf_.get()[i]; }
  char back() const { return buf_.get()[size_ - 1]; }
  std::string_view view() const { return {buf_.get(), size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const TextBuffer& a, std::string_view b) { return a.view() == b; }
  friend std::string operator+(const char* a, const TextBuffer& b) {
    std::string s(a);
    s += b.view();
    return s;
  }
  friend std::string operator+(std::string a, const TextBuffer& b) {
    a += b.view();
    return a;
  }
  friend std::ostream& operator<<(std::ostream& os, const TextBuffer& text) {
    return os << text.view();
  }

 private:
  static constexpr size_t INITIAL_ROOM = 32;

  void setSize(size_t n) {
    size_ = n;
    buf_.get()[n] = '\0';
  }
  /// Makes room for at least n characters (and the NUL), keeping the text.
  void grow(size_t n);

  /// The characters are held in memory the C library gives, so that a text
  /// that grows large is moved to its larger room by the system's mapping,
  /// without a copy.
  struct Free {
    void operator()(char* chars) const { std::free(chars); }
  };
  static char* Allocate(size_t bytes);

  std::unique_ptr<char, Free> buf_;
  size_t size_ = 0;
  size_t room_;  ///< the characters the buffer holds, not counting the NUL
};
