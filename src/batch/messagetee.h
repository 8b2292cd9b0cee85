// A stream that writes through to another and keeps the last line written
// to it that is not empty: the batch reports through it, and the last line
// a file's report gave when the file failed is the reason the record folder
// keeps for that file.
#pragma once

#include <cstring>
#include <ostream>
#include <streambuf>
#include <string>

class MessageTee : public std::ostream {
 public:
  explicit MessageTee(std::ostream& target) : std::ostream(&buffer_), buffer_(*target.rdbuf()) {}

  /// The last whole line written since the last take, without its line
  /// feed, and forgets it.
  std::string takeLastLine() {
    std::string line = std::move(buffer_.last);
    buffer_.last.clear();
    buffer_.current.clear();
    return line;
  }

 private:
  struct Buffer : std::streambuf {
    explicit Buffer(std::streambuf& target) : target(target) {}
    int overflow(int c) override {
      if (c == traits_type::eof()) return traits_type::not_eof(c);
      char ch = traits_type::to_char_type(c);
      keep(&ch, 1);
      return target.sputc(ch);
    }
    std::streamsize xsputn(const char* text, std::streamsize length) override {
      keep(text, static_cast<size_t>(length));
      return target.sputn(text, length);
    }
    int sync() override { return target.pubsync(); }

    void keep(const char* text, size_t length) {
      const char* end = text + length;
      while (text < end) {
        const char* feed =
            static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
        if (!feed) {
          current.append(text, end);
          return;
        }
        current.append(text, feed);
        if (!current.empty()) last.swap(current);
        current.clear();
        text = feed + 1;
      }
    }

    std::streambuf& target;
    std::string current;  ///< the line being written
    std::string last;     ///< the last whole line that is not empty
  };
  Buffer buffer_;
};
