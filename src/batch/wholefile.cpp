// Files read and written whole. A temporary is named ".zanto-tmp-" and six
// random characters and made with O_EXCL, so the kernel gives it the user's
// umask; it is synced before the rename that puts it in place. The signals
// that remove it are held back while it is made or renamed, so that no
// signal finds a temporary that is not yet (or no longer) remembered.
#include "batch/wholefile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TEMP_PREFIX = ".zanto-tmp-";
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

std::string TempName() {
  static constexpr char LETTERS[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Seeded once for each thread: the system's random source costs a file
  // open, too much for each of a batch's files.
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name(TEMP_PREFIX);
  for (size_t i = 0; i < TEMP_SUFFIX_LEN; ++i) name += LETTERS[random() % (sizeof LETTERS - 1)];
  return name;
}

FileText ReadWholeFile(const std::string& path) {
  FileText file;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) file.error = SystemReason(errno);
    file.exists = errno != ENOENT;
    return file;
  }
  file.exists = true;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    file.error = SystemReason(errno);
  } else if (!S_ISREG(st.st_mode)) {
    file.error = S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : "not a regular file";
  } else {
    file.mode = st.st_mode & 07777;
    file.text.reserve(static_cast<size_t>(st.st_size));
    char block[1 << 16];
    for (ssize_t n; (n = read(fd, block, sizeof block)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        file.error = SystemReason(errno);
        break;
      }
      file.text.append(block, static_cast<size_t>(n));
    }
  }
  close(fd);
  return file;
}

PendingFile::PendingFile(const std::string& tempDir, std::string_view text,
                         std::optional<mode_t> mode) {
  if (!Make(tempDir) || (mode && fchmod(fd_, *mode) != 0) || !Write(text)) Fail();
}

PendingFile::~PendingFile() {
  if (fd_ >= 0) close(fd_);
  if (made_ && !placed_) {
    SignalsHeld held;
    unlink(path_.c_str());
    ForgetTempFile(slot_);
  }
}

bool PendingFile::Make(const std::string& dir) {
  std::string folder = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = folder + TempName();
    SignalsHeld held;
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      made_ = true;
      slot_ = RememberTempFile(path_);
      return true;
    }
    if (errno != EEXIST) break;
  }
  return false;
}

bool PendingFile::Write(std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool PendingFile::Fail() {
  if (error_.empty()) error_ = SystemReason(errno);
  return false;
}

bool PendingFile::sync() {
  if (!error_.empty()) return false;
  return fsync(fd_) == 0 || Fail();
}

bool PendingFile::place(const std::string& path) {
  if (!error_.empty()) return false;
  int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) return Fail();
  SignalsHeld held;
  if (rename(path_.c_str(), path.c_str()) != 0) return Fail();
  placed_ = true;
  ForgetTempFile(slot_);
  return true;
}

std::string WriteWholeFile(const std::string& path, const std::string& tempDir,
                           std::string_view text, std::optional<mode_t> mode,
                           Durability durability) {
  PendingFile file(tempDir, text, mode);
  if (durability == Durability::Synced) file.sync();
  file.place(path);
  return file.error();
}

int RemoveStaleTempFiles(const std::string& dir) {
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (entry.size() == TEMP_PREFIX.size() + TEMP_SUFFIX_LEN &&
        entry.compare(0, TEMP_PREFIX.size(), TEMP_PREFIX) == 0 && it->is_regular_file(ec) &&
        fs::remove(it->path(), ec))
      ++removed;
  }
  return removed;
}

void RemoveTempFileOnSignal() {
  for (int signal : HANDLED_SIGNALS) {
    struct sigaction old;
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    std::signal(signal, RemoveTempAndEnd);
  }
}
