#include "reader/input.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "output/output.h"
#include "reader/ctype.h"
#include "reader/translation.h"
#include "support/fatal.h"

namespace {

/// The size of the block a file's text is read into.
constexpr size_t BLOCK_SIZE = 64 * 1024;

/// Where a piece of a line too long for the block ends: after the last blank
/// of the text, or at its end when it holds none.
size_t CutLength(const char* text, size_t length) {
  for (size_t i = length; i > 0; --i)
    if (CharClass(text[i - 1]) & CT_BLANK) return i;
  return length;
}

/// The first line feed of the n characters at text, or null. The lines of a
/// source are short: their first characters are looked at eight at a time
/// in place, and only a long line is left to the library's search.
const char* FindLineEnd(const char* text, size_t n) {
  constexpr uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
  constexpr uint64_t FEEDS = ONES * static_cast<unsigned char>('\n');
  constexpr size_t IN_PLACE = 64;
  const char* p = text;
  for (size_t left = std::min(n, IN_PLACE); left >= 8; left -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    uint64_t x = word ^ FEEDS;
    // A byte of x is zero where the word holds a line feed: its high bit
    // is set here, and the lowest such byte is the first line feed.
    uint64_t feeds = (x - ONES) & ~x & HIGHS;
    if (feeds != 0) {
      int bit = std::endian::native == std::endian::little ? std::countr_zero(feeds)
                                                           : std::countl_zero(feeds);
      return p + bit / 8;
    }
  }
  return static_cast<const char*>(std::memchr(p, '\n', n - static_cast<size_t>(p - text)));
}

}  // namespace

InputFile::InputFile(Translation& t, const char* name)
    : InputSource(name), t_(t), file_(name), serial_(++t.input.lastSerial) {
  if (!file_.opened()) return;
  block_ = std::make_unique_for_overwrite<char[]>(BLOCK_SIZE + 1);
  open_ = true;
}

void InputFile::refill() {
  size_t unread = end_ - begin_;
  std::memmove(block_.get(), block_.get() + begin_, unread);
  begin_ = 0;
  end_ = unread;
  while (end_ < BLOCK_SIZE) {
    size_t got = file_.read(block_.get() + end_, BLOCK_SIZE - end_);
    if (got == 0) break;
    end_ += got;
  }
}

int InputFile::nextInFile() {
  if (!open_) return 0;
  if (cut_) *cut_ = cutChar_;
  cut_ = nullptr;
  const char* lineEnd = FindLineEnd(block_.get() + begin_, end_ - begin_);
  if (!lineEnd && !file_.atEnd()) {
    refill();
    lineEnd = FindLineEnd(block_.get(), end_);
  }
  if (begin_ == end_) return 0;
  char* start = block_.get() + begin_;
  size_t length = lineEnd ? static_cast<size_t>(lineEnd - start) + 1 : end_ - begin_;
  bool startsLine = !goesOn_;
  goesOn_ = !lineEnd && !file_.atEnd();
  if (goesOn_) length = CutLength(start, length);
  begin_ += length;
  cut_ = start + length;
  cutChar_ = *cut_;
  *cut_ = '\0';
  pos = start;
  if (startsLine) ++lineNo;
  t_.input.line = lineNo;
  if (t_.input.fileSerial != serial_) {
    t_.input.file = name();
    t_.input.fileSerial = serial_;
  }
  t_.out.notePlace(serial_, t_.input.file, lineNo);
  return 1;
}

int InputFile::next() {
  if (nextInFile()) return 1;
  // Popping destroys this source: only the translation is used after it.
  Translation& t = t_;
  if (!t.input.stack.pop()) return 0;
  t.input.stack.current->resume();
  return 1;
}

void InputFile::resume() {
  // The text written next comes from the line this source stopped at.
  t_.out.notePlace(serial_, name(), lineNo);
}

void InputFile::close() {
  open_ = false;
  file_.close();
  block_.reset();
  cut_ = nullptr;
  pos = nullptr;
}

InputStack::~InputStack() {
  clear();
}

void InputStack::push(InputSource* s) {
  add(s);
  current = s;
  ++changes;
}

int InputStack::pop() {
  if (isEmpty()) return 0;
  InputSource* top = current;
  remove(top);
  top->close();
  delete top;
  current = static_cast<InputSource*>(at(0));
  ++changes;
  return current != nullptr;
}

void InputStack::clear() {
  eachDelete();
  current = nullptr;
  ++changes;
}

void SourceFile::close() {
  InputFile::close();
  --t_.input.fileDepth;
}

void OpenSourceFile(Translation& t, const std::string& name) {
  if (t.input.fileDepth >= MAX_OPEN_FILES)
    SourceFatal(t, "Can't open " + name + ": more than " + std::to_string(MAX_OPEN_FILES) +
                       " source files open at once\n");
  auto file = std::make_unique<SourceFile>(t, name.c_str());
  if (!file->isOpen())
    SourceFatal(t, "Can't open " + name +
                       (file->openError().empty() ? "" : ": " + file->openError()) + "\n");
  ++t.input.fileDepth;
  StartFile(t, std::move(file));
}

void StartFile(Translation& t, std::unique_ptr<InputFile> file) {
  if (!file->isOpen()) SourceFatal(t, std::string("Can't open ") + file->name() + "\n");
  if (t.out.places) t.out.places->opened(file->name());
  t.input.stack.push(file.release());
  t.input.stack.current->next();
}

std::string Where(const Translation& t) {
  if (t.input.stack.current)
    return std::string(t.input.stack.current->name()) + ":" +
           std::to_string(t.input.stack.current->lineNo) + ": ";
  if (!t.input.file.empty()) return t.input.file + ":" + std::to_string(t.input.line) + ": ";
  return "";
}

void SourceFatal(const Translation& t, const std::string& message) {
  Fatal(Where(t) + message);
}

namespace {

/// Whether no warning of the same place and text was given before in the
/// translations that share the set of warnings seen; notes this one.
bool FirstOfItsKind(Translation& t, std::initializer_list<std::string_view> message) {
  std::string line = t.messages.place;
  for (std::string_view piece : message) line += piece;
  return t.messages.warningsSeen->insert(std::move(line)).second;
}

}  // namespace

void Warn(Translation& t, const std::string& message) {
  Warn(t, {std::string_view(message)});
}

void Warn(Translation& t, std::initializer_list<std::string_view> message) {
  ++t.messages.warningCount;
  // A message to the translation's own stream goes into the gate's buffer
  // at its place; to another stream that shares the file, it waits for the
  // translation written before it.
  const bool intoOutput = t.messages.keepOrder && t.out.writesTo(t.messages.err);
  if (t.messages.keepOrder && !intoOutput) t.out.flush();
  if (t.input.stack.current) {
    // The place is made again only when the line or the source changed: a
    // line may give many warnings.
    if (t.input.stack.changes != t.messages.placeStack ||
        t.input.stack.current->lineNo != t.messages.placeLine) {
      t.messages.placeStack = t.input.stack.changes;
      t.messages.placeLine = t.input.stack.current->lineNo;
      char number[16];
      auto end = std::to_chars(number, number + sizeof number, t.messages.placeLine).ptr;
      t.messages.place.assign(t.input.stack.current->name())
          .append(":")
          .append(number, end)
          .append(": ");
    }
  } else {
    t.messages.place = Where(t);
    t.messages.placeLine = -1;
  }
  if (t.messages.warningsSeen && !FirstOfItsKind(t, message)) {
    --t.messages.warningCount;
    return;
  }
  TextBuffer& held = t.messages.held;
  held += t.messages.place;
  for (std::string_view piece : message) held += piece;
  if (!t.messages.keepOrder) {
    // A stream apart from the translation waits for nothing: the line stays
    // with the warnings held back, handed on a block at a time.
    if (held.size() >= HELD_WARNINGS_BLOCK) t.messages.handOn();
    return;
  }
  // Nothing is held when the streams share a file: the line goes at once,
  // into the translation's buffer or in one write, also to an unbuffered
  // stream.
  if (intoOutput)
    t.out.message(held);
  else
    t.messages.err.write(held.data(), static_cast<std::streamsize>(held.size()));
  held.clear();
}
