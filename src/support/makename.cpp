// The file-name helpers. Each part of a name is found once, as a view into the
// name, by PathPart, NamePart and ExtPart; the buffer routines copy that view
// into the caller's buffer and the string routines return it as a string.
#include "support/makename.h"

#include <cstring>
#include <string_view>

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/' || c == ':';
}

std::string_view PathPart(const char* file) {
  if (!file) return {};
  return std::string_view(file, static_cast<size_t>(NamePtr(file) - file));
}

std::string_view NamePart(const char* file) {
  if (!file) return {};
  const char* start = NamePtr(file);
  const char* end = start;
  while (*end && *end != '.') ++end;
  return std::string_view(start, static_cast<size_t>(end - start));
}

std::string_view ExtPart(const char* file) {
  if (!file) return {};
  return std::string_view(ExtPtr(file));
}

/// Copies part to dst, terminates it and returns the terminator's position.
char* CopyPart(char* dst, std::string_view part) {
  part.copy(dst, part.size());
  dst[part.size()] = '\0';
  return dst + part.size();
}

}  // namespace

char* NamePtr(const char* file) {
  size_t length = std::strlen(file);
  if (length == 0) return const_cast<char*>(file);
  const char* p = file + length - 1;
  if (IsSeparator(*p)) return const_cast<char*>(p + 1);
  while (p > file && !IsSeparator(*p)) --p;
  return const_cast<char*>(IsSeparator(*p) ? p + 1 : file);
}

char* ExtPtr(const char* file) {
  const char* start = file[0] == '.' && file[1] == '.' ? file + 2 : file;
  const char* dot = std::strchr(start, '.');
  return const_cast<char*>(dot ? dot : start + std::strlen(start));
}

char* GetPathEnd(char* dst, const char* file) {
  return CopyPart(dst, PathPart(file));
}
char* GetNameEnd(char* dst, const char* file) {
  return CopyPart(dst, NamePart(file));
}
char* GetExtEnd(char* dst, const char* file) {
  return CopyPart(dst, ExtPart(file));
}

char* GetPath(char* dst, const char* file) {
  GetPathEnd(dst, file);
  return dst;
}

char* GetName(char* dst, const char* file) {
  GetNameEnd(dst, file);
  return dst;
}

char* GetExt(char* dst, const char* file) {
  GetExtEnd(dst, file);
  return dst;
}

char* MakeName(char* dst, const char* path, const char* name, const char* ext) {
  GetExtEnd(GetNameEnd(GetPathEnd(dst, path), name), ext);
  return dst;
}

std::string GetPath(const std::string& file) {
  return std::string(PathPart(file.c_str()));
}
std::string GetName(const std::string& file) {
  return std::string(NamePart(file.c_str()));
}
std::string GetExt(const std::string& file) {
  return std::string(ExtPart(file.c_str()));
}

std::string MakeName(const std::string& path, const std::string& name, const std::string& ext) {
  std::string made(PathPart(path.c_str()));
  made += NamePart(name.c_str());
  made += ExtPart(ext.c_str());
  return made;
}
