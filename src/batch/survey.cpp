// The survey of a folder's outputs that the status and the report share. The
// folder is read through the disk given (a dry-run disk makes nothing, not
// even the folder). An update a killed run left in the journal is read as the
// next run would complete it, so that its output is not taken for hand work.
#include "batch/survey.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "batch/merge.h"
#include "batch/outputfolder.h"
#include "batch/ownnames.h"
#include "batch/recordsfound.h"
#include "batch/rerun.h"
#include "batch/shownnames.h"
#include "batch/tempfiles.h"
#include "batch/textlines.h"
#include "output/output.h"
#include "support/bytehash.h"
#include "support/fatal.h"
#include "support/hostnames.h"
#include "support/shownname.h"

namespace fs = std::filesystem;

namespace {

/// The message as one line: quoted as a name is when it holds a control
/// character.
std::string OneLine(std::string message) {
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return ShownName(message);
}

std::string StateOf(const FileText& output, const RecordRead& record) {
  if (record.kind == RecordRead::Damaged) return "record damaged";
  if (output.exists && HasConflictMarkers(output.text)) return "conflicts not resolved";
  if (!output.exists) return "not written";
  if (record.kind == RecordRead::Missing) return "no record";
  return output.text == record.record.text ? "as translated" : "changed by hand";
}

/// Compares the output with its record's text: for each of its lines, the
/// record's line it still is, and the places of the record's lines.
void Trace(OutputStanding& standing, const RecordRead& record) {
  if (record.kind != RecordRead::Good || !standing.exists) return;
  const std::string& recorded = record.record.text;
  standing.traced = true;
  if (standing.text == recorded) {
    standing.recordLine.resize(LinesOf(recorded));
    for (size_t i = 0; i < standing.recordLine.size(); ++i)
      standing.recordLine[i] = static_cast<long>(i);
  } else {
    standing.recordLine = SharedLines(recorded, standing.text);
  }
  if (record.record.places.empty()) return;
  std::optional<Places> places = DecodePlaces(record.record.places, LinesOf(recorded));
  if (places) standing.places = std::move(*places);
}

/// The record's line the output's line (counted from 0) still is, or -1.
long RecordLineOf(const OutputStanding& standing, size_t line) {
  return line < standing.recordLine.size() ? standing.recordLine[line] : -1;
}

/// The place the output's line came from, when it is still as translated
/// and its place is known.
std::optional<LinePlace> PlaceOf(const OutputStanding& standing, size_t line) {
  long recorded = RecordLineOf(standing, line);
  if (recorded < 0 || static_cast<size_t>(recorded) >= standing.places.lines.size())
    return std::nullopt;
  const LinePlace& place = standing.places.lines[static_cast<size_t>(recorded)];
  if (place.file == 0) return std::nullopt;
  return place;
}

/// Whether the output's line is still as translated and holds words copied
/// untranslated.
bool UnknownAt(const OutputStanding& standing, size_t line) {
  long recorded = RecordLineOf(standing, line);
  if (recorded < 0) return false;
  const std::vector<uint32_t>& unknown = standing.places.unknown;
  return std::binary_search(unknown.begin(), unknown.end(), static_cast<uint32_t>(recorded + 1));
}

/// The lines that hold a marker or are conflict markers, and the lines still
/// as translated that hold words copied untranslated, each with the source
/// line it came from when known.
void ListLines(OutputStanding& standing) {
  const std::string_view marker = youDoIt;
  std::string_view text = standing.text;
  ForEachLine(text, [&](size_t index, std::string_view line) {
    auto at = static_cast<size_t>(line.data() - text.data());
    bool markedLine = line.find(marker) != std::string_view::npos || HasConflictMarkers(line);
    bool unknownLine = !markedLine && UnknownAt(standing, index);
    if (!markedLine && !unknownLine) return;
    standing.unknown += unknownLine;
    if (line.ends_with('\r')) line.remove_suffix(1);
    standing.listed.push_back({index, at, line.size(), unknownLine, PlaceOf(standing, index)});
  });
}

}  // namespace

std::string SummaryLine(const PortTotals& totals) {
  return std::to_string(totals.finished) + " of " + std::to_string(totals.outputs) +
         " outputs finished (" + Count(totals.marked, "marked line") + " left, " +
         Count(totals.unknown, "unknown word") + " to check, " +
         Count(totals.conflicts, "conflict") + ", " + std::to_string(totals.outOfDate) +
         " out of date).";
}

int SurveyStatus(const PortTotals& totals) {
  return totals.conflicts > 0 || totals.failed || totals.lastRunFailed ? 1 : 0;
}

PortSurvey::PortSurvey(const BatchOptions& options, Disk& disk, std::ostream& err, bool keepTexts)
    : options_(options),
      folder_(HostPath(options.dir)),
      err_(err),
      disk_(disk),
      keepTexts_(keepTexts) {}

void PortSurvey::run(const std::function<void(OutputStanding&)>& each) {
  openFolder();
  RecordsAsFound records(disk_, options_.dir);
  records_ = &records;
  for (FailedRun& run : records.failedRuns()) failedRuns_[run.output] = std::move(run);
  std::vector<std::string> names = options_.files.empty() ? allOutputs() : namedOutputs();
  totals_.outputs = names.size();
  for (const std::string& name : names) {
    OutputStanding standing;
    standing.name = name;
    standing.shown = ShownOutput(options_.dir, name);
    // An output that needs more memory than there is fails alone.
    try {
      gather(standing);
    } catch (const std::bad_alloc&) {
      standing = OutputStanding();
      standing.name = name;
      standing.shown = ShownOutput(options_.dir, name);
      fail(standing, "out of memory");
    }
    each(standing);
  }
  records_ = nullptr;
}

void PortSurvey::openFolder() {
  OpenFolderToRead(disk_, folder_, options_.dir);
  // A run that writes into the folder holds it until its updates are
  // whole: the survey waits for it rather than show one half made.
  if (!disk_.lockShared(false)) {
    err_ << "Waiting for the zanto writing into " << options_.dir << " to finish\n";
    err_.flush();
    if (!disk_.lockShared(true))
      Fatal("Can't read the folder " + options_.dir + ": " + SystemReason(errno) + "\n");
  }
}

/// Every output that has a record, and every one whose source's last run
/// failed, by name.
std::vector<std::string> PortSurvey::allOutputs() {
  std::vector<std::string> names = records_->outputs();
  for (const auto& [name, run] : failedRuns_)
    if (!std::binary_search(names.begin(), names.end(), name)) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

/// The outputs of the files named, less the names of ZANTO's own files,
/// which no output has: each of those is refused with a message.
std::vector<std::string> PortSurvey::namedOutputs() {
  std::vector<std::string> names;
  for (std::string& name : OutputsOf(options_.files)) {
    if (IsOwnName(name)) {
      err_ << "Can't read " << ShownOutput(options_.dir, name) << ": " << OwnNameReason() << "\n";
      totals_.failed = true;
    } else {
      names.push_back(std::move(name));
    }
  }
  return names;
}

std::string PortSurvey::fromHere(const std::string& path) const {
  return (fs::path(folder_) / path).lexically_normal().generic_string();
}

/// Read once a run. A file the system fails to read ends the run: it may
/// well be as it was.
const std::optional<SourceNow>& PortSurvey::source(const std::string& path) {
  auto [known, added] = read_.try_emplace(path);
  if (added) {
    FileText file = disk_.readSource(path);
    if (file.errnum != 0) Fatal("Can't read " + ShownName(path) + ": " + file.error + "\n");
    if (file.exists && file.error.empty()) {
      known->second = SourceNow{file.text.size(), HashBytes(file.text), {}};
      if (keepTexts_) known->second->text = std::move(file.text);
    }
  }
  return known->second;
}

/// Whether the file the translation read is as it was then.
bool PortSurvey::unchanged(const SourceInput& input) {
  const std::optional<SourceNow>& now = source(fromHere(input.path));
  return now && now->size == input.size && now->hash == input.hash;
}

/// The notes beside the output's state: its source gone, the files its
/// translation read changed since, the last run of its source failed.
void PortSurvey::notesOf(OutputStanding& standing, const RecordRead& record) {
  if (record.kind == RecordRead::Good && !record.record.source.empty()) {
    std::string path = fromHere(record.record.source);
    if (!source(path)) standing.goneSource = path;
  }
  if (standing.goneSource)
    standing.notes.push_back("its source " + ShownName(*standing.goneSource) + " is gone");
  // With its source gone, what the output came from is not there to compare.
  if (record.kind == RecordRead::Good && !record.record.inputs.empty() && !standing.goneSource)
    for (const SourceInput& input :
         DecodeInputs(record.record.inputs).value_or(std::vector<SourceInput>())) {
      if (unchanged(input)) continue;
      standing.changed.push_back(fromHere(input.path));
      standing.notes.push_back("out of date: " + ShownName(standing.changed.back()) +
                               " changed since the last run");
    }
  totals_.outOfDate += !standing.changed.empty();
  auto failed = failedRuns_.find(standing.name);
  if (failed != failedRuns_.end()) {
    standing.notes.push_back("the last run failed: " + OneLine(failed->second.message));
    totals_.lastRunFailed = true;
  }
}

void PortSurvey::fail(OutputStanding& standing, const std::string& reason) {
  err_ << "Can't read " << standing.shown << ": " << reason << "\n";
  standing.unreadable = reason;
  totals_.failed = true;
}

void PortSurvey::gather(OutputStanding& standing) {
  FileText output = disk_.read(Where::Output, standing.name);
  if (output.errnum != 0) Fatal("Can't read " + standing.shown + ": " + output.error + "\n");
  if (!output.error.empty()) return fail(standing, output.error);
  RecordRead record = records_->of(standing.name, output);
  if (record.kind == RecordRead::Unreadable)
    Fatal("Can't read " + records_->shown(standing.name) + ": " + record.error + "\n");
  totals_.failed = totals_.failed || record.kind == RecordRead::Damaged;
  standing.state = StateOf(output, record);
  standing.exists = output.exists;
  standing.text = std::move(output.text);
  standing.marked = CountMarkers(standing.text);
  bool conflicted = standing.exists && HasConflictMarkers(standing.text);
  Trace(standing, record);
  for (const std::string& file : standing.places.files)
    standing.placeFiles.push_back(fromHere(file));
  ListLines(standing);
  notesOf(standing, record);
  if (conflicted) standing.conflicts = std::max(1L, CountConflicts(standing.text));
  standing.finished = standing.exists && standing.marked == 0 && !conflicted &&
                      standing.unknown == 0 && standing.notes.empty();
  totals_.marked += standing.marked;
  totals_.unknown += standing.unknown;
  totals_.conflicts += standing.conflicts;
  totals_.finished += standing.finished;
}
