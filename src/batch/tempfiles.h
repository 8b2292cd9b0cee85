// The temporaries a batch writes its files through: their names, and their
// removal when the process is interrupted. Every file is written to a
// temporary of its own, which then takes the file's name with a rename, so
// that the name always holds either its older content or the complete new
// one; a temporary that never takes its name is removed, by its writer or, on
// SIGINT, SIGTERM or SIGHUP, by the handler installed here.
#pragma once

#include <signal.h>

#include <cstddef>
#include <string>

/// How many temporaries a process may hold at once and still have every one
/// removed on a signal; one beyond them is removed only by the next run's
/// sweep of stale temporaries.
constexpr int PENDING_FILES_REMOVED_ON_SIGNAL = 64;

/// Letters and digits drawn at random.
std::string RandomLetters(size_t count);
/// The name of a new temporary: TEMP_PREFIX and TEMP_SUFFIX_LEN random letters.
std::string TempName();
/// Whether the name has the shape of a temporary's.
bool IsTempName(const std::string& name);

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
