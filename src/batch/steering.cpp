/*
 * Checks a batch's folder and reads its records as a completed update would leave them, ending the
 * run through Fatal when the system refuses. OpenFolderToRead comes before a RecordsAsFound is
 * built on the same disk. The constructor reads the journal once, and of() then consults it before
 * the stored record. Output names come from the files named, through OutputsOf, or from the record
 * folder, through outputs().
 */
#include "batch/steering.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "batch/batch.h"
#include "batch/ownnames.h"
#include "batch/tempfiles.h"
#include "support/fatal.h"
#include "support/shownname.h"

std::string HostFolder(std::string dir) {
  std::replace(dir.begin(), dir.end(), '\\', '/');
  return dir;
}

std::string ShownOutput(const std::string& dir, const std::string& name) {
  char last = dir.empty() ? '/' : dir.back();
  return ShownName(dir + (last == '/' || last == '\\' ? "" : "/") + name);
}

std::vector<std::string> OutputsOf(const std::vector<std::string>& files) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const std::string& file : files) {
    // Two files that give the same output count once, at the first one's place; a file that gives
    // no output name is passed over.
    std::string name = OutputName(file);
    if (!name.empty() && seen.insert(name).second) names.push_back(name);
  }
  return names;
}

void RequireFolder(const std::string& folder, const std::string& shown) {
  struct stat st;
  // stat follows links, so a link to a folder passes.
  if (stat(folder.c_str(), &st) != 0)
    Fatal("Can't read the folder " + shown + ": " + SystemReason(errno) + "\n");
  if (!S_ISDIR(st.st_mode)) Fatal("Can't read the folder " + shown + ": it is not a folder\n");
}

void OpenFolderToRead(Disk& disk, const std::string& folder, const std::string& shown) {
  // Checked first, so a missing folder ends the run before openFolder is called.
  RequireFolder(folder, shown);
  std::string error = disk.openFolder(folder);
  if (!error.empty()) Fatal("Can't read the folder " + shown + ": " + error + "\n");
}

RecordsAsFound::RecordsAsFound(Disk& disk, const std::string& dir) : disk_(disk), shown_(dir) {
  std::string error;
  std::string folder = shown("");
  switch (disk_.recordFolder(false, error)) {
    case RecordFolderKind::Missing:
      // No record folder is no error: exists_ stays false and journal_ empty, so failedRuns()
      // gives nothing.
      return;
    case RecordFolderKind::Folder:
      exists_ = true;
      break;
    case RecordFolderKind::SymbolicLink:
      Fatal("Can't use " + folder + ": it is a symbolic link\n");
    case RecordFolderKind::NotAFolder:
      Fatal("Can't use " + folder + ": it is not a folder\n");
    case RecordFolderKind::Unreadable:
      Fatal("Can't use " + folder + ": " + error + "\n");
  }
  FileText journal = disk_.read(Where::Records, JOURNAL_NAME);
  if (journal.errnum != 0)
    Fatal("Can't read the journal " + shown(JOURNAL_NAME) + ": " + journal.error + "\n");
  // A journal that fails its checks holds no update: the next run drops it.
  if (journal.exists && journal.error.empty()) journal_ = DecodeJournal(journal.text);
}

std::vector<std::string> RecordsAsFound::outputs() {
  std::string error;
  std::vector<std::string> names = disk_.list(Where::Records, error);
  if (!error.empty()) Fatal("Can't read the folder " + shown("") + ": " + error + "\n");
  std::erase_if(names, [](const std::string& name) { return IsOwnName(name); });
  // PortSurvey::allOutputs does a binary search on these names, which needs them sorted.
  std::sort(names.begin(), names.end());
  return names;
}

RecordRead RecordsAsFound::of(const std::string& name, const FileText& output) {
  // A run killed after writing the output but before its record leaves new text beside an old
  // record. The journal's record fits that text; the stored one would make it look changed by
  // hand. With any other text in the output, the stored record decides.
  if (journal_ && journal_->name == name && output.exists && output.text == journal_->out)
    return {RecordRead::Good, journal_->record, name, false, ""};
  return RecordOfFile(disk_.read(Where::Records, name), name);
}

std::vector<FailedRun> RecordsAsFound::failedRuns() {
  if (!exists_) return {};
  FileText file = disk_.read(Where::Records, FAILED_RUNS_NAME);
  if (file.errnum != 0) Fatal("Can't read " + shown(FAILED_RUNS_NAME) + ": " + file.error + "\n");
  if (!file.exists || !file.error.empty()) return {};
  // A note that fails its checks is no note: the next run writes it anew.
  return DecodeFailedRuns(file.text).value_or(std::vector<FailedRun>());
}

std::string RecordsAsFound::shown(const std::string& file) const {
  // Quoted once, as a whole, when it holds a control character.
  return ShownOutput(shown_, std::string(OWN_FOLDER_NAME) + (file.empty() ? "" : "/" + file));
}
