// The record folder. Before an existing output changes, the journal
// (.zanto/.zanto-journal) notes its name, its new record and the text it is
// about to get; then the output is written, then its record, then the journal
// goes. The journal of a merge also notes the output's text and record before
// it, and instead of going it moves into the folder of kept generations,
// where it is the generation --undo puts back: a merge is kept exactly when
// it is written. A write that lands on the output as it is replaced is still
// read through the output held open, and merged in by the batch. A run that
// finds a journal left by a killed run compares the output
// with the text noted: when they agree the output was written and its record
// is written now; otherwise the output kept its older text and so does the
// record. Either way the pair agrees again before anything else is done. A
// new output needs no journal: it takes its name first, with a rename that
// never replaces a file, then its record; a killed run leaves it without a
// record, and the next run records it while it is still the translation.
//
// A rename gives an output, its record and its kept generation a new name
// through the journal too: the journal notes the old name and the new, each
// of the three takes the new name with a rename that never replaces a file,
// a note that the old name's last run failed goes, and then the journal goes.
// A rename that fails takes its moves back. A run that finds the journal of
// a rename gives the new name to each of the three still under the old one,
// and drops the note: apart from a journal left to complete, the folder holds
// them all under the old name or all under the new.
#include "batch/records.h"

#include <cerrno>

#include "batch/shownnames.h"
#include "batch/tempfiles.h"
#include "support/fatal.h"

namespace {

/// Where a renamed output's files stand: the output, its record and its
/// kept generation, each under the output's name.
constexpr Where RENAMED[] = {Where::Output, Where::Records, Where::Kept};

}  // namespace

RecordFolder::RecordFolder(Disk& disk, const std::string& folder, const std::string& shown,
                           std::string& notes)
    : disk_(disk), shown_(shown) {
  std::string error = disk_.openFolder(folder);
  if (!error.empty()) Fatal("Can't make the folder " + shown + ": " + error + "\n");
  if (!disk_.lock())
    Fatal("Another zanto is translating into " + shown + "; run again when it has finished\n");
  if (!RecordFolderExists(disk_, shown_)) return;
  recordsMade_ = true;
  disk_.removeStaleTemps();
  Recover(notes);
}

bool RecordFolderExists(Disk& disk, const std::string& dir) {
  std::string error;
  switch (disk.recordFolder(false, error)) {
    case RecordFolderKind::Missing:
      return false;
    case RecordFolderKind::Folder:
      return true;
    case RecordFolderKind::SymbolicLink:
      Fatal("Can't use " + ShownRecordFile(dir, "") + ": it is a symbolic link\n");
    case RecordFolderKind::NotAFolder:
      Fatal("Can't use " + ShownRecordFile(dir, "") + ": it is not a folder\n");
    case RecordFolderKind::Unreadable:
      Fatal("Can't use " + ShownRecordFile(dir, "") + ": " + error + "\n");
  }
  return false;
}

std::string RecordFolder::shownRecord(const std::string& file) const {
  return ShownRecordFile(shown_, file);
}

RecordRead RecordFolder::read(const std::string& name) {
  return RecordOfFile(disk_.read(Where::Records, name), name);
}

RecordRead RecordOfFile(FileText file, const std::string& name) {
  RecordRead found;
  found.file = name;
  if (!file.exists) return found;
  if (!file.error.empty()) {
    found.kind = file.errnum != 0 ? RecordRead::Unreadable : RecordRead::Damaged;
    found.error = std::move(file.error);
    return found;
  }
  if (!LooksGzipped(file.text)) {
    // A record in the plain form of earlier versions: the text alone.
    found.kind = RecordRead::Good;
    found.earlierForm = true;
    found.record.text = std::move(file.text);
    return found;
  }
  DecodedRecord decoded = DecodeRecord(file.text);
  found.kind = decoded.error.empty() ? RecordRead::Good : RecordRead::Damaged;
  found.record = std::move(decoded.record);
  found.earlierForm = decoded.earlierForm;
  found.error = std::move(decoded.error);
  return found;
}

FileText RecordFolder::readOutput(const std::string& name, FileStamp& stamp) {
  stamp = disk_.stamp(Where::Output, name);
  return disk_.read(Where::Output, name);
}

FileText RecordFolder::holdOutput(const std::string& name, FileStamp& stamp, HeldId& held) {
  stamp = disk_.stamp(Where::Output, name);
  return disk_.readAndHold(Where::Output, name, held);
}

void RecordFolder::Recover(std::string& notes) {
  FileText journal = disk_.read(Where::Records, JOURNAL_NAME);
  if (!journal.exists) return;
  // A journal the system cannot read is no damaged one: it stays as it is.
  if (journal.errnum != 0)
    Fatal("Can't read the journal " + shownRecord(JOURNAL_NAME) + ": " + journal.error + "\n");
  if (journal.error.empty())
    if (std::optional<JournalMove> move = DecodeMoveJournal(journal.text))
      return CompleteMove(*move, notes);
  std::optional<JournalEntry> entry;
  if (journal.error.empty()) entry = DecodeJournal(journal.text);
  if (entry) {
    FileText output = disk_.read(Where::Output, entry->name);
    if (output.errnum != 0)
      Fatal("Can't read " + ShownOutput(shown_, entry->name) + ": " + output.error + "\n");
    if (output.exists && output.error.empty() && output.text == entry->out) {
      Complete(PiecesOf(*entry), SamePermissions(output));
      return;  // complete, or the journal stays for the next run
    }
  } else {
    notes += "The journal " + shownRecord(JOURNAL_NAME) + " is damaged (" +
             (journal.error.empty() ? "it fails its checks" : journal.error) +
             "); the update it held is dropped\n";
  }
  std::string error = disk_.clear(Where::Records, JOURNAL_NAME);
  if (!error.empty())
    notes += "Can't remove the journal " + shownRecord(JOURNAL_NAME) + ": " + error + "\n";
}

void RecordFolder::CompleteMove(const JournalMove& move, std::string& notes) {
  std::string from = ShownOutput(shown_, move.from);
  std::string to = ShownOutput(shown_, move.to);
  bool moved = false;
  for (Where where : RENAMED) {
    std::string error = disk_.rename(where, move.from, move.to);
    if (error.empty()) {
      moved = true;
      continue;
    }
    if (error == SystemReason(ENOENT)) continue;  // moved already, or never there
    if (error == SystemReason(EEXIST)) {
      // One file under both names: a link made in place of a rename, whose
      // old name a killed run left.
      FileStamp old = disk_.stamp(where, move.from), now = disk_.stamp(where, move.to);
      if (old.exists && old.device == now.device && old.inode == now.inode)
        error = disk_.remove(where, move.from);
      else
        error =
            (where == Where::Output    ? to
             : where == Where::Records ? shownRecord(move.to)
                                       : shownRecord(std::string(KEPT_FOLDER) + "/" + move.to)) +
            " already exists; move one of them aside and run again";
    }
    if (!error.empty())
      Fatal("Can't complete the rename of " + from + " to " + to + " that a run left in " +
            shownRecord(JOURNAL_NAME) + ": " + error + "\n");
  }
  if (moved) notes += from + " is now " + to + ", completing the rename a run left unfinished\n";
  std::string error = DropFailedRun(move.from);
  if (!error.empty()) {
    // The journal stays, for the next run to drop the note.
    notes += "Can't drop " + from + " from " + shownRecord(FAILED_RUNS_NAME) + ": " + error + "\n";
    return;
  }
  error = disk_.clear(Where::Records, JOURNAL_NAME);
  if (!error.empty())
    notes += "Can't remove the journal " + shownRecord(JOURNAL_NAME) + ": " + error + "\n";
}

std::string RecordFolder::Complete(const JournalPieces& entry,
                                   const std::optional<Permissions>& permissions) {
  std::string error = WriteRecord(std::string(entry.name), entry.record, permissions);
  if (!error.empty()) return error;
  // The journal of a merge is its kept generation: it moves into place.
  if (entry.keeps) {
    error = disk_.move(JOURNAL_NAME, Where::Kept, std::string(entry.name));
    return error.empty() ? "" : KeptFolderError(error);
  }
  disk_.remove(Where::Records, JOURNAL_NAME);
  return "";
}

RecordText RecordFolder::OwnedRecord(const RecordRef& record) {
  return {std::string(record.text), std::string(record.source), std::string(record.places),
          std::string(record.inputs)};
}

JournalPieces RecordFolder::PiecesOf(const JournalEntry& entry) {
  return {entry.name,   RecordRefOf(entry.record),      entry.out, entry.keeps,
          entry.before, RecordRefOf(entry.beforeRecord)};
}

std::optional<Permissions> RecordFolder::CopyOf(const std::optional<Permissions>& output) {
  if (!output) return std::nullopt;
  Permissions copy = *output;
  copy.mode &= 0666;
  return copy;
}

std::string RecordFolder::KeptFolderError(const std::string& error) const {
  std::string advice = error == "it is not a folder" ? "; remove it and run again" : "";
  return "can't keep its text before the merge in " + shownRecord(KEPT_FOLDER) + ": " + error +
         advice;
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

TempId RecordFolder::prepare(const std::string& text, std::optional<Permissions> permissions,
                             std::string& error) {
  error = MakeRecordFolder();
  if (!error.empty()) return -1;
  return disk_.writeTemp(text, permissions, error);
}

std::string RecordFolder::WriteFile(Where where, const std::string& name, const std::string& bytes,
                                    const std::optional<Permissions>& permissions) {
  std::string error;
  TempId temp = disk_.writeTemp(bytes, permissions, error);
  if (temp < 0) return error;
  return disk_.place(temp, where, name, true);
}

std::string RecordFolder::WriteRecord(const std::string& name, const RecordRef& record,
                                      const std::optional<Permissions>& permissions) {
  std::string heading;
  return WriteFile(Where::Records, name, Gzip(BodyPieces(record, heading)), CopyOf(permissions));
}

std::vector<FailedRun> RecordFolder::failedRuns() {
  if (!recordsMade_) return {};
  FileText file = disk_.read(Where::Records, FAILED_RUNS_NAME);
  if (!file.exists || !file.error.empty()) return {};
  return DecodeFailedRuns(file.text).value_or(std::vector<FailedRun>());
}

std::string RecordFolder::writeFailedRuns(const std::vector<FailedRun>& runs) {
  // A run that wrote nothing into the folder makes no record folder for this.
  if (!recordsMade_) return "";
  if (runs.empty()) return disk_.clear(Where::Records, FAILED_RUNS_NAME);
  return WriteFile(Where::Records, FAILED_RUNS_NAME, EncodeFailedRuns(runs), std::nullopt);
}

std::string RecordFolder::DropFailedRun(const std::string& name) {
  // A note the system fails to read may still name the output; one that
  // fails its checks names none.
  FileText file = disk_.read(Where::Records, FAILED_RUNS_NAME);
  if (file.errnum != 0) return file.error;
  if (!file.exists || !file.error.empty()) return "";
  std::vector<FailedRun> runs = DecodeFailedRuns(file.text).value_or(std::vector<FailedRun>());
  if (std::erase_if(runs, [&name](const FailedRun& run) { return run.output == name; }) == 0)
    return "";
  return writeFailedRuns(runs);
}

std::string RecordFolder::writeRecord(const std::string& name, const RecordRef& record,
                                      const std::optional<Permissions>& permissions) {
  std::string error = MakeRecordFolder();
  if (!error.empty()) return error;
  return WriteRecord(name, record, permissions);
}

std::string RecordFolder::clearRecord(const std::string& name) {
  return disk_.clear(Where::Records, name);
}

std::string RecordFolder::keepBeside(const std::string& name, std::string_view text,
                                     const std::optional<Permissions>& permissions,
                                     std::string& kept) {
  std::string error;
  for (int attempt = 0; attempt < 10; ++attempt) {
    TempId temp = disk_.writeTemp(text, CopyOf(permissions), error);
    if (temp < 0) return error;
    kept = name + ".late-" + RandomLetters(6);
    error = disk_.place(temp, Where::Output, kept, false);
    if (error.empty() || disk_.stamp(Where::Output, kept).exists == false) return error;
  }
  return error;
}

std::string RecordFolder::moveOutput(const std::string& from, const std::string& to, bool& left) {
  left = false;
  std::string error = CompletePending();
  if (error.empty()) error = MakeRecordFolder();
  if (error.empty())
    error = WriteFile(Where::Records, JOURNAL_NAME, EncodeMoveJournal({from, to}), std::nullopt);
  if (!error.empty()) return error;
  std::vector<Where> moved;
  for (Where where : RENAMED) {
    error = disk_.rename(where, from, to);
    if (error == SystemReason(ENOENT))
      error.clear();  // there is none of them to move
    else if (error.empty())
      moved.push_back(where);
    else
      break;
  }
  if (error.empty()) {
    // Left behind, the journal names files already moved: the next run drops
    // the note of a failed run, when this one cannot, and then the journal.
    if (DropFailedRun(from).empty()) disk_.remove(Where::Records, JOURNAL_NAME);
    return "";
  }
  // The moves are taken back, the last first; what cannot be is completed
  // by the next run, as a killed rename is.
  for (auto where = moved.rbegin(); where != moved.rend(); ++where)
    if (!disk_.rename(*where, to, from).empty()) {
      left = true;
      return error;
    }
  left = !disk_.remove(Where::Records, JOURNAL_NAME).empty();
  return error;
}

UpdateResult RecordFolder::update(const OutputUpdate& update) {
  std::string error = MakeRecordFolder();
  if (!error.empty()) {
    disk_.drop(update.out);
    return {error, std::nullopt};
  }
  if (update.out < 0)
    return {WriteRecord(update.name, update.record, update.permissions), std::nullopt};
  if (!update.stamp.exists) return {UpdateFresh(update), std::nullopt};
  return UpdateExisting(update);
}

std::string RecordFolder::UpdateFresh(const OutputUpdate& update) {
  std::string error = disk_.place(update.out, Where::Output, update.name, false);
  if (!error.empty()) {
    if (disk_.stamp(Where::Output, update.name).exists) return CHANGED_WHILE_RUNNING;
    return error;
  }
  return WriteRecord(update.name, update.record, update.permissions);
}

JournalPieces RecordFolder::EntryOf(const OutputUpdate& update) const {
  return {update.name,         update.record, update.outText, update.keeps, update.before,
          update.beforeRecord, run_};
}

UpdateResult RecordFolder::UpdateExisting(const OutputUpdate& update) {
  std::string error = CompletePending();
  if (!error.empty()) {
    disk_.drop(update.out);
    return {error, std::nullopt};
  }
  // The folder of kept generations must take the generation once the output
  // is in place: one that cannot stops the update before it begins.
  if (update.keeps) error = disk_.makeFolder(Where::Kept);
  if (!error.empty()) {
    disk_.drop(update.out);
    return {KeptFolderError(error), std::nullopt};
  }
  error = WriteFile(Where::Records, JOURNAL_NAME, EncodeJournalPieces(EntryOf(update)),
                    CopyOf(update.permissions));
  if (!error.empty()) {
    disk_.drop(update.out);
    return {error, std::nullopt};
  }
  if (!(disk_.stamp(Where::Output, update.name) == update.stamp)) {
    disk_.drop(update.out);
    disk_.remove(Where::Records, JOURNAL_NAME);
    return {CHANGED_WHILE_RUNNING, std::nullopt};
  }
  error = disk_.place(update.out, Where::Output, update.name, true);
  if (!error.empty()) {
    // The output kept its older text: there is nothing to complete.
    disk_.remove(Where::Records, JOURNAL_NAME);
    return {error, std::nullopt};
  }
  // A write that reached the older output after the plan read it, even after
  // the last look at its stamp, is still there, through the file held open.
  if (update.held >= 0) {
    FileText now = disk_.reread(update.held);
    if (now.error.empty() && now.text != update.read) return {"", std::move(now.text)};
  }
  return {complete(update), std::nullopt};
}

std::string RecordFolder::complete(const OutputUpdate& update) {
  // When the update cannot be completed, the journal stays: it is completed
  // before the next update takes the journal, or by the next run.
  std::string error = Complete(EntryOf(update), update.permissions);
  if (!error.empty()) pending_ = {OwnedEntry(update), update.permissions};
  return error;
}

JournalEntry RecordFolder::OwnedEntry(const OutputUpdate& update) const {
  JournalEntry entry;
  entry.name = update.name;
  entry.record = OwnedRecord(update.record);
  entry.out = update.outText;
  entry.keeps = update.keeps;
  entry.before = update.before;
  entry.beforeRecord = OwnedRecord(update.beforeRecord);
  entry.run = run_;
  return entry;
}

std::string RecordFolder::CompletePending() {
  if (!pending_) return "";
  std::string error = Complete(PiecesOf(pending_->first), pending_->second);
  if (!error.empty())
    return "the update of " + ShownOutput(shown_, pending_->first.name) +
           " is not complete: " + error;
  pending_.reset();
  return "";
}
