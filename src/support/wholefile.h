// Files read whole and written whole or not at all. A file is written through
// a temporary file of its own, made in a folder on the same file system, that
// is synced to the disk and then renamed to the final name: the final name
// always holds either its older content or the complete new one. A temporary
// that is not renamed is removed, also when the process is interrupted.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

/// What became of reading a file whole.
struct FileText {
  bool exists = false;  ///< false when there is no file of that name
  std::string text;     ///< the file's bytes
  mode_t mode = 0;      ///< the file's permission bits
  std::string error;    ///< why it could not be read, as the system says it; empty when it was
};

/// Reads the file at path whole, byte for byte.
FileText ReadWholeFile(const std::string& path);

/// Whether a file written whole reaches the disk before it takes its name.
enum class Durability {
  Synced,  ///< synced first: the name holds the new text even after a power cut
  Cached,  ///< left to the system: the name holds it for every process at once
};

/// Writes the text to path whole or not at all, through a temporary made in
/// tempDir (which must be on the same file system). The file gets the mode
/// bits given, or, with none, those any new file of this user gets. Returns
/// an empty string when the file is in place, otherwise why it is not, as the
/// system says it ("Permission denied").
std::string WriteWholeFile(const std::string& path, const std::string& tempDir,
                           std::string_view text, std::optional<mode_t> mode = std::nullopt,
                           Durability durability = Durability::Synced);

/// Removes the temporaries in the folder that a writer was killed before it
/// could remove (SIGKILL, a power cut). Returns how many were removed.
int RemoveStaleTempFiles(const std::string& dir);

/// Makes SIGINT, SIGTERM and SIGHUP remove the temporary file being written
/// before the process ends as the signal would end it. A signal that was
/// ignored when the program started stays ignored. Called once by the
/// program's entry.
void RemoveTempFileOnSignal();
