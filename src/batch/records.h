// The record folder of a batch, DIR/.zanto: for each output the exact text
// the batch last wrote to it, under the output's name. One batch at a time
// holds the output folder; an output and its record change together, through a
// journal that lets the next run complete an update that a killed run left
// half done.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "batch/wholefile.h"

class RecordFolder {
 public:
  /// Makes the output folder when missing, takes it for this run, removes
  /// the temporaries a killed run left in its record folder and completes or
  /// drops the update it was making. The run ends when the folder cannot be
  /// made or another run holds it; `shown` is the output folder as the user
  /// wrote it, for messages.
  RecordFolder(const std::string& folder, const std::string& shown);
  ~RecordFolder();
  RecordFolder(const RecordFolder&) = delete;
  RecordFolder& operator=(const RecordFolder&) = delete;

  /// The record of the output of that name.
  FileText read(const std::string& name) const;
  /// The output of that name as it stands.
  FileText readOutput(const std::string& name) const;

  /// The text an output is to get, written to a temporary of the record
  /// folder (made when missing) with the mode given or a new file's. The
  /// temporaries of many outputs are synced to the disk together before any
  /// of them takes its name.
  std::unique_ptr<PendingFile> prepare(const std::string& text, std::optional<mode_t> mode);

  /// Gives the output of that name its text (when `out` holds one: the text
  /// `outText` prepared and synced) and records `record` as its translation;
  /// `fresh` when there is no output of that name yet. Returns an empty string
  /// when both are in place, otherwise why not; the output then holds its
  /// older text or, after a failed record, the new one, which the next run
  /// records.
  std::string update(const std::string& name, PendingFile* out, const std::string& outText,
                     const std::string& record, bool fresh);

 private:
  std::string OutputPath(const std::string& name) const;
  std::string RecordPath(const std::string& name) const;
  std::string JournalPath() const;
  /// Finishes the update a killed run was making, if any.
  void Recover();
  /// Makes the record folder when this run has not yet; empty, or why not.
  std::string MakeRecordFolder();
  std::string WriteRecord(const std::string& name, const std::string& record);

  std::string folder_;        ///< the output folder
  std::string records_;       ///< its record folder
  int lock_ = -1;             ///< the output folder, held for this run
  bool recordsMade_ = false;  ///< the record folder is there
};
