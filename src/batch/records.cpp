// The record folder. Before an existing output changes, the journal
// (.zanto/.zanto-journal) notes its name, its new record and the text it is
// about to get; then the output is written, then its record, then the journal
// goes. A run that finds a journal left by a killed run compares the output
// with the text noted: when they agree the output was written and its record
// is written now; otherwise the output kept its older text and so does the
// record. Either way the pair agrees again before anything else is done. A
// new output needs no journal: it takes its name first, with a rename that
// never replaces a file, then its record; a killed run leaves it without a
// record, and the next run records it while it is still the translation.
#include "batch/records.h"

#include "support/fatal.h"

namespace {

std::string Slashed(const std::string& dir) {
  char last = dir.empty() ? '/' : dir.back();
  return last == '/' || last == '\\' ? dir : dir + "/";
}

}  // namespace

RecordFolder::RecordFolder(Disk& disk, const std::string& folder, const std::string& shown,
                           std::string& notes)
    : disk_(disk), shown_(shown) {
  std::string error = disk_.openFolder(folder);
  if (!error.empty()) Fatal("Can't make the folder " + shown + ": " + error + "\n");
  if (!disk_.lock())
    Fatal("Another zanto is translating into " + shown + "; run again when it has finished\n");
  switch (disk_.recordFolder(false, error)) {
    case RecordFolderKind::Missing:
      return;
    case RecordFolderKind::Folder:
      recordsMade_ = true;
      disk_.removeStaleTemps();
      Recover(notes);
      return;
    case RecordFolderKind::SymbolicLink:
      Fatal("Can't use " + shownRecord("") + ": it is a symbolic link\n");
    case RecordFolderKind::NotAFolder:
      Fatal("Can't use " + shownRecord("") + ": it is not a folder\n");
    case RecordFolderKind::Unreadable:
      Fatal("Can't use " + shownRecord("") + ": " + error + "\n");
  }
}

std::string RecordFolder::shownRecord(const std::string& file) const {
  return Slashed(shown_) + ".zanto" + (file.empty() ? "" : "/" + file);
}

RecordRead RecordFolder::read(const std::string& name) {
  return RecordOfFile(disk_.read(Where::Records, name), name);
}

RecordRead RecordOfFile(FileText file, const std::string& name) {
  RecordRead found;
  found.file = name;
  if (!file.exists) return found;
  if (!file.error.empty()) {
    found.kind = RecordRead::Damaged;
    return found;
  }
  if (!LooksGzipped(file.text)) {
    // A record in the plain form of earlier versions: the text alone.
    found.kind = RecordRead::Good;
    found.plain = true;
    found.record.text = std::move(file.text);
    return found;
  }
  DecodedRecord decoded = DecodeRecord(file.text);
  found.kind = decoded.error.empty() ? RecordRead::Good : RecordRead::Damaged;
  found.record = std::move(decoded.record);
  return found;
}

FileText RecordFolder::readOutput(const std::string& name, FileStamp& stamp) {
  stamp = disk_.stamp(Where::Output, name);
  return disk_.read(Where::Output, name);
}

void RecordFolder::Recover(std::string& notes) {
  FileText journal = disk_.read(Where::Records, JOURNAL_NAME);
  if (!journal.exists) return;
  std::optional<JournalEntry> entry;
  if (journal.error.empty()) entry = DecodeJournal(journal.text);
  if (entry) {
    FileText output = disk_.read(Where::Output, entry->name);
    if (output.exists && output.error.empty() && output.text == entry->out &&
        !WriteRecord(entry->name, entry->record).empty())
      return;  // the journal stays for the next run
  } else {
    notes += "The journal " + shownRecord(JOURNAL_NAME) + " is damaged (" +
             (journal.error.empty() ? "it fails its checks" : journal.error) +
             "); the update it held is dropped\n";
  }
  std::string error = disk_.clear(Where::Records, JOURNAL_NAME);
  if (!error.empty())
    notes += "Can't remove the journal " + shownRecord(JOURNAL_NAME) + ": " + error + "\n";
}

std::string RecordFolder::MakeRecordFolder() {
  if (recordsMade_) return "";
  std::string error;
  RecordFolderKind kind = disk_.recordFolder(true, error);
  if (kind == RecordFolderKind::SymbolicLink) return "its record folder is a symbolic link";
  if (kind == RecordFolderKind::NotAFolder) return "its record folder is not a folder";
  if (kind != RecordFolderKind::Folder)
    return error.empty() ? "can't make the record folder" : error;
  recordsMade_ = true;
  return "";
}

TempId RecordFolder::prepare(const std::string& text, std::optional<mode_t> mode,
                             std::string& error) {
  error = MakeRecordFolder();
  if (!error.empty()) return -1;
  return disk_.writeTemp(text, mode, error);
}

std::string RecordFolder::WriteFile(Where where, const std::string& name,
                                    const std::string& bytes) {
  std::string error;
  TempId temp = disk_.writeTemp(bytes, std::nullopt, error);
  if (temp < 0) return error;
  return disk_.place(temp, where, name, true);
}

std::string RecordFolder::WriteRecord(const std::string& name, const RecordText& record) {
  return WriteFile(Where::Records, name, EncodeRecord(record));
}

std::string RecordFolder::update(const OutputUpdate& update) {
  std::string error = MakeRecordFolder();
  if (!error.empty()) {
    disk_.drop(update.out);
    return error;
  }
  if (update.out < 0) return WriteRecord(update.name, update.record);
  return update.stamp.exists ? UpdateExisting(update) : UpdateFresh(update);
}

std::string RecordFolder::UpdateFresh(const OutputUpdate& update) {
  std::string error = disk_.place(update.out, Where::Output, update.name, false);
  if (!error.empty()) {
    if (disk_.stamp(Where::Output, update.name).exists) return CHANGED_WHILE_RUNNING;
    return error;
  }
  return WriteRecord(update.name, update.record);
}

std::string RecordFolder::UpdateExisting(const OutputUpdate& update) {
  std::string error = WriteFile(Where::Records, JOURNAL_NAME,
                                EncodeJournal({update.name, update.record, update.outText}));
  if (!error.empty()) {
    disk_.drop(update.out);
    return error;
  }
  if (!(disk_.stamp(Where::Output, update.name) == update.stamp)) {
    disk_.drop(update.out);
    disk_.remove(Where::Records, JOURNAL_NAME);
    return CHANGED_WHILE_RUNNING;
  }
  error = disk_.place(update.out, Where::Output, update.name, true);
  if (!error.empty()) {
    // The output kept its older text: there is nothing to complete.
    disk_.remove(Where::Records, JOURNAL_NAME);
    return error;
  }
  // When the record cannot be written, the journal stays for the next run.
  error = WriteRecord(update.name, update.record);
  if (error.empty()) disk_.remove(Where::Records, JOURNAL_NAME);
  return error;
}
