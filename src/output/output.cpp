// The output gate's buffer and the writes that do not fit inline: numbers,
// text written at a given depth, and the hand-over to the sink.
#include "output/output.h"

#include <charconv>

namespace {

/// The size of the gate's buffer.
constexpr size_t BUFFER_SIZE = 64 * 1024;

}  // namespace

OutputBuffer::OutputBuffer() : buffer_(std::make_unique_for_overwrite<char[]>(BUFFER_SIZE)) {
  setp(buffer_.get(), buffer_.get() + BUFFER_SIZE);
}

// The count grows even when no sink takes the text: written() adds it to what is still buffered,
// and the offsets in the place log would otherwise run backwards.
void OutputBuffer::drain() {
  if (sink && pptr() > pbase()) sink->write(pbase(), pptr() - pbase());
  drained_ += static_cast<size_t>(pptr() - pbase());
  setp(buffer_.get(), buffer_.get() + BUFFER_SIZE);
}

// Draining first keeps the order and leaves the buffer empty: with room for 100 characters, a text
// of 300 is not split but starts the next chunk, and append cannot come back here.
void OutputBuffer::spill(const char* text, size_t length) {
  drain();
  if (length < BUFFER_SIZE) {
    append(text, length);
  } else {
    if (sink) sink->write(text, static_cast<std::streamsize>(length));
    drained_ += length;
  }
}

int OutputBuffer::overflow(int c) {
  if (c != traits_type::eof()) {
    char ch = traits_type::to_char_type(c);
    append(&ch, 1);
  }
  return traits_type::not_eof(c);
}

std::streamsize OutputBuffer::xsputn(const char* text, std::streamsize length) {
  append(text, static_cast<size_t>(length));
  return length;
}

int OutputBuffer::sync() {
  drain();
  return 0;
}

Output& Output::operator<<(int n) {
  return *this << static_cast<long>(n);
}

Output& Output::operator<<(long n) {
  if (!isOpen()) return *this;
  // A 64-bit value takes at most 20 characters with its sign, so the conversion cannot run out of
  // room.
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, n);
  buffer_.append(digits, static_cast<size_t>(result.ptr - digits));
  return *this;
}

Output& Output::writeAt(int depth, const char* text) {
  if (isOpenAt(depth)) buffer_.append(text, std::strlen(text));
  return *this;
}

void Output::setSink(std::ostream* sink) {
  buffer_.drain();
  buffer_.sink = sink;
}

bool Output::flush() {
  buffer_.drain();
  // Without a sink the drained text is gone, yet that counts as success; only a sink in a bad
  // state gives false.
  if (!buffer_.sink) return true;
  buffer_.sink->flush();
  return static_cast<bool>(*buffer_.sink);
}
