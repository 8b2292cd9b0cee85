// Taking DOS file names apart and putting them together again: the directory,
// name and extension parts of a name, and a name built from the parts of up to
// three others. The routines work on strings alone and never touch the disk.
#pragma once

#include <string>

/// The position in file where its name part begins (after the last backslash,
/// slash or colon; the terminator when the name ends with a separator).
char* NamePtr(const char* file);
/// The position of the extension: the first dot of the whole string (past a
/// leading ".."), or the terminator when there is none.
char* ExtPtr(const char* file);

/// Copy the directory, name or extension part of file into dst and terminate
/// it; they return the position of the terminator so that calls can be chained.
/// A null file gives an empty part. dst must have room for the part.
char* GetPathEnd(char* dst, const char* file);
char* GetNameEnd(char* dst, const char* file);
char* GetExtEnd(char* dst, const char* file);

/// As the routines above, but they return dst.
char* GetPath(char* dst, const char* file);
char* GetName(char* dst, const char* file);
char* GetExt(char* dst, const char* file);

/// Writes the directory part of path, the name part of name and the extension
/// part of ext into dst, one after the other; a null source adds nothing.
char* MakeName(char* dst, const char* path, const char* name, const char* ext);

/// The same parts, held whole in strings.
std::string GetPath(const std::string& file);
std::string GetName(const std::string& file);
std::string GetExt(const std::string& file);
std::string MakeName(const std::string& path, const std::string& name, const std::string& ext);
