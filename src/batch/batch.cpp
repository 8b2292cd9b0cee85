// Batch mode. Each file named is translated exactly as a run on that file
// alone would translate it; what becomes of its output then depends on the
// output as it stands and the record of what the batch last wrote there (see
// rerun.h): hand work is never overwritten, and the changes of a new
// translation are merged into it. An output that would overwrite a source
// file of the run, or that an earlier file of the run already took, is
// refused for that file. A file named more than once is translated once.
#include "batch/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_set>
#include <utility>
#include <variant>

#include "batch/kept.h"
#include "batch/merge.h"
#include "batch/messagetee.h"
#include "batch/ownnames.h"
#include "batch/records.h"
#include "batch/rerun.h"
#include "batch/shownnames.h"
#include "batch/sizecap.h"
#include "batch/tempfiles.h"
#include "batch/translationplaces.h"
#include "statements/room.h"
#include "statements/translate.h"
#include "support/bytehash.h"
#include "support/dosfs.h"
#include "support/fatal.h"
#include "support/hostnames.h"
#include "support/makename.h"
#include "support/shownname.h"

namespace fs = std::filesystem;

namespace {

/// Where a file lives: its device and inode, so that two spellings of one
/// file compare equal.
using FileId = std::pair<dev_t, ino_t>;

std::optional<FileId> IdOf(Disk& disk, const std::string& path) {
  FileStamp stamp = disk.stampSource(path);
  if (!stamp.exists) return std::nullopt;
  return FileId{stamp.device, stamp.inode};
}

/// What tells one file named from another: the file it stands for, or, when
/// it stands for none, its name as a path (./rm1.cg is rm1.cg).
using FileKey = std::variant<FileId, std::string>;

FileKey KeyOf(Disk& disk, const std::string& file) {
  if (auto path = ResolveDosPath(file))
    if (auto id = IdOf(disk, *path)) return *id;
  return fs::path(HostPath(file)).lexically_normal().string();
}

/// Whether the source file is past the cap: its translation would be too.
bool SourceTooLarge(Disk& disk, const std::string& file) {
  std::optional<std::string> path = ResolveDosPath(file);
  if (!path) return false;
  FileStamp stamp = disk.stampSource(*path);
  return stamp.exists && static_cast<uintmax_t>(stamp.size) > MAX_FILE_BYTES;
}

/// The source's path relative to the output folder, as the record keeps it;
/// relative paths are taken from the current folder `here`.
std::string SourceFromFolder(const std::string& file, const std::string& folder,
                             const fs::path& here) {
  fs::path source = here / HostPath(ResolveDosPath(file).value_or(file));
  fs::path dir = here / folder;
  return source.lexically_normal().lexically_relative(dir.lexically_normal()).generic_string();
}

fs::path CurrentFolder() {
  std::error_code ec;
  return fs::current_path(ec);
}

/// "A, B."
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text + ".";
}

/// A file of the batch translated and waiting for its output to be written.
struct Pending {
  std::string file, name, shown;
  std::string shownFile;    ///< the file's name as messages show it
  std::string messages;     ///< what its run said on the error stream, not yet shown
  bool translated = false;  ///< false: its output is not written (its messages say why)
  std::string next;         ///< its translation
  FileRun run;
  FileText current;   ///< its output as it stood
  FileStamp stamp;    ///< ... and its stamp
  HeldId held = -1;   ///< ... held open until it is replaced
  FileText replaced;  ///< a new text that writes landing late make the run replace
  RecordRead record;
  Rerun plan;             ///< what becomes of the output
  TempId out = -1;        ///< the output's new text, written but not yet placed
  std::string source;     ///< the source's path relative to the output folder, as recorded
  std::string places;     ///< the places of its translation's lines, as recorded
  std::string inputs;     ///< the files its translation read, as recorded
  std::string lastShown;  ///< the last line its messages showed when it was translated
  /// The texts of merges of writes that landed late, kept for the updates
  /// that refer to them.
  std::list<std::string> lateTexts;
};

/// Files are translated in groups: every output of a group is written to a
/// temporary, the temporaries are synced to the disk together, and then each
/// takes its name in turn. Syncing each output alone, as it is written, costs
/// the disk many times more. A group ends after so many files or bytes.
constexpr size_t GROUP_FILES = 32;
constexpr size_t GROUP_BYTES = size_t{16} << 20;
/// How many times an output written to as it is replaced is merged again
/// before what was written is kept beside it instead.
constexpr int LATE_MERGES = 3;
// Beside a group's outputs, a journal or a record may be pending too.
static_assert(GROUP_FILES + 2 <= PENDING_FILES_REMOVED_ON_SIGNAL);

class Batch {
 public:
  Batch(const BatchOptions& options, Disk& disk, std::ostream& err)
      : options_(options), folder_(HostPath(options.dir)), disk_(disk), err_(err) {
    warnings_ = options.earlierWarnings;
    std::set<FileKey> named;
    for (const std::string& file : options.files) {
      FileKey key = KeyOf(disk_, file);
      if (!named.insert(key).second) continue;
      files_.push_back(file);
      if (auto* id = std::get_if<FileId>(&key)) sources_.emplace(*id, file);
    }
  }

  int run() {
    std::string notes;
    RecordFolder records(disk_, folder_, options_.dir, notes);
    records_ = &records;
    err_ << notes;
    for (FailedRun& run : records.failedRuns()) failedRuns_[run.output] = std::move(run);
    ListFolder();
    std::vector<Pending> group;
    size_t bytes = 0;
    for (const std::string& file : files_) {
      group.push_back(TranslateFile(file, group.empty()));
      const Pending& done = group.back();
      bytes += done.messages.size() + done.next.size() + done.current.text.size();
      if (group.size() == GROUP_FILES || bytes >= GROUP_BYTES) {
        Finish(group);
        bytes = 0;
      }
    }
    Finish(group);
    WriteFailedRuns();
    CountFailedOutputs();
    err_ << translated_ << " of " << files_.size() << " files translated, "
         << Count(marked_, "marked line") << " left, " << Count(warnings_, "warning") << ".\n";
    if (!failed_.empty()) err_ << "Not translated: " << Listed(failed_) << "\n";
    if (!conflicted_.empty()) err_ << "Conflicts to resolve: " << Listed(conflicted_) << "\n";
    return failed_.empty() && conflicted_.empty() ? 0 : 1;
  }

 private:
  /// Translates one file and writes its output's new text, if any, to a
  /// temporary. The first file of a group shows its messages at once; the
  /// others keep them until the files before them are reported.
  Pending TranslateFile(const std::string& file, bool first) {
    Pending p;
    p.file = file;
    p.shownFile = ShownName(file);
    p.name = OutputName(file);
    p.shown = ShownOutput(options_.dir, p.name);
    std::ostringstream messages;
    std::ostream& err = first ? static_cast<std::ostream&>(err_) : messages;
    if (first) err_.takeLastLine();
    try {
      p.translated = TranslateAndPlan(p, err);
    } catch (const std::bad_alloc&) {
      p.translated = OutOfMemory(p, err);
    }
    p.messages = std::move(messages).str();
    if (first) p.lastShown = err_.takeLastLine();
    return p;
  }

  /// Fails the file whose translation, plan or update ran out of memory,
  /// giving back what it held first; false.
  bool OutOfMemory(Pending& p, std::ostream& err) {
    if (p.out >= 0) records_->drop(p.out);
    p.out = -1;
    p.next = std::string();
    p.current = FileText();
    p.record = RecordRead();
    p.plan = Rerun();
    err << "Can't translate " << p.shownFile << ": out of memory\n";
    return false;
  }

  /// Translates the file and plans what becomes of its output; false when the
  /// file is not translated.
  bool TranslateAndPlan(Pending& p, std::ostream& err) {
    std::ostringstream text;
    if (p.name.empty()) {
      // A name that ends in a folder separator names no file: its run gives
      // the message a single run would give, and there is nothing to write.
      warnings_ += TranslateOne(p.file, text, err, options_.verbose, false, &seen_).warnings;
      return false;
    }
    if (std::optional<std::string> refusal = Refusal(p.name, p.shown)) {
      err << *refusal;
      return false;
    }
    taken_.emplace(p.name, p.file);
    if (SourceTooLarge(disk_, p.file)) {
      err << "Can't translate " << p.shownFile << ": " << TooLargeReason() << "\n";
      return false;
    }
    // The translation goes to a file of its own: messages need not wait for it.
    PlaceLog log;
    p.run = TranslateOne(p.file, text, err, options_.verbose, false, &seen_, &log);
    warnings_ += p.run.warnings;
    if (p.run.status != 0) return false;
    p.next = std::move(text).str();
    p.places = RecordedPlaces(p.next, log);
    p.inputs = RecordedInputs(log);
    return Plan(p, err);
  }

  /// The places of the translation's lines as its record keeps them; none
  /// when they would take more than a record keeps.
  std::string RecordedPlaces(std::string_view text, const PlaceLog& log) const {
    std::string places = EncodePlaces(PlacesOf(text, log, [this](const std::string& file) {
      return SourceFromFolder(file, folder_, here_);
    }));
    return places.size() > MAX_PLACES_BYTES ? std::string() : places;
  }

  /// The files the translation read, as its record keeps them: each one's
  /// path, size and hash, read once a run.
  std::string RecordedInputs(const PlaceLog& log) {
    std::vector<SourceInput> inputs;
    for (const std::string& file : log.files()) {
      std::string path = HostPath(ResolveDosPath(file).value_or(file));
      auto [known, added] = inputsRead_.try_emplace(path);
      if (added) {
        FileText text = disk_.readSource(path);
        if (text.exists && text.error.empty())
          known->second = SourceInput{"", text.text.size(), HashBytes(text.text)};
      }
      if (!known->second) continue;
      inputs.push_back(*known->second);
      inputs.back().path = SourceFromFolder(file, folder_, here_);
    }
    return EncodeInputs(inputs);
  }

  /// Plans what becomes of the output as the re-run rules say, and writes
  /// its new text, if any, to a temporary; false when it cannot be written.
  bool Plan(Pending& p, std::ostream& err) {
    // An output or record past the cap could not be read back.
    if (p.next.size() > MAX_FILE_BYTES) return CantWrite(err, p.shown, TooLargeReason());
    p.current = records_->holdOutput(p.name, p.stamp, p.held);
    if (!p.current.error.empty()) return CantWrite(err, p.shown, p.current.error);
    p.record = records_->read(p.name);
    p.plan = PlanRerun({.next = p.next,
                        .current = p.current,
                        .record = p.record,
                        .adopt = options_.adopt,
                        .labels = {.ours = p.shown + " as changed by hand",
                                   .base = "the earlier translation of " + p.shownFile,
                                   .theirs = "the new translation of " + p.shownFile}});
    if (p.plan.out && p.plan.out->size() > MAX_FILE_BYTES)
      return CantWrite(err, p.shown, TooLargeReason());
    if (p.plan.state == OutputState::NoRecord) {
      err << "Can't write " << p.shown << ": zanto has no record of it; zanto --adopt keeps "
          << p.shown << " as it stands\n";
      return false;
    }
    if (p.plan.state == OutputState::RecordDamaged) {
      err << "Can't write " << p.shown << ": its record " << records_->shownRecord(p.record.file)
          << " is damaged; zanto --adopt keeps " << p.shown << " as it stands\n";
      return false;
    }
    if (p.plan.state == OutputState::RecordUnreadable) {
      err << "Can't write " << p.shown << ": can't read its record "
          << records_->shownRecord(p.record.file) << ": " << p.record.error << "\n";
      return false;
    }
    if (p.plan.out) {
      std::string error;
      p.out = records_->prepare(*p.plan.out, OutputPermissions(p.current), error);
      if (p.out < 0) return CantWrite(err, p.shown, error);
    }
    return true;
  }

  /// The permissions an output's new text and the copies of it get: the
  /// output's own, or a new file's for a new output.
  static std::optional<Permissions> OutputPermissions(const FileText& current) {
    if (!current.exists) return std::nullopt;
    return SamePermissions(current);
  }

  /// Syncs the group's outputs to the disk, then puts each in place and
  /// reports it, in the order the files were named.
  void Finish(std::vector<Pending>& group) {
    for (Pending& p : group) {
      if (p.out < 0) continue;
      std::string error = records_->sync(p.out);
      if (error.empty()) continue;
      records_->drop(p.out);
      p.out = -1;
      p.messages += "Can't write the translation to " + p.shown + ": " + error + "\n";
      p.translated = false;
    }
    for (Pending& p : group) {
      err_ << p.messages;
      bool done = p.translated && GuardedUpdate(p);
      std::string last = err_.takeLastLine();
      NoteRun(p, done, last.empty() ? p.lastShown : last);
      if (!done) {
        err_ << p.shownFile << ": not translated\n";
        failed_.push_back(p.shownFile);
        failedOutputs_.push_back({p.name});
      }
      records_->release(p.held);
    }
    group.clear();
    err_.flush();
  }

  /// Notes whether the file's run failed, and why: the record folder keeps
  /// the reason until a run translates it.
  void NoteRun(const Pending& p, bool done, const std::string& reason) {
    if (p.name.empty() || IsOwnName(p.name)) return;
    auto known = failedRuns_.find(p.name);
    if (done) {
      if (known == failedRuns_.end()) return;
      failedRuns_.erase(known);
    } else {
      FailedRun run{p.name, SourceFromFolder(p.file, folder_, here_), reason};
      if (known != failedRuns_.end() && known->second == run) return;
      failedRuns_[p.name] = std::move(run);
    }
    failedRunsChanged_ = true;
  }

  /// Update, with running out of memory failing the file alone.
  bool GuardedUpdate(Pending& p) {
    try {
      return Update(p);
    } catch (const std::bad_alloc&) {
      return OutOfMemory(p, err_);
    }
  }

  /// Brings the output up to date with its translation and reports it; false
  /// when it could not be written.
  bool Update(Pending& p) {
    if (p.plan.out || p.plan.record) {
      if (p.record.kind == RecordRead::Damaged && p.plan.record) {
        // Adopted over a damaged record: whatever stands in its place goes.
        std::string error = records_->clearRecord(p.name);
        if (!error.empty()) return CantWrite(err_, p.shown, error);
      }
      OutputUpdate update = UpdateOf(p);
      p.out = -1;
      UpdateResult result = records_->update(update);
      if (result.late &&
          !MergeLateWrites(p, update, p.lateTexts.emplace_back(std::move(*result.late))))
        return false;
      if (result.error == CHANGED_WHILE_RUNNING) {
        err_ << "Can't write " << p.shown << ": " << result.error << "\n";
        return false;
      }
      if (!result.error.empty()) return CantWrite(err_, p.shown, result.error);
    } else if (std::optional<RecordText> refreshed = Refreshed(p)) {
      std::string error =
          records_->writeRecord(p.name, RecordRefOf(*refreshed), OutputPermissions(p.current));
      if (!error.empty()) return CantWrite(err_, p.shown, error);
    }
    const std::string& output = p.plan.out ? *p.plan.out : p.current.text;
    Report(p, CountMarkers(output));
    return true;
  }

  /// The record a run that leaves it in place still brings up to date, or
  /// nothing when it is up to date: the source's path, and, when it records
  /// this very translation, the places of its lines and the files it read.
  /// A record of an earlier translation (the output kept with conflicts, or
  /// read-only) keeps what it says of that translation.
  std::optional<RecordText> Refreshed(Pending& p) const {
    if (p.record.kind != RecordRead::Good || Refused(p.plan.state)) return std::nullopt;
    p.source = SourceFromFolder(p.file, folder_, here_);
    RecordText record = p.record.record;
    if (record.text == p.next) {
      record.places = p.places;
      record.inputs = p.inputs;
    }
    record.source = p.source;
    const RecordText& was = p.record.record;
    if (!p.record.earlierForm && record.source == was.source && record.places == was.places &&
        record.inputs == was.inputs)
      return std::nullopt;
    return record;
  }

  /// The update that puts the plan in place; a merge keeps the output's
  /// text and record before it, for --undo to put back.
  OutputUpdate UpdateOf(Pending& p) const {
    p.source = SourceFromFolder(p.file, folder_, here_);
    return {.name = p.name,
            .out = p.out,
            .outText = p.plan.out ? std::string_view(*p.plan.out) : std::string_view(),
            .record = {p.next, p.source, p.places, p.inputs},
            .stamp = p.stamp,
            .permissions = OutputPermissions(p.current),
            .keeps = p.plan.state == OutputState::Merged && p.plan.out,
            .before = p.current.text,
            .beforeRecord = RecordRefOf(p.record.record),
            .held = p.held,
            .read = p.current.text};
  }

  static bool CantWrite(std::ostream& err, const std::string& shown, const std::string& error) {
    err << "Can't write the translation to " << shown << ": " << error << "\n";
    return false;
  }

  /// The output was written to as its new text replaced it: the changes
  /// that made `late`, what it held then, of what the run read from it are
  /// merged into the new text, and that merge takes the output's place, for
  /// as long as writes go on landing. When that cannot be done (the new text
  /// changed meanwhile, its writing failed, the writes do not stop), `late`
  /// is kept in a file beside the output. `update` is the update in place.
  /// False when the output does not hold every line written to it.
  bool MergeLateWrites(Pending& p, OutputUpdate& update, std::string_view late) {
    for (int round = 0; round < LATE_MERGES; ++round) {
      records_->release(update.held);
      update.held = -1;
      FileText read = std::move(p.replaced);
      p.replaced = records_->holdOutput(p.name, p.stamp, p.held);
      if (!p.replaced.error.empty() || p.replaced.text != update.outText) break;
      MergeResult merged = Merge3(round == 0 ? p.current.text : read.text, std::string(late),
                                  std::string(update.outText),
                                  {.ours = p.shown + " as written while zanto replaced it",
                                   .base = p.shown + " as zanto read it",
                                   .theirs = "the new translation of " + p.shownFile});
      OutputUpdate again = update;
      std::string error;
      again.out = records_->prepare(merged.text, update.permissions, error);
      if (again.out >= 0) error = records_->sync(again.out);
      if (!error.empty()) {
        records_->drop(again.out);
        break;
      }
      again.outText = p.lateTexts.emplace_back(std::move(merged.text));
      again.keeps = true;
      again.before = late;
      again.held = p.held;
      again.read = p.replaced.text;
      again.stamp = p.stamp;
      UpdateResult result = records_->update(again);
      if (result.late) {
        update = again;
        late = p.lateTexts.emplace_back(std::move(*result.late));
        continue;
      }
      if (!result.error.empty() && !OutputHolds(p, again.outText)) break;
      p.plan.state = OutputState::Merged;
      p.plan.conflicts += merged.conflicts;
      p.plan.out = again.outText;
      if (result.error.empty()) return true;
      return CantWrite(err_, p.shown, result.error);
    }
    return KeepLateWrites(p, update, late);
  }

  /// Writes the failed runs back when the run changed them.
  void WriteFailedRuns() {
    if (!failedRunsChanged_) return;
    std::vector<FailedRun> runs;
    for (auto& [name, run] : failedRuns_) runs.push_back(run);
    std::string error = records_->writeFailedRuns(runs);
    if (!error.empty())
      err_ << "Can't note the runs that failed in " << records_->shownRecord(FAILED_RUNS_NAME)
           << ": " << error << "\n";
  }

  /// Whether the output holds the text.
  bool OutputHolds(const Pending& p, std::string_view text) {
    FileStamp stamp;
    FileText now = records_->readOutput(p.name, stamp);
    return now.error.empty() && now.text == text;
  }

  /// Keeps what was written to the output as it was replaced in a file of its
  /// own beside it, and completes the update; always false: the output lacks
  /// those lines.
  bool KeepLateWrites(Pending& p, const OutputUpdate& update, std::string_view late) {
    std::string kept;
    std::string error = records_->keepBeside(p.name, late, update.permissions, kept);
    std::string completed = records_->complete(update);
    if (!error.empty()) {
      err_ << "Can't write " << p.shown << ": it was written to while zanto replaced it, and "
           << "what was written can't be kept: " << error << "\n";
      return false;
    }
    err_ << "Can't write " << p.shown << ": it was written to while zanto replaced it; what it "
         << "held then is kept in " << ShownOutput(options_.dir, kept) << ": merge it by hand\n";
    if (!completed.empty()) CantWrite(err_, p.shown, completed);
    return false;
  }

  /// The file's line, and its part of the summary.
  void Report(const Pending& p, long marked) {
    err_ << p.shownFile << " -> " << p.shown << StateWords(p.plan.state, p.plan.conflicts);
    if (p.plan.state == OutputState::Adopted)
      if (long differ = LinesDiffering(p.next, p.current.text); differ > 0)
        err_ << "; " << differ << (differ == 1 ? " line differs" : " lines differ")
             << " from the translation and " << (differ == 1 ? "counts" : "count")
             << " as changed by hand";
    err_ << " (" << Count(marked, "marked line")
         << (p.run.warnings > 0 ? ", " + Count(p.run.warnings, "warning") : "") << ")\n";
    ++translated_;
    marked_ += marked;
    counted_.insert(p.name);
    if (p.plan.conflicts > 0 || p.plan.state == OutputState::KeptConflicts)
      conflicted_.push_back(p.shown);
  }

  /// Adds the marked lines of the outputs of the files not translated, as
  /// they stand, to the summary: each output once.
  void CountFailedOutputs() {
    for (const Failed& file : failedOutputs_) {
      if (file.name.empty() || !counted_.insert(file.name).second) continue;
      try {
        FileStamp stamp;
        FileText output = records_->readOutput(file.name, stamp);
        if (output.error.empty()) marked_ += CountMarkers(output.text);
      } catch (const std::bad_alloc&) {
        // Its markers are not counted; its own message said why it failed.
      }
    }
  }

  /// Notes the names in the output folder by their lower-cased spelling, so
  /// that an output name can be matched as DOS matches it without listing the
  /// folder again for each file.
  void ListFolder() {
    std::string error;
    for (const std::string& entry : disk_.list(Where::Output, error))
      existing_.emplace(Lower(entry), entry);
    if (!error.empty()) Fatal("Can't read the folder " + options_.dir + ": " + error + "\n");
  }

  /// The file that writing the output would replace: the file of that exact
  /// name, or else the one a DOS name of that spelling stands for (rm2.cG is
  /// rm2.cg).
  std::optional<FileId> OutputId(const std::string& name) {
    FileStamp stamp = disk_.stamp(Where::Output, name);
    if (!stamp.exists) {
      auto entry = existing_.find(Lower(name));
      if (entry == existing_.end()) return std::nullopt;
      stamp = disk_.stamp(Where::Output, entry->second);
      if (!stamp.exists) return std::nullopt;
    }
    return FileId{stamp.device, stamp.inode};
  }

  /// Why the output may not be written, or nothing when it may.
  std::optional<std::string> Refusal(const std::string& name, const std::string& shown) {
    if (IsOwnName(name)) return "Can't write " + shown + ": " + OwnNameReason() + "\n";
    if (auto id = OutputId(name)) {
      auto source = sources_.find(*id);
      if (source != sources_.end())
        return "Can't write " + shown + ": it is the source file " + ShownName(source->second) +
               "\n";
    }
    auto earlier = taken_.find(name);
    if (earlier != taken_.end())
      return "Can't write " + shown + ": it is also the output of " + ShownName(earlier->second) +
             "\n";
    return std::nullopt;
  }

  /// A file not translated, with its output's name.
  struct Failed {
    std::string name;
  };

  const BatchOptions& options_;
  std::vector<std::string> files_;   ///< the files named, each once
  std::string folder_;               ///< the output folder as this machine names it
  fs::path here_ = CurrentFolder();  ///< the current folder, which relative names start from
  Disk& disk_;
  MessageTee err_;  ///< the report, with its last line kept
  RecordFolder* records_ = nullptr;
  /// The sources whose last run failed, by output name, as the record folder
  /// keeps them, and whether this run changed them.
  std::map<std::string, FailedRun> failedRuns_;
  bool failedRunsChanged_ = false;
  std::map<FileId, std::string> sources_;        ///< every source of the run, first name kept
  std::map<std::string, std::string> taken_;     ///< outputs already taken, by name
  std::map<std::string, std::string> existing_;  ///< the output folder's names, by lower case
  std::unordered_set<std::string> seen_;         ///< the warnings given so far
  /// The sizes and hashes of the files translations read, by path; none for
  /// a file that could not be read.
  std::map<std::string, std::optional<SourceInput>> inputsRead_;
  std::vector<std::string> failed_, conflicted_;  ///< files not translated, outputs in conflict
  std::vector<Failed> failedOutputs_;             ///< the outputs of the files not translated
  std::set<std::string> counted_;                 ///< outputs whose marked lines are summed
  size_t translated_ = 0;
  long marked_ = 0;
  long warnings_ = 0;
};

}  // namespace

std::string OutputName(const std::string& source) {
  std::string file = NamePtr(source.c_str());
  if (OwnExtension(source) == ".cg") return GetName(source) + ".vyr";
  return file;
}

int TranslateAll(const BatchOptions& options, Disk& disk, std::ostream& err) {
  return Batch(options, disk, err).run();
}
