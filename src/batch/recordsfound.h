// The record folder of an open output folder as a reader that changes
// nothing finds it: the outputs that have a record, and each output's record
// as the next run would find it. An update that a killed run left in the
// journal counts as made, so that its output is not taken for hand work.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/disk.h"
#include "batch/records.h"

class RecordsAsFound {
 public:
  /// Reads the record folder and its journal; a missing folder holds no
  /// record. The run ends when it is a symbolic link or no folder, or when
  /// it or its journal cannot be read. `dir` is the output folder as the
  /// user wrote it.
  RecordsAsFound(Disk& disk, const std::string& dir);

  /// Every output that has a record, by name, in sorted order; the run ends
  /// when the record folder cannot be listed.
  std::vector<std::string> outputs();
  /// The output's record, as the next run would find it beside `output`.
  RecordRead of(const std::string& name, const FileText& output);
  /// The sources whose last run failed, as the record folder notes them.
  std::vector<FailedRun> failedRuns();
  /// The record folder's file as messages show it: "vyr/.zanto/rm1.vyr".
  std::string shown(const std::string& file) const;

 private:
  Disk& disk_;
  std::string shown_;  ///< the output folder as the user wrote it
  std::optional<JournalEntry> journal_;
  bool exists_ = false;  ///< whether the record folder exists
};
