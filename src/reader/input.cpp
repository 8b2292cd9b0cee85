#include "reader/input.h"

#include "support/dosfs.h"
#include "support/eprintf.h"
#include "support/fatal.h"

InputStack is;
int curLine = 0;
std::string curFile;

InputFile::InputFile(const char* name) : InputSource(name) {
  if (auto text = ReadDosText(name)) {
    text_ = std::move(*text);
    open_ = true;
  }
}

int InputFile::nextInFile() {
  if (!open_ || offset_ >= text_.size()) return 0;
  size_t end = text_.find('\n', offset_);
  size_t length = end == std::string::npos ? text_.size() - offset_ : end + 1 - offset_;
  if (length > LINE_LEN - 1) length = LINE_LEN - 1;
  buf_.assign(text_, offset_, length);
  offset_ += length;
  pos = buf_.c_str();
  ++lineNo;
  curLine = lineNo;
  curFile = name();
  return 1;
}

int InputFile::next() {
  if (nextInFile()) return 1;
  return is.pop();
}

void InputFile::close() {
  open_ = false;
  std::string().swap(text_);
  std::string().swap(buf_);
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
  *errStream << Where() << message;
}

void ResetInput() {
  is.clear();
  curLine = 0;
  curFile.clear();
}
