/*
 * Keeps the failed runs in a map by output name and tracks whether a call altered it, so that
 * writeBack leaves the record folder alone otherwise.
 */
#include "batch/failedrunnotes.h"

#include <utility>

FailedRunNotes::FailedRunNotes(std::vector<FailedRun> runs) {
  for (FailedRun& run : runs) runs_[run.output] = std::move(run);
}

void FailedRunNotes::succeeded(const std::string& output) {
  // The erasing comes first in the condition so that it happens even when changed_ is already
  // true.
  changed_ = runs_.erase(output) > 0 || changed_;
}

void FailedRunNotes::failed(FailedRun run) {
  auto known = runs_.find(run.output);
  // The same failure noted again causes no write.
  if (known != runs_.end() && known->second == run) return;
  runs_[run.output] = std::move(run);
  changed_ = true;
}

void FailedRunNotes::writeBack(RecordFolder& records, std::ostream& err) const {
  if (!changed_) return;
  std::vector<FailedRun> runs;
  for (const auto& [name, run] : runs_) runs.push_back(run);
  std::string error = records.writeFailedRuns(runs);
  if (!error.empty())
    err << "Can't note the runs that failed in " << records.shownRecord(FAILED_RUNS_NAME) << ": "
        << error << "\n";
}
