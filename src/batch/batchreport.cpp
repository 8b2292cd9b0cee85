/*
 * Reports a batch on the error stream: translatedFile and failedFile print a line for a file and
 * collect its totals, which summary prints at the end. countFailedOutputs belongs between them,
 * since translatedFile adds its marked lines without looking in `counted`, and an output it
 * reported afterwards would be summed twice.
 */
#include "batch/batchreport.h"

#include <new>

#include "batch/merge.h"
#include "batch/shownnames.h"

namespace {

/// "A, B."
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  // An empty list would give a lone ".", so summary calls this only for lists that hold a name.
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text + ".";
}

}  // namespace

void BatchReport::translatedFile(const FilePlan& p, long markedLines, std::ostream& err) {
  err << p.shownFile << " -> " << p.shown << StateWords(p.plan.state, p.plan.conflicts);
  if (p.plan.state == OutputState::Adopted)
    if (long differ = LinesDiffering(p.next, p.current.text); differ > 0)
      err << "; " << differ << (differ == 1 ? " line differs" : " lines differ")
          << " from the translation and " << (differ == 1 ? "counts" : "count")
          << " as changed by hand";
  err << " (" << Count(markedLines, "marked line")
      << (p.run.warnings > 0 ? ", " + Count(p.run.warnings, "warning") : "") << ")\n";
  ++translated;
  marked += markedLines;
  counted.insert(p.name);
  // KeptConflicts puts an output here even when its plan counts no conflicts, and status() then
  // returns 1.
  if (p.plan.conflicts > 0 || p.plan.state == OutputState::KeptConflicts)
    conflicted.push_back(p.shown);
}

void BatchReport::failedFile(const FilePlan& p, std::ostream& err) {
  err << p.shownFile << ": not translated\n";
  failed.push_back(p.shownFile);
  failedOutputs.push_back(p.name);
}

void BatchReport::countFailedOutputs(RecordFolder& records) {
  for (const std::string& name : failedOutputs) {
    // The insertion fails for an output already summed, by translatedFile or for an earlier failed
    // file of the same output.
    if (name.empty() || !counted.insert(name).second) continue;
    try {
      FileStamp stamp;
      FileText output = records.readOutput(name, stamp);
      if (output.error.empty()) marked += CountMarkers(output.text);
    } catch (const std::bad_alloc&) {
      // Its markers are not counted; its own message said why it failed.
    }
  }
}

void BatchReport::summary(size_t files, std::ostream& err) const {
  err << translated << " of " << files << " files translated, " << Count(marked, "marked line")
      << " left, " << Count(warnings, "warning") << ".\n";
  if (!failed.empty()) err << "Not translated: " << Listed(failed) << "\n";
  if (!conflicted.empty()) err << "Conflicts to resolve: " << Listed(conflicted) << "\n";
}
