// The record folder's note of the sources whose last run failed, as a batch
// keeps it: a file's failed run is noted with the reason, until a run
// translates it; the note is written back once, at the batch's end, when
// the batch changed it.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "batch/records.h"

class FailedRunNotes {
 public:
  FailedRunNotes() = default;
  /// The notes as the record folder keeps them.
  explicit FailedRunNotes(std::vector<FailedRun> runs);

  /// Drops the note of the output's source, whose run succeeded.
  void succeeded(const std::string& output);
  /// Notes the failed run of the output's source (run.output), replacing
  /// the note it had.
  void failed(FailedRun run);
  /// Writes the notes back when they changed, saying on `err` when they
  /// cannot be.
  void writeBack(RecordFolder& records, std::ostream& err) const;

 private:
  std::map<std::string, FailedRun> runs_;  ///< by output name
  bool changed_ = false;
};
