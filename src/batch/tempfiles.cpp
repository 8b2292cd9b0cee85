// The temporaries. A temporary is named ".zanto-tmp-" and six random
// characters. The signals that remove temporaries are held back while one is
// made or renamed, so that no signal finds a temporary that is not yet (or no
// longer) remembered.
#include "batch/tempfiles.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <system_error>

#include "batch/ownnames.h"

namespace {

constexpr std::string_view TEMP_PREFIX = ".zanto-tmp-";
static_assert(IsOwnName(TEMP_PREFIX), "no output may take a temporary's name");
constexpr size_t TEMP_SUFFIX_LEN = 6;
constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

/// The temporaries being written, kept where a signal handler may read them:
/// one slot for each, claimed and given back without a lock, so that writers
/// on several threads never meet. A temporary that finds no free slot, or
/// whose path is too long for one, is simply not removed on a signal.
struct SignalSlot {
  std::atomic<int> state{0};  ///< FREE, CLAIMED while the path is copied, or HOLDS a path
  char path[4096];
};
constexpr int FREE = 0, CLAIMED = 1, HOLDS = 2;
constexpr int SIGNAL_SLOTS = PENDING_FILES_REMOVED_ON_SIGNAL;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");
SignalSlot signalSlots[SIGNAL_SLOTS];

}  // namespace

int RememberTempFile(const std::string& path) {
  if (path.size() >= sizeof signalSlots[0].path) return -1;
  for (int i = 0; i < SIGNAL_SLOTS; ++i) {
    int expected = FREE;
    if (!signalSlots[i].state.compare_exchange_strong(expected, CLAIMED)) continue;
    std::memcpy(signalSlots[i].path, path.c_str(), path.size() + 1);
    signalSlots[i].state.store(HOLDS);
    return i;
  }
  return -1;
}

void ForgetTempFile(int slot) {
  if (slot >= 0) signalSlots[slot].state.store(FREE);
}

namespace {

extern "C" void RemoveTempAndEnd(int signal) {
  for (SignalSlot& slot : signalSlots)
    if (slot.state.load() == HOLDS) unlink(slot.path);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : HANDLED_SIGNALS) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &old_);
}

SignalsHeld::~SignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

std::string SystemReason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

std::string RandomLetters(size_t count) {
  static constexpr char LETTERS[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Seeded once for each thread: the system's random source costs a file
  // open, too much for each of a batch's files.
  thread_local std::mt19937 random{std::random_device{}()};
  std::string letters;
  for (size_t i = 0; i < count; ++i) letters += LETTERS[random() % (sizeof LETTERS - 1)];
  return letters;
}

std::string TempName() {
  return std::string(TEMP_PREFIX) + RandomLetters(TEMP_SUFFIX_LEN);
}

bool IsTempName(const std::string& name) {
  return name.size() == TEMP_PREFIX.size() + TEMP_SUFFIX_LEN && name.starts_with(TEMP_PREFIX);
}

void RemoveTempFileOnSignal() {
  for (int signal : HANDLED_SIGNALS) {
    struct sigaction old;
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    std::signal(signal, RemoveTempAndEnd);
  }
}
