// The re-run rules, one case of the output and its record at a time.
#include "batch/rerun.h"

#include <sys/stat.h>

#include "output/output.h"
#include "batch/merge.h"

namespace {

/// The lines of the text that begin with the prefix.
long CountLinesBeginning(std::string_view text, std::string_view prefix) {
  long count = 0;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, prefix.size(), prefix) == 0) ++count;
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return count;
}

}  // namespace

Rerun PlanRerun(const std::string& next, const FileText& current, const FileText& record,
                const std::string& handLabel, const std::string& nextLabel) {
  if (!current.exists) return {OutputState::Fresh, next, true};
  if ((current.mode & S_IWUSR) == 0) return {OutputState::KeptReadOnly, std::nullopt, false};
  if (!record.exists) {
    if (current.text == next) return {OutputState::Unchanged, std::nullopt, true};
    return {OutputState::NotOurs, std::nullopt, false};
  }
  if (current.text == record.text) {
    if (next == record.text) return {OutputState::Unchanged, std::nullopt, false};
    return {OutputState::Replaced, next, true};
  }
  if (next == record.text) return {OutputState::KeptByHand, std::nullopt, false};
  // The base is the translation in the record: named as the new one is, "earlier" for "new".
  constexpr std::string_view NEW = "the new translation of ";
  const std::string baseLabel = nextLabel.starts_with(NEW)
                                    ? "the earlier translation of " + nextLabel.substr(NEW.size())
                                    : "the earlier translation";
  MergeResult merged = Merge3(record.text, current.text, next, handLabel, baseLabel, nextLabel);
  std::optional<std::string> out;
  if (merged.text != current.text) out = std::move(merged.text);
  return {OutputState::Merged, std::move(out), true};
}

long CountMarkedLines(std::string_view text) {
  return CountLinesBeginning(text, youDoIt);
}

long CountConflicts(std::string_view text) {
  return CountLinesBeginning(text, "<<<<<<<");
}
