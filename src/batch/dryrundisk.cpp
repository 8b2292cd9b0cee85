// The dry run's disk: the system's disk for reading, a map for what the run
// writes. A file written or removed is looked up in the map first.
#include "batch/dryrundisk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "batch/tempfiles.h"

namespace {

/// The mode bits a new file of this user gets.
mode_t NewFileMode() {
  // umask can be read only by setting it, so it is cleared and put straight back. A mask of 022
  // gives 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string DryRunDisk::openFolder(const std::string& folder) {
  struct stat st;
  // The system's disk would make a missing folder, so it is not asked to open one. Any other
  // failure of stat goes on to it, to be reported as in a real run.
  if (stat(folder.c_str(), &st) != 0 && errno == ENOENT) {
    folderMissing_ = true;
    return "";
  }
  return real_.openFolder(folder);
}

bool DryRunDisk::lock() {
  return folderMissing_ || real_.lock();
}

bool DryRunDisk::lockShared(bool wait) {
  return folderMissing_ || real_.lockShared(wait);
}

RecordFolderKind DryRunDisk::recordFolder(bool make, std::string& error) {
  if (recordsMade_) return RecordFolderKind::Folder;
  // The system's disk is asked with `make` false whatever the caller wants; a folder to be made is
  // only remembered in recordsMade_, and later calls then find it.
  RecordFolderKind kind =
      folderMissing_ ? RecordFolderKind::Missing : real_.recordFolder(false, error);
  if (kind != RecordFolderKind::Missing || !make) return kind;
  recordsMade_ = true;
  return RecordFolderKind::Folder;
}

FileText DryRunDisk::read(Where where, const std::string& name) {
  auto it = written_.find({where, name});
  // An entry in the map hides the disk's file. One whose `exists` is false stands for a file
  // removed or moved away in this run, so the disk must not be asked for it.
  if (it == written_.end()) return folderMissing_ ? FileText{} : real_.read(where, name);
  if (!it->second.exists) return {};
  return {true, it->second.text, it->second.mode, ""};
}

FileStamp DryRunDisk::stamp(Where where, const std::string& name) {
  auto it = written_.find({where, name});
  if (it == written_.end()) return folderMissing_ ? FileStamp{} : real_.stamp(where, name);
  if (!it->second.exists) return {};
  const Written& file = it->second;
  // The serial stands in for the inode and both times, so a file written twice with the same text
  // still shows two different stamps.
  return {true,
          0,
          static_cast<ino_t>(file.serial),
          static_cast<off_t>(file.text.size()),
          file.serial,
          file.serial};
}

std::vector<std::string> DryRunDisk::list(Where where, std::string& error) {
  std::set<std::string> names;
  if (!folderMissing_)
    for (std::string& name : real_.list(where, error)) names.insert(std::move(name));
  // The run's writes are laid over the disk's names: with a and b on the disk, b removed and c
  // written, the list is a and c.
  for (const auto& [key, file] : written_) {
    if (key.first != where) continue;
    if (file.exists)
      names.insert(key.second);
    else
      names.erase(key.second);
  }
  return {names.begin(), names.end()};
}

TempId DryRunDisk::writeTemp(std::string_view text, std::optional<Permissions> permissions,
                             std::string&) {
  // The serial stays 0 until place gives the file its own.
  temps_[nextTemp_] = {true, std::string(text), permissions ? permissions->mode : NewFileMode(), 0};
  return nextTemp_++;
}

std::string DryRunDisk::sync(TempId temp) {
  return temps_.count(temp) ? "" : "no such temporary";
}

std::string DryRunDisk::place(TempId temp, Where where, const std::string& name, bool replace) {
  auto it = temps_.find(temp);
  if (it == temps_.end()) return "no such temporary";
  // The temporary is taken out before the name is checked, because it has to be gone even when the
  // placing fails.
  Written file = std::move(it->second);
  temps_.erase(it);
  // stamp looks in the map first, so a file this run removed does not block its name.
  if (!replace && stamp(where, name).exists) return SystemReason(EEXIST);
  file.serial = ++serial_;
  written_[{where, name}] = std::move(file);
  if (where == Where::Output && std::find(outputs_.begin(), outputs_.end(), name) == outputs_.end())
    outputs_.push_back(name);
  return "";
}

std::string DryRunDisk::move(const std::string& name, Where to, const std::string& newName) {
  FileText file = read(Where::Records, name);
  if (!file.exists || !file.error.empty()) return file.exists ? file.error : SystemReason(ENOENT);
  // The old name keeps an entry marked as not existing; erasing the entry would let the disk's
  // file show through again.
  written_[{Where::Records, name}] = Written{};
  written_[{to, newName}] = {true, std::move(file.text), file.mode, ++serial_};
  return "";
}

std::string DryRunDisk::rename(Where where, const std::string& name, const std::string& newName) {
  FileText file = read(where, name);
  if (!file.exists) return SystemReason(ENOENT);
  if (!file.error.empty()) return file.error;
  if (stamp(where, newName).exists) return SystemReason(EEXIST);
  written_[{where, name}] = Written{};
  written_[{where, newName}] = {true, std::move(file.text), file.mode, ++serial_};
  // The new name joins the outputs to report. The old one may stay in the list, as changes()
  // passes over names that no longer exist.
  if (where == Where::Output &&
      std::find(outputs_.begin(), outputs_.end(), newName) == outputs_.end())
    outputs_.push_back(newName);
  return "";
}

void DryRunDisk::drop(TempId temp) {
  temps_.erase(temp);
}

std::string DryRunDisk::remove(Where where, const std::string& name) {
  // The entry is made even when there is no such file, since removing a missing file counts as
  // success.
  written_[{where, name}] = Written{};
  return "";
}

std::vector<DryRunDisk::Change> DryRunDisk::changes() {
  std::vector<Change> found;
  for (const std::string& name : outputs_) {
    // place and rename fill the map for each name they list and nothing erases from it, so this
    // finds an entry and adds none.
    const Written& after = written_[{Where::Output, name}];
    // Read from the system's disk directly, since read() would give the run's own text back.
    FileText before = folderMissing_ ? FileText{} : real_.read(Where::Output, name);
    // An output written with the text it already had is no change; a new one is, even when empty.
    if (!after.exists || (before.exists && before.text == after.text)) continue;
    std::optional<std::string> old;
    if (before.exists) old = std::move(before.text);
    found.push_back({name, std::move(old), after.text});
  }
  return found;
}
