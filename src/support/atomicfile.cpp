// Files written whole or not at all: a temporary made with mkstemp beside the
// final name, written through a buffer of our own, synced and renamed.
#include "support/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr size_t FILE_BUFFER_SIZE = 1 << 16;

/// The temporary being written, kept where a signal handler may read it. A
/// path too long for it is simply not removed on a signal.
char signalTempPath[4096];
volatile std::sig_atomic_t haveSignalTemp = 0;

void RememberForSignal(const std::string& path) {
  haveSignalTemp = 0;
  if (path.size() >= sizeof signalTempPath) return;
  std::memcpy(signalTempPath, path.c_str(), path.size() + 1);
  haveSignalTemp = 1;
}

void ForgetForSignal() {
  haveSignalTemp = 0;
}

extern "C" void RemoveTempAndEnd(int signal) {
  if (haveSignalTemp) unlink(signalTempPath);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

FileBuffer::FileBuffer(int fd) : fd_(fd), buffer_(new char[FILE_BUFFER_SIZE]) {
  setp(buffer_.get(), buffer_.get() + FILE_BUFFER_SIZE);
}

FileBuffer::~FileBuffer() {
  sync();
}

bool FileBuffer::WriteOut(const char* text, size_t n) {
  while (good_ && n > 0) {
    ssize_t written = write(fd_, text, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      good_ = false;
      break;
    }
    text += written;
    n -= static_cast<size_t>(written);
  }
  return good_;
}

int FileBuffer::sync() {
  bool ok = WriteOut(pbase(), static_cast<size_t>(pptr() - pbase()));
  setp(buffer_.get(), buffer_.get() + FILE_BUFFER_SIZE);
  return ok ? 0 : -1;
}

int FileBuffer::overflow(int c) {
  if (sync() != 0) return traits_type::eof();
  if (c != traits_type::eof()) {
    *pptr() = static_cast<char>(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize FileBuffer::xsputn(const char* text, std::streamsize n) {
  if (n <= epptr() - pptr()) {
    std::memcpy(pptr(), text, static_cast<size_t>(n));
    pbump(static_cast<int>(n));
    return n;
  }
  if (sync() != 0 || !WriteOut(text, static_cast<size_t>(n))) return 0;
  return n;
}

namespace {

/// The folder part of a path (with its slash) and the name after it.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return {"", path};
  return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

/// What a temporary of the named file begins with; mkostemp adds six characters.
std::string TempPrefix(const std::string& name) {
  return "." + name + ".zanto-";
}

constexpr size_t TEMP_SUFFIX_LEN = 6;

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(path) {
  auto [dir, name] = SplitPath(path);
  std::string pattern = dir + TempPrefix(name) + std::string(TEMP_SUFFIX_LEN, 'X');
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return;
  tempPath_ = pattern;
  // mkostemp makes the file for its owner alone; the translation gets the
  // mode any new file of this user gets.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
  RememberForSignal(tempPath_);
  buffer_ = std::make_unique<FileBuffer>(fd_);
  stream_.rdbuf(buffer_.get());
}

AtomicFile::~AtomicFile() {
  Discard();
}

void AtomicFile::Discard() {
  stream_.rdbuf(nullptr);
  buffer_.reset();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) unlink(tempPath_.c_str());
  tempPath_.clear();
  ForgetForSignal();
}

bool AtomicFile::commit() {
  if (fd_ < 0) return false;
  stream_.flush();
  bool ok = stream_.good() && buffer_->good() && fsync(fd_) == 0;
  ok = close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok && rename(tempPath_.c_str(), path_.c_str()) == 0) {
    tempPath_.clear();
    ForgetForSignal();
    return true;
  }
  Discard();
  return false;
}

int RemoveStaleTempFiles(const std::string& path) {
  auto [dir, name] = SplitPath(path);
  const std::string prefix = TempPrefix(name);
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (entry.size() == prefix.size() + TEMP_SUFFIX_LEN &&
        entry.compare(0, prefix.size(), prefix) == 0 && it->is_regular_file(ec) &&
        fs::remove(it->path(), ec))
      ++removed;
  }
  return removed;
}

void RemoveTempFileOnSignal() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RemoveTempAndEnd);
}
