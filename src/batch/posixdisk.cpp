// The system's disk for the batch: *at calls on the two folders' descriptors.
#include "batch/posixdisk.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "batch/kept.h"
#include "batch/ownnames.h"
#include "batch/sizecap.h"
#include "batch/tempfiles.h"

namespace {

// The cast comes before the multiplication, so the product is formed in 64 bits: 2 s and 5 ns give
// 2000000005.
long long Nanoseconds(const timespec& time) {
  return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

// Takes the error number by value, so that file.errnum holds the caller's errno even if making the
// reason changes errno.
void SystemError(FileText& file, int error) {
  file.error = SystemReason(error);
  file.errnum = error;
}

/// Reads the open file whole into `file`, from its start; a file longer than
/// `limit` is not read (found by its size first, so that a huge or sparse
/// file costs nothing), and neither is one that grows past it while being
/// read.
void ReadAll(int fd, FileText& file, size_t limit) {
  struct stat st;
  if (fstat(fd, &st) != 0) return SystemError(file, errno);
  if (!S_ISREG(st.st_mode)) {
    file.error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return;
  }
  // Mode, owner and group are filled in before the size check, so a file refused as too large
  // still reports them.
  file.mode = st.st_mode & 07777;
  file.owner = st.st_uid;
  file.group = st.st_gid;
  file.text.clear();
  if (static_cast<uintmax_t>(st.st_size) > limit) {
    file.error = TooLargeReason(limit);
    return;
  }
  file.text.reserve(static_cast<size_t>(st.st_size));
  char block[1 << 16];
  off_t at = 0;
  // pread takes its own offset and leaves the descriptor's position alone, so a held file can be
  // read again from byte 0. The loop ends when pread returns 0, not at the size fstat gave, so a
  // file that shrank or grew meanwhile is read to its actual end.
  for (ssize_t n; (n = ::pread(fd, block, sizeof block, at)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemError(file, errno);
    // The text never exceeds the limit here, so the subtraction cannot wrap. With a limit of 10
    // and 8 bytes read, a block of 3 is more than the 2 left and the file is refused.
    if (static_cast<size_t>(n) > limit - file.text.size()) {
      file.text = std::string();
      file.error = TooLargeReason(limit);
      return;
    }
    file.text.append(block, static_cast<size_t>(n));
    at += n;
  }
}

/// Gives the new file the owner and group asked for where the process may,
/// and the mode asked for; the group's bits only when it has that group.
bool SetPermissions(int fd, const Permissions& wanted) {
  // An ordinary process may not give a file away, which makes the whole call fail; the second try
  // leaves the owner as it is (-1) and asks for the group alone. Its result is ignored because
  // fstat below shows which group the file really has.
  if (fchown(fd, wanted.owner, wanted.group) != 0) {
    (void)!fchown(fd, static_cast<uid_t>(-1), wanted.group);
  }
  mode_t mode = wanted.mode & 07777;
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  // The group bits would otherwise apply to a group they were not meant for: 0664 becomes 0604
  // when the group could not be set. The mode is set after the ownership because a change of owner
  // can clear the set-user-ID and set-group-ID bits.
  if (wanted.group != static_cast<gid_t>(-1) && st.st_gid != wanted.group) mode &= ~mode_t{070};
  return fchmod(fd, mode) == 0;
}

// write may take fewer bytes than offered: of 10 bytes it may take 4, and the loop then offers the
// remaining 6. An interrupted call is repeated.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

/// Renames without replacing a file of the new name: renameat2 where the
/// file system has it, else a link that fails on an existing name, then the
/// old name's removal.
int RenameNoReplace(int fromDir, const char* from, int toDir, const char* to) {
  if (renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) return 0;
  // These two errors mean that the file system does not know the flag or the kernel lacks the
  // call. Any other, EEXIST included, is the real answer and goes back to the caller in errno.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (linkat(fromDir, from, toDir, to, 0) != 0) return -1;
  unlinkat(fromDir, from, 0);
  return 0;
}

}  // namespace

PosixDisk::~PosixDisk() {
  CloseAll();
}

// The temporaries go first, since Close unlinks them through records_, which must still be open.
// Each descriptor is set to -1 afterwards, so that a second call, or the destructor after it,
// closes nothing twice.
void PosixDisk::CloseAll() {
  for (auto& [id, temp] : temps_) Close(temp);
  temps_.clear();
  for (auto& [id, fd] : held_) close(fd);
  held_.clear();
  for (int* fd : {&kept_, &records_, &folder_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

std::string PosixDisk::openFolder(const std::string& folder) {
  CloseAll();
  path_ = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::error_code ec;
  // The error is dropped on purpose: if the folder could not be made, the open below fails and
  // gives the reason.
  std::filesystem::create_directories(folder, ec);
  folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return folder_ < 0 ? SystemReason(errno) : "";
}

// Returns at once with false when another open of the folder holds a conflicting lock. The lock
// belongs to the open folder_, so it lasts until CloseAll closes that, and openFolder must have
// succeeded first.
bool PosixDisk::lock() {
  return flock(folder_, LOCK_EX | LOCK_NB) == 0;
}

bool PosixDisk::lockShared(bool wait) {
  for (;;) {
    // A wait for the lock can be cut short by a signal; EINTR therefore starts it again instead of
    // counting as a refusal.
    if (flock(folder_, LOCK_SH | (wait ? 0 : LOCK_NB)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Opens the record folder once and keeps it in records_; until this has succeeded, the methods
// that work there find no folder. When making it, a name that already exists is no error, as the
// open then decides whether it is a folder.
RecordFolderKind PosixDisk::recordFolder(bool make, std::string& error) {
  if (records_ >= 0) return RecordFolderKind::Folder;
  if (make && mkdirat(folder_, RECORD_FOLDER, 0777) != 0 && errno != EEXIST) {
    error = SystemReason(errno);
    return RecordFolderKind::Unreadable;
  }
  records_ = openat(folder_, RECORD_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (records_ >= 0) return RecordFolderKind::Folder;
  // fstatat below may overwrite errno, so the reason the open failed is kept for the case where
  // the name turns out to be a real folder.
  int reason = errno;
  struct stat st;
  if (fstatat(folder_, RECORD_FOLDER, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? RecordFolderKind::Missing : RecordFolderKind::Unreadable;
  if (S_ISLNK(st.st_mode)) return RecordFolderKind::SymbolicLink;
  if (!S_ISDIR(st.st_mode)) return RecordFolderKind::NotAFolder;
  error = SystemReason(reason);
  return RecordFolderKind::Unreadable;
}

// Output and Records give whatever is open already, while Kept is opened at its first use. A
// result of -1 with errno untouched means that no system call was tried, which is why callers that
// need the reason set errno to 0 first.
int PosixDisk::FolderFd(Where where, bool make) {
  switch (where) {
    case Where::Output:
      return folder_;
    case Where::Records:
      return records_;
    case Where::Kept:
      return OpenKeptFolder(make);
  }
  return -1;
}

int PosixDisk::OpenKeptFolder(bool make) {
  if (kept_ >= 0 || records_ < 0) return kept_;
  // The result is not checked: the folder usually exists already, and any other failure shows in
  // the open that follows.
  if (make) mkdirat(records_, KEPT_FOLDER, 0777);
  kept_ = openat(records_, KEPT_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  return kept_;
}

int PosixDisk::OpenToRead(Where where, const std::string& name, FileText& file) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer; with it the open returns and
  // ReadAll refuses the pipe as no regular file. Symbolic links are followed in the output folder
  // but not in the record or kept folder.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (where != Where::Output ? O_NOFOLLOW : 0);
  errno = 0;
  int folder = FolderFd(where);
  int fd = folder < 0 ? -1 : openat(folder, name.c_str(), flags);
  if (fd >= 0) {
    file.exists = true;
    return fd;
  }
  // A folder that is not there holds no file; one that cannot be opened may.
  file.exists = errno != 0 && errno != ENOENT;
  if (!file.exists) return -1;
  if (errno == ELOOP)
    file.error = "it is a symbolic link";
  else
    SystemError(file, errno);
  return -1;
}

// A missing or unreachable file gives a default stamp. The inode and change time are included so
// that a file replaced or rewritten at the same size, even with its modification time set back,
// still gets a different stamp.
FileStamp StampHostFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

FileText ReadHostFile(const std::string& path) {
  FileText file;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // ENOTDIR means that a part of the path is not a folder, so the file cannot exist there; other
    // errors leave it marked as existing but unreadable.
    file.exists = errno != ENOENT && errno != ENOTDIR;
    if (file.exists) SystemError(file, errno);
    return file;
  }
  file.exists = true;
  ReadAll(fd, file, MAX_FILE_BYTES);
  close(fd);
  return file;
}

FileText PosixDisk::read(Where where, const std::string& name) {
  FileText file;
  int fd = OpenToRead(where, name, file);
  if (fd < 0) return file;
  ReadAll(fd, file, ReadLimit(where));
  close(fd);
  return file;
}

// On success the descriptor stays open in held_ and the caller owes a release; on any failure
// `held` is -1 and nothing stays open. The descriptor keeps reaching the same file even after its
// name is moved or given to another.
FileText PosixDisk::readAndHold(Where where, const std::string& name, HeldId& held) {
  held = -1;
  FileText file;
  int fd = OpenToRead(where, name, file);
  if (fd < 0) return file;
  ReadAll(fd, file, ReadLimit(where));
  if (!file.error.empty()) {
    close(fd);
    return file;
  }
  held = nextHeld_++;
  held_[held] = fd;
  return file;
}

FileText PosixDisk::reread(HeldId held) {
  FileText file;
  auto it = held_.find(held);
  // An unknown or released id gives an untouched FileText, with no error text set here.
  if (it == held_.end()) return file;
  file.exists = true;
  ReadAll(it->second, file, ReadLimit(Where::Output));
  return file;
}

void PosixDisk::release(HeldId held) {
  auto it = held_.find(held);
  if (it == held_.end()) return;
  close(it->second);
  held_.erase(it);
}

FileStamp PosixDisk::stamp(Where where, const std::string& name) {
  struct stat st;
  if (FolderFd(where) < 0 || fstatat(FolderFd(where), name.c_str(), &st, 0) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

// Gives the names in the order the system lists them, unsorted. When reading breaks off midway,
// the names found so far are returned along with the error, so callers must look at `error` before
// taking the list as complete.
std::vector<std::string> PosixDisk::list(Where where, std::string& error) {
  std::vector<std::string> names;
  errno = 0;
  int folder = FolderFd(where);
  if (folder < 0) {
    // A folder that is not there holds no names; one that cannot be opened
    // is no empty one.
    if (errno != 0 && errno != ENOENT) error = SystemReason(errno);
    return names;
  }
  // closedir closes the descriptor it was given, so it gets a duplicate and the folder itself
  // stays open.
  int fd = dup(folder);
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (!dir) {
    error = SystemReason(errno);
    if (fd >= 0) close(fd);
    return names;
  }
  // The duplicate shares its read position with the original, so a second listing would start at
  // the end of the first and find nothing.
  rewinddir(dir);
  // readdir returns null both at the end and on an error; errno tells them apart only if it was 0
  // before.
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (errno != 0) error = SystemReason(errno);
  closedir(dir);
  return names;
}

TempId PosixDisk::writeTemp(std::string_view text, std::optional<Permissions> permissions,
                            std::string& error) {
  Temp temp;
  // A file with permissions of its own is made readable by its owner alone
  // until it has them.
  mode_t made = permissions ? 0600 : 0666;
  // A name already taken leads to another try with a new one, up to 100 times; any other error
  // ends the loop at once.
  for (int attempt = 0; attempt < 100 && temp.fd < 0; ++attempt) {
    temp.name = TempName();
    // Creating the file and remembering its path stand under one guard, so that a signal does not
    // fall between them and leave a file the handler knows nothing of.
    SignalsHeld held;
    temp.fd = openat(records_, temp.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, made);
    if (temp.fd >= 0) temp.slot = RememberTempFile(path_ + RECORD_FOLDER + "/" + temp.name);
    if (temp.fd < 0 && errno != EEXIST) break;
  }
  if (temp.fd < 0) {
    error = SystemReason(errno);
    return -1;
  }
  TempId id = nextTemp_++;
  temps_[id] = temp;
  // The entry is in temps_ by now, so drop can close and unlink the file on failure. Permissions
  // come before the text, so the content is not exposed under a looser mode; a read-only mode does
  // not stop the writing, since the descriptor is already open. The reason is taken before drop,
  // whose calls may change errno.
  if ((permissions && !SetPermissions(temp.fd, *permissions)) || !WriteAll(temp.fd, text)) {
    error = SystemReason(errno);
    drop(id);
    return -1;
  }
  return id;
}

// Must come before place, which closes the descriptor and uses up the id.
std::string PosixDisk::sync(TempId temp) {
  auto it = temps_.find(temp);
  if (it == temps_.end()) return "no such temporary";
  return fsync(it->second.fd) == 0 ? "" : SystemReason(errno);
}

// Uses up the id whether it succeeds or fails: a placed file is forgotten as a temporary, and one
// that could not be placed is dropped.
std::string PosixDisk::place(TempId id, Where where, const std::string& name, bool replace) {
  auto it = temps_.find(id);
  if (it == temps_.end()) return "no such temporary";
  Temp& temp = it->second;
  // Some file systems report a failed write only at close, so an error here keeps the file from
  // being placed. Setting fd to -1 stops drop from closing the number again.
  if (close(temp.fd) != 0) {
    temp.fd = -1;
    std::string error = SystemReason(errno);
    drop(id);
    return error;
  }
  temp.fd = -1;
  SignalsHeld held;
  int to = FolderFd(where, true);
  int placed = to < 0    ? -1
               : replace ? renameat(records_, temp.name.c_str(), to, name.c_str())
                         : RenameNoReplace(records_, temp.name.c_str(), to, name.c_str());
  if (placed != 0) {
    std::string error = SystemReason(errno);
    drop(id);
    return error;
  }
  // The temporary's name no longer exists, so the entry is erased directly; drop would try to
  // unlink it.
  ForgetTempFile(temp.slot);
  temps_.erase(it);
  return "";
}

// The source is taken from the record folder, and a file already bearing the new name is replaced,
// unlike in rename.
std::string PosixDisk::move(const std::string& name, Where to, const std::string& newName) {
  int folder = FolderFd(to, true);
  if (records_ < 0 || folder < 0) return "the folder is not open";
  if (renameat(records_, name.c_str(), folder, newName.c_str()) != 0) return SystemReason(errno);
  return "";
}

std::string PosixDisk::rename(Where where, const std::string& name, const std::string& newName) {
  errno = 0;
  int folder = FolderFd(where);
  // A folder that is not there holds no file to rename.
  if (folder < 0) return SystemReason(errno == 0 ? ENOENT : errno);
  if (renameat2(folder, name.c_str(), folder, newName.c_str(), RENAME_NOREPLACE) == 0) return "";
  if (errno != EINVAL && errno != ENOSYS) return SystemReason(errno);
  // A file system without renameat2: a link that fails on an existing name,
  // then the old name's removal, and when that fails, the link's, so that
  // the file never keeps both names.
  if (linkat(folder, name.c_str(), folder, newName.c_str(), 0) != 0) return SystemReason(errno);
  if (unlinkat(folder, name.c_str(), 0) == 0) return "";
  int reason = errno;
  unlinkat(folder, newName.c_str(), 0);
  return SystemReason(reason);
}

// Unlinks the file as well as closing it, so it is meant for temporaries that were not placed. The
// caller erases the entry from temps_.
void PosixDisk::Close(Temp& temp) {
  if (temp.fd >= 0) close(temp.fd);
  temp.fd = -1;
  SignalsHeld held;
  unlinkat(records_, temp.name.c_str(), 0);
  ForgetTempFile(temp.slot);
}

void PosixDisk::drop(TempId id) {
  auto it = temps_.find(id);
  if (it == temps_.end()) return;
  Close(it->second);
  temps_.erase(it);
}

// A missing folder or file counts as removed. A folder that is not empty fails with ENOTEMPTY,
// which clear looks for.
std::string PosixDisk::remove(Where where, const std::string& name) {
  if (FolderFd(where) < 0) return "";
  if (unlinkat(FolderFd(where), name.c_str(), 0) == 0 || errno == ENOENT) return "";
  // An empty folder in a file's place goes too.
  if (errno == EISDIR && unlinkat(FolderFd(where), name.c_str(), AT_REMOVEDIR) == 0) return "";
  return SystemReason(errno);
}

std::string PosixDisk::clear(Where where, const std::string& name) {
  std::string error = remove(where, name);
  // Reads errno as remove left it, so no other call may come between the two.
  if (error.empty() || errno != ENOTEMPTY) return error;
  // Aside under a name of ZANTO's own, which no output has and no listing
  // of outputs shows.
  std::string aside = std::string(OWN_NAME_PREFIX) + "damaged-" + RandomLetters(6);
  if (renameat(FolderFd(where), name.c_str(), FolderFd(where), aside.c_str()) == 0) return "";
  return SystemReason(errno);
}

std::string PosixDisk::makeFolder(Where where) {
  errno = 0;
  if (FolderFd(where, true) >= 0) return "";
  // The open refuses links and plain files with these errors, even after a failed mkdirat. An
  // errno still 0 means that no open was tried, because the record folder itself is not open.
  if (errno == ENOTDIR || errno == ELOOP) return "it is not a folder";
  return errno == 0 ? "the record folder is not open" : SystemReason(errno);
}

// Works on a finished list, so unlinking does not disturb the reading of the folder. It does not
// consult temps_, so it belongs before any writeTemp. Links and folders are left alone even if
// their names match.
void PosixDisk::removeStaleTemps() {
  std::string error;
  for (const std::string& name : list(Where::Records, error)) {
    struct stat st;
    if (IsTempName(name) && fstatat(records_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      unlinkat(records_, name.c_str(), 0);
  }
}
