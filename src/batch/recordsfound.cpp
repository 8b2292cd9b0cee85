/*
 * Answers from a snapshot: the constructor decodes the journal once, without locking the folder or
 * completing anything, and later lookups weigh that one entry against the output text the caller
 * passes in.
 */
#include "batch/recordsfound.h"

#include <algorithm>

#include "batch/ownnames.h"
#include "batch/shownnames.h"
#include "support/fatal.h"

RecordsAsFound::RecordsAsFound(Disk& disk, const std::string& dir) : disk_(disk), shown_(dir) {
  exists_ = RecordFolderExists(disk_, shown_);
  if (!exists_) return;
  FileText journal = disk_.read(Where::Records, JOURNAL_NAME);
  // Only a system failure has an errnum; a damaged journal has an error without one, so it passes
  // here and leaves journal_ empty.
  if (journal.errnum != 0)
    Fatal("Can't read the journal " + shown(JOURNAL_NAME) + ": " + journal.error + "\n");
  // A journal that fails its checks holds no update: the next run drops it.
  if (journal.exists && journal.error.empty()) journal_ = DecodeJournal(journal.text);
}

std::vector<std::string> RecordsAsFound::outputs() {
  std::string error;
  std::vector<std::string> names = disk_.list(Where::Records, error);
  if (!error.empty()) Fatal("Can't read the folder " + shown("") + ": " + error + "\n");
  // The journal and the note of failed runs lie in the same folder as the records.
  std::erase_if(names, [](const std::string& name) { return IsOwnName(name); });
  std::sort(names.begin(), names.end());
  return names;
}

RecordRead RecordsAsFound::of(const std::string& name, const FileText& output) {
  // The same test as in RecordFolder::Recover: if the output already equals the journal's new
  // text, the record file may still be the older one, so the journal's record is given; if the
  // output differs, the record file stands.
  if (journal_ && journal_->name == name && output.exists && output.text == journal_->out)
    return {RecordRead::Good, journal_->record, name, false, ""};
  return RecordOfFile(disk_.read(Where::Records, name), name);
}

std::vector<FailedRun> RecordsAsFound::failedRuns() {
  if (!exists_) return {};
  FileText file = disk_.read(Where::Records, FAILED_RUNS_NAME);
  // Stricter than RecordFolder::failedRuns, which takes a note the system can't read for none.
  if (file.errnum != 0) Fatal("Can't read " + shown(FAILED_RUNS_NAME) + ": " + file.error + "\n");
  if (!file.exists || !file.error.empty()) return {};
  // A note that fails its checks is no note: the next run writes it anew.
  return DecodeFailedRuns(file.text).value_or(std::vector<FailedRun>());
}

std::string RecordsAsFound::shown(const std::string& file) const {
  return ShownRecordFile(shown_, file);
}
