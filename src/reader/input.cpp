#include "reader/input.h"

#include <algorithm>
#include <cstring>

#include "output/output.h"
#include "reader/ctype.h"
#include "support/eprintf.h"
#include "support/fatal.h"

InputStack is;
int curLine = 0;
long warningCount = 0;
std::string curFile;

namespace {

/// The size of the block a file's text is read into.
constexpr size_t BLOCK_SIZE = 64 * 1024;

unsigned lastSerial = 0;     ///< the serial number given to the last source opened
unsigned curFileSerial = 0;  ///< the serial number of the source curFile names

/// Where a piece of a line too long for the block ends: after the last blank
/// of the text, or at its end when it holds none.
size_t CutLength(const char* text, size_t length) {
  for (size_t i = length; i > 0; --i)
    if (CharClass(text[i - 1]) & CT_BLANK) return i;
  return length;
}

}  // namespace

InputFile::InputFile(const char* name) : InputSource(name), file_(name), serial_(++lastSerial) {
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
  const void* lineEnd = std::memchr(block_.get() + begin_, '\n', end_ - begin_);
  if (!lineEnd && !file_.atEnd()) {
    refill();
    lineEnd = std::memchr(block_.get(), '\n', end_);
  }
  if (begin_ == end_) return 0;
  char* start = block_.get() + begin_;
  size_t length =
      lineEnd ? static_cast<size_t>(static_cast<const char*>(lineEnd) - start) + 1 : end_ - begin_;
  bool startsLine = !goesOn_;
  goesOn_ = !lineEnd && !file_.atEnd();
  if (goesOn_) length = CutLength(start, length);
  begin_ += length;
  cut_ = start + length;
  cutChar_ = *cut_;
  *cut_ = '\0';
  pos = start;
  if (startsLine) ++lineNo;
  curLine = lineNo;
  if (curFileSerial != serial_) {
    curFile = name();
    curFileSerial = serial_;
  }
  return 1;
}

int InputFile::next() {
  if (nextInFile()) return 1;
  return is.pop();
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
}

int InputStack::pop() {
  if (isEmpty()) return 0;
  InputSource* top = current;
  remove(top);
  top->close();
  delete top;
  current = static_cast<InputSource*>(at(0));
  return current != nullptr;
}

void InputStack::clear() {
  eachDelete();
  current = nullptr;
}

void SourceFile::close() {
  InputFile::close();
  --fileDepth;
}

void OpenSourceFile(const std::string& name) {
  if (fileDepth >= MAX_OPEN_FILES)
    SourceFatal("Can't open " + name + ": more than " + std::to_string(MAX_OPEN_FILES) +
                " source files open at once\n");
  auto file = std::make_unique<SourceFile>(name.c_str());
  if (!file->isOpen()) SourceFatal("Can't open " + name + "\n");
  ++fileDepth;
  StartFile(std::move(file));
}

void StartFile(std::unique_ptr<InputFile> file) {
  if (!file->isOpen()) SourceFatal(std::string("Can't open ") + file->name() + "\n");
  is.push(file.release());
  is.current->next();
}

std::string Where() {
  if (is.current)
    return std::string(is.current->name()) + ":" + std::to_string(is.current->lineNo) + ": ";
  if (!curFile.empty()) return curFile + ":" + std::to_string(curLine) + ": ";
  return "";
}

void SourceFatal(const std::string& message) {
  Fatal(Where() + message);
}

void Warn(const std::string& message) {
  ++warningCount;
  out.flush();
  *errStream << Where() << message;
}

void ResetInput() {
  is.clear();
  curLine = 0;
  curFile.clear();
  warningCount = 0;
  curFileSerial = 0;
}
