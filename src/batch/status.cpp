// The status report. Each output gets one line, "OUT: STATE (K marked lines
// left, U unknown words to check)", then one "OUT:LINE: TEXT" line for each
// of its lines that holds a marker or is a conflict marker, and for each line
// still as translated that holds words copied untranslated; the last line
// sums them up. A line the output still shares with its record's text names
// the source line it came from. The folder is
// read through a dry-run disk, so that nothing, not even the folder, is made.
// An update a killed run left in the journal is read as the next run would
// complete it, so that its output is not taken for hand work.
#include "batch/status.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>

#include "batch/dryrundisk.h"
#include "batch/merge.h"
#include "batch/ownnames.h"
#include "batch/records.h"
#include "batch/rerun.h"
#include "batch/steering.h"
#include "batch/tempfiles.h"
#include "output/output.h"
#include "support/bytehash.h"
#include "support/fatal.h"
#include "support/shownname.h"

namespace fs = std::filesystem;

namespace {

/// "1 marked line", "2 marked lines".
std::string Count(long n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

class StatusReport {
 public:
  StatusReport(const BatchOptions& options, Disk& disk, std::ostream& out, std::ostream& err)
      : options_(options), folder_(HostFolder(options.dir)), out_(out), err_(err), disk_(disk) {}

  int run() {
    OpenFolder();
    RecordsAsFound records(disk_, options_.dir);
    records_ = &records;
    for (FailedRun& run : records.failedRuns()) failedRuns_[run.output] = std::move(run);
    std::vector<std::string> names = options_.files.empty() ? AllOutputs() : NamedOutputs();
    for (const std::string& name : names) GuardedShow(name);
    out_ << finished_ << " of " << names.size() << " outputs finished ("
         << Count(marked_, "marked line") << " left, " << Count(unknown_, "unknown word")
         << " to check, " << Count(conflicts_, "conflict") << ", " << outOfDate_
         << " out of date).\n";
    return conflicts_ > 0 || failed_ || lastRunFailed_ ? 1 : 0;
  }

 private:
  void OpenFolder() {
    OpenFolderToRead(disk_, folder_, options_.dir);
    // A run that writes into the folder holds it until its updates are
    // whole: the status waits for it rather than show one half made.
    if (!disk_.lockShared(false)) {
      err_ << "Waiting for the zanto writing into " << options_.dir << " to finish\n";
      err_.flush();
      if (!disk_.lockShared(true))
        Fatal("Can't read the folder " + options_.dir + ": " + SystemReason(errno) + "\n");
    }
  }

  /// Every output that has a record, and every one whose source's last run
  /// failed, by name.
  std::vector<std::string> AllOutputs() {
    std::vector<std::string> names = records_->outputs();
    for (const auto& [name, run] : failedRuns_)
      if (!std::binary_search(names.begin(), names.end(), name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
  }

  /// The outputs of the files named, less the names of ZANTO's own files,
  /// which no output has: each of those is refused with a message.
  std::vector<std::string> NamedOutputs() {
    std::vector<std::string> names;
    for (std::string& name : OutputsOf(options_.files)) {
      if (IsOwnName(name))
        Fail(ShownOutput(options_.dir, name), OwnNameReason());
      else
        names.push_back(std::move(name));
    }
    return names;
  }

  /// A path the record keeps, relative to the output folder, as seen from here.
  std::string FromHere(const std::string& path) const {
    return (fs::path(folder_) / path).lexically_normal().generic_string();
  }

  /// The file a translation read as it is now: its size and hash, none when
  /// it does not exist or is no file to read; read once a run. A file the
  /// system fails to read ends the status: it may well be as it was.
  const std::optional<SourceInput>& Now(const std::string& path) {
    auto [known, added] = read_.try_emplace(path);
    if (added) {
      FileText file = disk_.readSource(path);
      if (file.errnum != 0) Fatal("Can't read " + ShownName(path) + ": " + file.error + "\n");
      if (file.exists && file.error.empty())
        known->second = SourceInput{"", file.text.size(), HashBytes(file.text)};
    }
    return known->second;
  }

  /// The path of the record's source as seen from here; nothing when it
  /// still exists or the record does not say.
  std::optional<std::string> GoneSource(const RecordRead& record) {
    if (record.kind != RecordRead::Good || record.record.source.empty()) return std::nullopt;
    std::string source = FromHere(record.record.source);
    if (Now(source)) return std::nullopt;
    return source;
  }

  /// Whether the file the translation read is as it was then.
  bool Unchanged(const SourceInput& input) {
    const std::optional<SourceInput>& now = Now(FromHere(input.path));
    return now && now->size == input.size && now->hash == input.hash;
  }

  /// The notes beside the output's state: its source gone, the files its
  /// translation read changed since, the last run of its source failed.
  std::vector<std::string> NotesOf(const std::string& name, const RecordRead& record) {
    std::vector<std::string> notes;
    std::optional<std::string> gone = GoneSource(record);
    if (gone) notes.push_back("its source " + ShownName(*gone) + " is gone");
    // With its source gone, what the output came from is not there to compare.
    bool outOfDate = false;
    if (record.kind == RecordRead::Good && !record.record.inputs.empty() && !gone)
      for (const SourceInput& input :
           DecodeInputs(record.record.inputs).value_or(std::vector<SourceInput>())) {
        if (Unchanged(input)) continue;
        notes.push_back("out of date: " + ShownName(FromHere(input.path)) +
                        " changed since the last run");
        outOfDate = true;
      }
    outOfDate_ += outOfDate;
    auto failed = failedRuns_.find(name);
    if (failed != failedRuns_.end()) {
      notes.push_back("the last run failed: " + OneLine(failed->second.message));
      lastRunFailed_ = true;
    }
    return notes;
  }

  /// The message as one line: quoted as a name is when it holds a control
  /// character.
  static std::string OneLine(std::string message) {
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

  /// Show, with an output that needs more memory than there is failing alone.
  void GuardedShow(const std::string& name) {
    std::string shown = ShownOutput(options_.dir, name);
    try {
      Show(name, shown);
    } catch (const std::bad_alloc&) {
      Fail(shown, "out of memory");
    }
  }

  void Fail(const std::string& shown, const std::string& reason) {
    err_ << "Can't read " << shown << ": " << reason << "\n";
    failed_ = true;
  }

  void Show(const std::string& name, const std::string& shown) {
    FileText output = disk_.read(Where::Output, name);
    if (output.errnum != 0) Fatal("Can't read " + shown + ": " + output.error + "\n");
    if (!output.error.empty()) return Fail(shown, output.error);
    RecordRead record = records_->of(name, output);
    if (record.kind == RecordRead::Unreadable)
      Fatal("Can't read " + records_->shown(name) + ": " + record.error + "\n");
    failed_ = failed_ || record.kind == RecordRead::Damaged;
    long marked = CountMarkers(output.text);
    bool conflicted = HasConflictMarkers(output.text);
    std::string lines;
    long unknown = ListLines(shown, output.text, record, lines);
    std::vector<std::string> notes = NotesOf(name, record);
    out_ << shown << ": " << StateOf(output, record);
    for (const std::string& note : notes) out_ << "; " << note;
    out_ << " (" << Count(marked, "marked line") << " left"
         << (unknown > 0 ? ", " + Count(unknown, "unknown word") + " to check" : "") << ")\n"
         << lines;
    marked_ += marked;
    unknown_ += unknown;
    if (conflicted) conflicts_ += std::max(1L, CountConflicts(output.text));
    if (output.exists && marked == 0 && !conflicted && unknown == 0 && notes.empty()) ++finished_;
  }

  /// The places of the record's lines, and for each line of the output the
  /// record's line it still is (-1: none). Empty when the record keeps no places.
  struct Traced {
    Places places;
    std::vector<long> recordLine;
    /// The place the output's line (counted from 0) came from, when it is
    /// still as translated and its place is known.
    const LinePlace* placeOf(size_t line) const {
      if (line >= recordLine.size() || recordLine[line] < 0) return nullptr;
      const LinePlace& place = places.lines[static_cast<size_t>(recordLine[line])];
      return place.file == 0 ? nullptr : &place;
    }
    bool unknownAt(size_t line) const {
      if (line >= recordLine.size() || recordLine[line] < 0) return false;
      auto recordNumber = static_cast<uint32_t>(recordLine[line] + 1);
      return std::binary_search(places.unknown.begin(), places.unknown.end(), recordNumber);
    }
  };

  static Traced Trace(std::string_view text, const RecordRead& record) {
    Traced traced;
    if (record.kind != RecordRead::Good || record.record.places.empty()) return traced;
    const std::string& recorded = record.record.text;
    std::optional<Places> places = DecodePlaces(record.record.places, LinesOf(recorded));
    if (!places) return traced;
    traced.places = std::move(*places);
    if (text == recorded) {
      traced.recordLine.resize(traced.places.lines.size());
      for (size_t i = 0; i < traced.recordLine.size(); ++i)
        traced.recordLine[i] = static_cast<long>(i);
    } else {
      traced.recordLine = SharedLines(recorded, text);
    }
    return traced;
  }

  /// The source line's place as messages show it: SRC:LINE, SRC as seen from here.
  std::string PlaceShown(const Places& places, const LinePlace& place) const {
    fs::path source = fs::path(folder_) / places.files[place.file - 1];
    return ShownName(source.lexically_normal().generic_string()) + ":" + std::to_string(place.line);
  }

  /// Writes to `lines`, as OUT:LINE: TEXT, the lines that hold a marker or
  /// are conflict markers, and the lines still as translated that hold
  /// words copied untranslated, each with the source line it came from
  /// when known. Returns how many of the latter there are.
  long ListLines(const std::string& shown, std::string_view text, const RecordRead& record,
                 std::string& lines) {
    const std::string_view marker = youDoIt;
    const Traced traced = Trace(text, record);
    long unknown = 0;
    for (size_t index = 0; !text.empty(); ++index) {
      size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      bool markedLine = line.find(marker) != std::string_view::npos || HasConflictMarkers(line);
      bool unknownLine = !markedLine && traced.unknownAt(index);
      if (!markedLine && !unknownLine) continue;
      unknown += unknownLine;
      if (line.ends_with('\r')) line.remove_suffix(1);
      lines += shown + ":" + std::to_string(index + 1) + ": " + std::string(line);
      if (const LinePlace* place = traced.placeOf(index))
        lines += (unknownLine ? " (unknown words from " : " (from ") +
                 PlaceShown(traced.places, *place) + ")";
      lines += "\n";
    }
    return unknown;
  }

  const BatchOptions& options_;
  std::string folder_;
  std::ostream& out_;
  std::ostream& err_;
  Disk& disk_;
  RecordsAsFound* records_ = nullptr;
  std::map<std::string, FailedRun> failedRuns_;  ///< the sources whose last run failed, by output
  /// The files translations read, as they are now, by path: their sizes and
  /// hashes, none for a file that cannot be read.
  std::map<std::string, std::optional<SourceInput>> read_;
  size_t finished_ = 0;
  long marked_ = 0, unknown_ = 0, conflicts_ = 0, outOfDate_ = 0;
  bool failed_ = false;         ///< an output could not be read or has a damaged record
  bool lastRunFailed_ = false;  ///< the last run of a source failed
};

}  // namespace

int ShowStatus(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  DryRunDisk disk;
  return ShowStatus(options, disk, out, err);
}

int ShowStatus(const BatchOptions& options, Disk& disk, std::ostream& out, std::ostream& err) {
  return StatusReport(options, disk, out, err).run();
}
