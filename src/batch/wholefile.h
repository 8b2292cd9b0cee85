// Files read whole and written whole or not at all. A file is written through
// a temporary file of its own, made in a folder on the same file system, that
// is synced to the disk and then renamed to the final name: the final name
// always holds either its older content or the complete new one. A temporary
// that is not renamed is removed, also when the process is interrupted.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "batch/disk.h"

/// Reads the file at path whole, byte for byte.
FileText ReadWholeFile(const std::string& path);

/// Whether a file written whole reaches the disk before it takes its name.
enum class Durability {
  Synced,  ///< synced first: the name holds the new text even after a power cut
  Cached,  ///< left to the system: the name holds it for every process at once
};

/// How many pending files a process may hold at once and still have every
/// one removed on a signal; a pending file beyond them is removed only by the
/// next run's sweep of stale temporaries.
constexpr int PENDING_FILES_REMOVED_ON_SIGNAL = 64;

/// A file written whole in steps: its text goes to a temporary made in a
/// folder, which can then be synced to the disk and finally renamed to the
/// file's name. A pending file that never takes its name is removed, by its
/// destructor or, on a signal, by the handler RemoveTempFileOnSignal installs.
/// Writing many files as pending ones first and syncing them together costs
/// the disk far less than syncing each as it is written.
class PendingFile {
 public:
  /// Writes the text to a new temporary in tempDir, with the mode bits given
  /// or, with none, those any new file of this user gets.
  PendingFile(const std::string& tempDir, std::string_view text,
              std::optional<mode_t> mode = std::nullopt);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  /// Empty while every step so far succeeded, otherwise why one failed, as
  /// the system says it ("Permission denied").
  const std::string& error() const { return error_; }
  /// Syncs the text to the disk; false when that failed.
  bool sync();
  /// Gives the file its name (which must be on the temporary's file system);
  /// false when that failed.
  bool place(const std::string& path);

 private:
  bool Make(const std::string& dir);
  bool Write(std::string_view text);
  bool Fail();

  std::string path_;   ///< the temporary's
  std::string error_;  ///< why a step failed
  int fd_ = -1;
  int slot_ = -1;  ///< its slot for the signal handler
  bool made_ = false;
  bool placed_ = false;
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

/// The name of a new temporary: the prefix the sweep of stale temporaries
/// knows, and random letters.
std::string TempName();

/// Remembers the path of a temporary being written, for the signal handler
/// to remove; the slot it took, or -1 when none was free.
int RememberTempFile(const std::string& path);
/// Forgets the temporary of the slot (-1: none).
void ForgetTempFile(int slot);

/// Holds back the signals that remove temporaries for as long as it lives, so
/// that no signal finds a temporary that is not yet (or no longer) remembered.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

/// The system's reason for the error number ("Permission denied").
std::string SystemReason(int error);

/// Makes SIGINT, SIGTERM and SIGHUP remove the temporary file being written
/// before the process ends as the signal would end it. A signal that was
/// ignored when the program started stays ignored. Called once by the
/// program's entry.
void RemoveTempFileOnSignal();
