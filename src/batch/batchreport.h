// What a batch reports: a line for each file translated, and at its end the
// summary of its counters (files translated, marked lines left, warnings)
// with the files not translated and the outputs left in conflict.
#pragma once

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "batch/fileplan.h"
#include "batch/records.h"

struct BatchReport {
  size_t translated = 0;                   ///< files whose outputs are up to date
  long marked = 0;                         ///< marked lines left in the outputs
  long warnings = 0;                       ///< warnings given, the command line's included
  std::vector<std::string> failed;         ///< files not translated, as messages show them
  std::vector<std::string> conflicted;     ///< outputs left in conflict, as messages show them
  std::vector<std::string> failedOutputs;  ///< the outputs of the files not translated
  std::set<std::string> counted;           ///< outputs whose marked lines are summed

  /// Writes the line of the file whose output is up to date, holding
  /// `markedLines` marked lines, on `err`, and counts it.
  void translatedFile(const FilePlan& p, long markedLines, std::ostream& err);
  /// Writes that the file is not translated on `err`, and counts it.
  void failedFile(const FilePlan& p, std::ostream& err);
  /// Adds the marked lines of the outputs of the files not translated, as
  /// they stand, to the count: each output once.
  void countFailedOutputs(RecordFolder& records);
  /// Writes the summary of a batch of `files` files on `err`.
  void summary(size_t files, std::ostream& err) const;
  /// The batch's exit status: 0 when every file was translated and no
  /// output is left in conflict, 1 otherwise.
  int status() const { return failed.empty() && conflicted.empty() ? 0 : 1; }
};
