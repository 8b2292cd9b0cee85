// The re-run rules, one case of the output and its record at a time.
#include "batch/rerun.h"

#include <sys/stat.h>

#include "batch/merge.h"
#include "batch/textlines.h"
#include "output/output.h"

namespace {

// The separator must be the whole line, so a longer rule of equals signs is no marker, while the
// other three need their trailing space and may carry a label.
bool IsConflictMarker(std::string_view line) {
  // With CRLF line ends the separator arrives as "=======\r", which the exact comparison below
  // would miss.
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line.starts_with("<<<<<<< ") || line.starts_with("||||||| ") ||
         line.starts_with(">>>>>>> ") || line == "=======";
}

/// The plan for an output that exists, is writable and holds no conflict.
Rerun PlanWithRecord(const PlanInput& in) {
  const std::string& record = in.record.record.text;
  if (in.adopt) return {OutputState::AlreadyRecorded, std::nullopt, false};
  // Equal to the record means no hand work to lose, so the new translation can replace the text
  // without a merge.
  if (in.current.text == record) {
    if (in.next == record) return {OutputState::Unchanged, std::nullopt, false};
    return {OutputState::Replaced, in.next, true};
  }
  // The translation still gives what was recorded, so every difference in the output was made by
  // hand and there is nothing to merge in.
  if (in.next == record) return {OutputState::KeptByHand, std::nullopt, false};
  MergeResult merged = Merge3(record, in.current.text, in.next, in.labels);
  std::optional<std::string> out;
  // The merge can give back the current text, as when the hand work already holds the new
  // translation's changes; the state is still Merged, but with no text.
  if (merged.text != in.current.text) out = std::move(merged.text);
  return {OutputState::Merged, std::move(out), true, merged.conflicts};
}

}  // namespace

std::string StateWords(OutputState state, long conflicts) {
  switch (state) {
    case OutputState::Unchanged:
      return " unchanged";
    case OutputState::KeptByHand:
      return " kept as changed by hand";
    case OutputState::Merged:
      if (conflicts > 0)
        return " with " + std::to_string(conflicts) + " conflict" + (conflicts == 1 ? "" : "s") +
               " to resolve";
      return " merged with the changes made by hand";
    case OutputState::KeptReadOnly:
      return " kept: read-only";
    case OutputState::KeptConflicts:
      return " kept: conflicts not resolved";
    case OutputState::Adopted:
      return " adopted";
    case OutputState::AlreadyRecorded:
      return " already recorded";
    default:
      return "";
  }
}

bool Refused(OutputState state) {
  return state == OutputState::NoRecord || state == OutputState::RecordDamaged ||
         state == OutputState::RecordUnreadable;
}

// The order of the checks matters: conflict markers and a missing owner write bit are tested
// before the record, so even adopting does not get past them.
Rerun PlanRerun(const PlanInput& in) {
  if (!in.current.exists) return {OutputState::Fresh, in.next, true};
  if (HasConflictMarkers(in.current.text)) return {OutputState::KeptConflicts, std::nullopt, false};
  if ((in.current.mode & S_IWUSR) == 0) return {OutputState::KeptReadOnly, std::nullopt, false};
  switch (in.record.kind) {
    case RecordRead::Unreadable:
      return {OutputState::RecordUnreadable, std::nullopt, false};
    case RecordRead::Good:
      return PlanWithRecord(in);
    case RecordRead::Damaged:
      if (in.adopt) return {OutputState::Adopted, std::nullopt, true};
      return {OutputState::RecordDamaged, std::nullopt, false};
    case RecordRead::Missing:
      break;
  }
  if (in.adopt) return {OutputState::Adopted, std::nullopt, true};
  // Without a record, hand work can't be told from an older translation; only a text identical to
  // the new one is accepted.
  if (in.current.text == in.next) return {OutputState::Unchanged, std::nullopt, true};
  return {OutputState::NoRecord, std::nullopt, false};
}

long CountMarkers(std::string_view text) {
  const std::string_view marker = youDoIt;
  long count = 0;
  for (size_t at = text.find(marker); at != std::string_view::npos;
       at = text.find(marker, at + marker.size()))
    ++count;
  return count;
}

// Counts hunks by their opening line, so a stray "=======" gives 0 here although
// HasConflictMarkers finds it.
long CountConflicts(std::string_view text) {
  long count = 0;
  ForEachLine(text,
              [&count](size_t, std::string_view line) { count += line.starts_with("<<<<<<< "); });
  return count;
}

bool HasConflictMarkers(std::string_view text) {
  bool found = false;
  ForEachLine(text,
              [&found](size_t, std::string_view line) { found = found || IsConflictMarker(line); });
  return found;
}
