// The platform layer on this machine: DOS names resolved part by part, exact
// spelling first and then without regard to case, DOS text read a block at a
// time with CR LF pairs joined and Ctrl-Z as its end, and the sorted directory
// search behind pattern expansion.
#include "support/dosfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "support/hostnames.h"

namespace fs = std::filesystem;

namespace {

bool IsRegular(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

/// The entry of dir whose name equals part without regard to case, preferring
/// the exact spelling; nothing when there is none.
std::optional<fs::path> MatchEntry(const fs::path& dir, const std::string& part) {
  std::error_code ec;
  if (fs::exists(dir / part, ec)) return dir / part;
  std::optional<fs::path> found;
  std::string wanted = Lower(part);
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (Lower(entry) == wanted && (!found || entry < found->filename().string()))
      found = dir / entry;
  }
  return found;
}

/// A DOS wildcard match over the whole name, without regard to case. After a
/// mismatch it goes back only to the last star, so it never takes long.
bool Matches(const char* pattern, const char* name) {
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  const char* afterStar = nullptr;
  const char* starName = nullptr;
  while (*name) {
    if (*pattern == '*') {
      afterStar = ++pattern;
      starName = name;
    } else if (*pattern && (*pattern == '?' || same(*pattern, *name))) {
      ++pattern;
      ++name;
    } else if (afterStar) {
      pattern = afterStar;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return !*pattern;
}

/// The directory that a DOS directory part stands for, parts matched without
/// regard to case; nothing when it does not exist.
std::optional<fs::path> ResolveDirectory(const std::string& dirPart) {
  fs::path dir;
  std::string path = HostPath(dirPart);
  size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    dir = "/";
    start = 1;
  }
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (part == "." || part == "..") {
      dir /= part;
      continue;
    }
    auto entry = MatchEntry(dir, part);
    if (!entry) return std::nullopt;
    dir = *entry;
  }
  return dir;
}

/// The entry that a slash path stands for, its directory parts and its name
/// matched without regard to case (the exact spelling first); nothing when no
/// entry by that name exists.
std::optional<fs::path> MatchPath(const std::string& path) {
  size_t cut = path.find_last_of('/');
  std::string dirPart = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  std::string filePart = cut == std::string::npos ? path : path.substr(cut + 1);
  auto dir = ResolveDirectory(dirPart);
  if (!dir || filePart.empty()) return std::nullopt;
  return MatchEntry(*dir, filePart);
}

/// Opens the path for reading without waiting on it; the descriptor, in
/// blocking mode again, when the opened file is a regular file, else -1.
int OpenRegular(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  // Only O_NONBLOCK is set among the flags that F_SETFL changes.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || fcntl(fd, F_SETFL, 0) < 0) {
    ::close(fd);
    errno = 0;  // a name that stands for no regular file: no reason of the system's
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::string> ResolveDosPath(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (IsRegular(name)) return name;
  std::string path = HostPath(name);
  if (IsRegular(path)) return path;
  auto entry = MatchPath(path);
  if (!entry || !IsRegular(*entry)) return std::nullopt;
  return entry->string();
}

DosTextFile::DosTextFile(const std::string& name) {
  if (name.empty()) return;
  fd_ = OpenRegular(name);
  NoteOpenError();
  std::string path = HostPath(name);
  if (fd_ < 0 && path != name) {
    fd_ = OpenRegular(path);
    NoteOpenError();
  }
  if (fd_ < 0)
    if (auto entry = MatchPath(path)) {
      fd_ = OpenRegular(entry->string());
      NoteOpenError();
    }
  opened_ = fd_ >= 0;
}

void DosTextFile::NoteOpenError() {
  if (fd_ < 0 && errno != 0 && errno != ENOENT && errno != ENOTDIR && openError_.empty())
    openError_ = std::error_code(errno, std::generic_category()).message();
}

DosTextFile::~DosTextFile() {
  close();
}

void DosTextFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ended_ = true;
}

size_t DosTextFile::read(char* dst, size_t size) {
  for (;;) {
    size_t have = 0;
    if (heldCR_) {
      dst[have++] = '\r';
      heldCR_ = false;
    }
    if (ended_) return have;
    ssize_t got;
    do got = ::read(fd_, dst + have, size - have);
    while (got < 0 && errno == EINTR);
    if (got <= 0) {
      close();
      return have;
    }
    have += static_cast<size_t>(got);
    if (const void* ctrlZ = std::memchr(dst, '\x1a', have)) {
      have = static_cast<size_t>(static_cast<const char*>(ctrlZ) - dst);
      close();
    }
    have = joinLineEnds(dst, have);
    if (have > 0 || ended_) return have;
  }
}

size_t DosTextFile::joinLineEnds(char* text, size_t length) {
  const void* first = std::memchr(text, '\r', length);
  if (!first) return length;
  size_t to = static_cast<size_t>(static_cast<const char*>(first) - text);
  for (size_t from = to; from < length; ++from) {
    if (text[from] == '\r') {
      if (from + 1 < length && text[from + 1] == '\n') continue;
      // A carriage return that ends the block waits for the next block's first character.
      if (from + 1 == length && !ended_) {
        heldCR_ = true;
        continue;
      }
    }
    text[to++] = text[from];
  }
  return to;
}

std::optional<std::string> ReadDosText(const std::string& name) {
  DosTextFile file(name);
  if (!file.opened()) return std::nullopt;
  std::string text(4096, '\0');
  size_t length = 0;
  while (size_t got = file.read(text.data() + length, text.size() - length)) {
    length += got;
    if (text.size() - length < 2) text.resize(2 * text.size());
  }
  text.resize(length);
  return text;
}

std::vector<std::string> FindDosFiles(const std::string& pattern) {
  std::string path = HostPath(pattern);
  size_t cut = path.find_last_of("/:");
  std::string dirPart = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  std::string namePart = cut == std::string::npos ? path : path.substr(cut + 1);
  std::vector<std::string> found;
  if (dirPart.find(':') != std::string::npos) return found;
  auto dir = ResolveDirectory(dirPart);
  if (!dir) return found;
  std::error_code ec;
  for (fs::directory_iterator it(dir->empty() ? "." : *dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (IsRegular(it->path()) && Matches(namePart.c_str(), entry.c_str())) found.push_back(entry);
  }
  std::sort(found.begin(), found.end(),
            [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
  return found;
}
