// The record folder of a batch, DIR/.zanto: for each output the exact text
// the batch last wrote to it and the source it was translated from, as a
// gzip member named after the output. One batch at a time holds the
// output folder; an existing output and its record change together, through
// a journal that lets the next run complete an update a killed run left half
// done.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/disk.h"
#include "batch/kept.h"
#include "batch/recordfile.h"

/// A record as found in the record folder.
struct RecordRead {
  /// Unreadable: the system could not read it (no permission, too many open
  /// files, an I/O error); what it holds is not known, so it is not damaged.
  enum Kind { Missing, Good, Damaged, Unreadable } kind = Missing;
  RecordText record;
  std::string file;  ///< the record's file name in the record folder
  /// In a form of earlier versions, which the next write replaces: the text
  /// alone, or a gzip member of the text with the source in its comment.
  bool earlierForm = false;
  std::string error;  ///< why it is unreadable
};

/// The record a file read from the record folder holds (`name` is its file
/// name there).
RecordRead RecordOfFile(FileText file, const std::string& name);

/// Whether the output folder, open on the disk, has a record folder; the run
/// ends when it is a symbolic link, no folder, or cannot be read. `dir` is
/// the output folder as the user wrote it, for messages.
bool RecordFolderExists(Disk& disk, const std::string& dir);

/// The journal's name in the record folder.
inline constexpr const char* JOURNAL_NAME = ".zanto-journal";

/// One output's new text and record, ready to take their places. The texts
/// stand where the caller keeps them, for as long as the update lasts.
struct OutputUpdate {
  std::string name;            ///< the output's name in the folder
  TempId out = -1;             ///< its new text in a synced temporary; -1: it keeps its text
  std::string_view outText{};  ///< that text
  RecordRef record{};          ///< the record it gets
  FileStamp stamp{};           ///< the output as the plan read it
  /// The output's permissions, which the copies of its text get (with no
  /// more than its read and write bits); none for an output that does not
  /// exist yet.
  std::optional<Permissions> permissions{};
  /// Whether the output's text and record before the update are kept for
  /// undo once the new text is in place (a merge), and what they are.
  bool keeps = false;
  std::string_view before{};
  RecordRef beforeRecord{};
  HeldId held = -1;         ///< the output as the plan read it, held open
  std::string_view read{};  ///< what the plan read from it
};

/// What became of an update.
struct UpdateResult {
  std::string error;  ///< why it is not complete; empty when it is
  /// What the replaced output held when it was replaced, when that is not
  /// what the plan read: written to as it was replaced. The output then holds
  /// the new text, and the update waits, in the journal, for `complete` or
  /// another update of that output.
  std::optional<std::string> late;
};

class RecordFolder {
 public:
  /// Makes the output folder when missing, takes it for this run, checks the
  /// record folder, removes the temporaries a killed run left in it and
  /// completes or drops the update it was making. The run ends (a fatal
  /// error) when the folder cannot be made, another run holds it, or the
  /// record folder is a symbolic link or no folder. `shown` is the output
  /// folder as the user wrote it, for messages; `notes` gets what is to be
  /// said about a damaged journal.
  RecordFolder(Disk& disk, const std::string& folder, const std::string& shown, std::string& notes);

  RecordRead read(const std::string& name);
  /// The output of that name as it stands, and its stamp taken before it was read.
  FileText readOutput(const std::string& name, FileStamp& stamp);
  /// The record folder's file as messages show it (quoted as ShownName quotes).
  std::string shownRecord(const std::string& file) const;

  /// The text an output is to get, written to a temporary of the record
  /// folder (made when missing) with the mode given or a new file's.
  TempId prepare(const std::string& text, std::optional<Permissions> permissions,
                 std::string& error);
  void drop(TempId temp) { disk_.drop(temp); }
  std::string sync(TempId temp) { return disk_.sync(temp); }

  /// Puts the update in place: the output's new text, if any (only over an
  /// output still as the plan read it, and never over a file where the plan
  /// found none), then its record. Empty when both are in place, otherwise
  /// why not; the output then holds its older text or, after a failed
  /// record, the new one, which the journal or the next run records.
  UpdateResult update(const OutputUpdate& update);
  /// Completes an update whose output is in place: keeps the generation,
  /// writes the record and drops the journal. Empty, or why not (the
  /// journal then stays for the next run).
  std::string complete(const OutputUpdate& update);

  /// The sources whose last run failed, as the folder notes them; none when
  /// it notes none or its note cannot be read.
  std::vector<FailedRun> failedRuns();
  /// Notes the sources whose last run failed (none: the note goes). Empty,
  /// or why not.
  std::string writeFailedRuns(const std::vector<FailedRun>& runs);
  /// Writes the output's record alone, in place of the one it has.
  std::string writeRecord(const std::string& name, const RecordRef& record,
                          const std::optional<Permissions>& permissions);
  /// The output of that name as it stands, held open (see Disk::readAndHold).
  FileText holdOutput(const std::string& name, FileStamp& stamp, HeldId& held);
  void release(HeldId held) { disk_.release(held); }
  /// Clears the record's name of what stands there (a damaged record, a
  /// folder in its place), for a record to be written anew.
  std::string clearRecord(const std::string& name);
  /// Gives the output `from`, its record and its kept generation, those of
  /// them that exist, the name `to`, which none of them may take from a file
  /// that has it, through the journal: a killed run leaves all three under
  /// the old name, or under the new once the next run completes the journal.
  /// A note that the last run of the source of `from` failed goes. Empty
  /// when they are moved; otherwise why not, and then they are under the old
  /// name again, or, when `left` says so, the journal stays for the next run
  /// to complete the rename.
  std::string moveOutput(const std::string& from, const std::string& to, bool& left);

  /// Writes the text to a new file beside the output, NAME.late-XXXXXX, that
  /// replaces no file; empty, with the file's name in `kept`, or why not.
  std::string keepBeside(const std::string& name, std::string_view text,
                         const std::optional<Permissions>& permissions, std::string& kept);

 private:
  std::string WriteRecord(const std::string& name, const RecordRef& record,
                          const std::optional<Permissions>& permissions);
  std::string WriteFile(Where where, const std::string& name, const std::string& bytes,
                        const std::optional<Permissions>& permissions);
  void Recover(std::string& notes);
  /// Completes the rename a killed run left in the journal, then drops the
  /// journal; the run ends when it cannot be completed.
  void CompleteMove(const JournalMove& move, std::string& notes);
  /// Drops the note that the last run of the output's source failed, if
  /// there is one: a rename leaves nothing under the old name. Empty, or why
  /// not.
  std::string DropFailedRun(const std::string& name);
  /// Writes the entry's record, then moves its journal into the folder of
  /// kept generations when it keeps one, or removes it. Empty, or why not.
  std::string Complete(const JournalPieces& entry, const std::optional<Permissions>& permissions);
  JournalPieces EntryOf(const OutputUpdate& update) const;
  static JournalPieces PiecesOf(const JournalEntry& entry);
  static RecordText OwnedRecord(const RecordRef& record);
  JournalEntry OwnedEntry(const OutputUpdate& update) const;
  std::string KeptFolderError(const std::string& error) const;
  /// The permissions of a copy of an output's text (a record, a kept copy,
  /// the journal): the output's, with no more than its read and write bits.
  static std::optional<Permissions> CopyOf(const std::optional<Permissions>& output);
  /// Completes the update left in the journal when its completion failed;
  /// empty, or why it still is not complete.
  std::string CompletePending();
  std::string MakeRecordFolder();
  std::string UpdateFresh(const OutputUpdate& update);
  UpdateResult UpdateExisting(const OutputUpdate& update);

  Disk& disk_;
  std::string shown_;  ///< the output folder as the user wrote it
  bool recordsMade_ = false;
  uint64_t run_ = RunStamp();  ///< this run, as the generations it keeps note it
  /// An update in place whose completion failed, left in the journal.
  std::optional<std::pair<JournalEntry, std::optional<Permissions>>> pending_;
};

/// What a run says when an output changed between its plan and its writing.
inline constexpr const char* CHANGED_WHILE_RUNNING =
    "it changed while zanto was running; run again";
