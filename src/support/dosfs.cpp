// The platform layer on this machine: DOS names resolved part by part, exact
// spelling first and then without regard to case, DOS text read with CR LF
// pairs joined and Ctrl-Z as its end, and the sorted directory search behind
// pattern expansion.
#include "support/dosfs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string SlashPath(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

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
  std::string path = SlashPath(dirPart);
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

}  // namespace

std::optional<std::string> ResolveDosPath(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (IsRegular(name)) return name;
  std::string path = SlashPath(name);
  if (IsRegular(path)) return path;
  size_t cut = path.find_last_of('/');
  std::string dirPart = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  std::string filePart = cut == std::string::npos ? path : path.substr(cut + 1);
  auto dir = ResolveDirectory(dirPart);
  if (!dir || filePart.empty()) return std::nullopt;
  auto entry = MatchEntry(*dir, filePart);
  if (!entry || !IsRegular(*entry)) return std::nullopt;
  return entry->string();
}

std::optional<std::string> ReadDosText(const std::string& name) {
  auto path = ResolveDosPath(name);
  if (!path) return std::nullopt;
  std::ifstream file(*path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string text;
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\x1a') break;
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  return text;
}

std::vector<std::string> FindDosFiles(const std::string& pattern) {
  std::string path = SlashPath(pattern);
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
