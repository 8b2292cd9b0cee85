// Batch mode. Each file named is translated exactly as a run on that file
// alone would translate it; what becomes of its output then depends on the
// output as it stands and the record of what the batch last wrote there (see
// rerun.h): hand work is never overwritten, and the changes of a new
// translation are merged into it. An output that would overwrite a source
// file of the run, or that an earlier file of the run already took, is
// refused for that file. A file named more than once is translated once.
#include "batch/batch.h"

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_set>

#include "batch/batchintake.h"
#include "batch/batchreport.h"
#include "batch/failedrunnotes.h"
#include "batch/fileplan.h"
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
#include "support/hostnames.h"
#include "support/makename.h"
#include "support/shownname.h"

namespace fs = std::filesystem;

namespace {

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
      : options_(options),
        intake_(options.files, disk),
        folder_(HostPath(options.dir)),
        disk_(disk),
        err_(err) {
    report_.warnings = options.earlierWarnings;
  }

  int run() {
    std::string notes;
    RecordFolder records(disk_, folder_, options_.dir, notes);
    records_ = &records;
    err_ << notes;
    failedRuns_ = FailedRunNotes(records.failedRuns());
    intake_.listFolder(options_.dir);
    std::vector<FilePlan> group;
    size_t bytes = 0;
    for (const std::string& file : intake_.files()) {
      group.push_back(TranslateFile(file, group.empty()));
      const FilePlan& done = group.back();
      bytes += done.messages.size() + done.next.size() + done.current.text.size();
      if (group.size() == GROUP_FILES || bytes >= GROUP_BYTES) {
        Finish(group);
        bytes = 0;
      }
    }
    Finish(group);
    failedRuns_.writeBack(records, err_);
    report_.countFailedOutputs(records);
    report_.summary(intake_.files().size(), err_);
    return report_.status();
  }

 private:
  /// Translates one file and writes its output's new text, if any, to a
  /// temporary. The first file of a group shows its messages at once; the
  /// others keep them until the files before them are reported.
  FilePlan TranslateFile(const std::string& file, bool first) {
    FilePlan p;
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
  bool OutOfMemory(FilePlan& p, std::ostream& err) {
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
  bool TranslateAndPlan(FilePlan& p, std::ostream& err) {
    std::ostringstream text;
    if (p.name.empty()) {
      // A name that ends in a folder separator names no file: its run gives
      // the message a single run would give, and there is nothing to write.
      const TranslateOptions run{
          .verbose = options_.verbose != 0, .sharedFile = false, .warningsSeen = &seen_};
      report_.warnings += TranslateOne(p.file, text, err, run).warnings;
      return false;
    }
    if (std::optional<std::string> refusal = intake_.take(p.file, p.name, p.shown)) {
      err << *refusal;
      return false;
    }
    if (SourceTooLarge(disk_, p.file)) {
      err << "Can't translate " << p.shownFile << ": " << TooLargeReason() << "\n";
      return false;
    }
    // The translation goes to a file of its own: messages need not wait for it.
    PlaceLog log;
    p.run = TranslateOne(p.file, text, err,
                         {.verbose = options_.verbose != 0,
                          .sharedFile = false,
                          .warningsSeen = &seen_,
                          .places = &log});
    report_.warnings += p.run.warnings;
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
  bool Plan(FilePlan& p, std::ostream& err) {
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
    if (!RecordAllows(p, err)) return false;
    if (p.plan.out) {
      std::string error;
      p.out = records_->prepare(*p.plan.out, OutputPermissions(p.current), error);
      if (p.out < 0) return CantWrite(err, p.shown, error);
    }
    return true;
  }

  /// Whether the output's record lets the plan write it; when not (no
  /// record, or one damaged or unreadable), says why on `err`.
  bool RecordAllows(const FilePlan& p, std::ostream& err) const {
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
    return true;
  }

  /// Syncs the group's outputs to the disk, then puts each in place and
  /// reports it, in the order the files were named.
  void Finish(std::vector<FilePlan>& group) {
    for (FilePlan& p : group) {
      if (p.out < 0) continue;
      std::string error = records_->sync(p.out);
      if (error.empty()) continue;
      records_->drop(p.out);
      p.out = -1;
      p.messages += "Can't write the translation to " + p.shown + ": " + error + "\n";
      p.translated = false;
    }
    for (FilePlan& p : group) {
      err_ << p.messages;
      bool done = p.translated && GuardedUpdate(p);
      std::string last = err_.takeLastLine();
      NoteRun(p, done, last.empty() ? p.lastShown : last);
      if (!done) report_.failedFile(p, err_);
      records_->release(p.held);
    }
    group.clear();
    err_.flush();
  }

  /// Notes whether the file's run failed, and why: the record folder keeps
  /// the reason until a run translates it.
  void NoteRun(const FilePlan& p, bool done, const std::string& reason) {
    if (p.name.empty() || IsOwnName(p.name)) return;
    if (done)
      failedRuns_.succeeded(p.name);
    else
      failedRuns_.failed({p.name, SourceFromFolder(p.file, folder_, here_), reason});
  }

  /// Update, with running out of memory failing the file alone.
  bool GuardedUpdate(FilePlan& p) {
    try {
      return Update(p);
    } catch (const std::bad_alloc&) {
      return OutOfMemory(p, err_);
    }
  }

  /// Brings the output up to date with its translation and reports it; false
  /// when it could not be written.
  bool Update(FilePlan& p) {
    p.source = SourceFromFolder(p.file, folder_, here_);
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
    } else if (std::optional<RecordText> refreshed = RefreshedRecord(p)) {
      std::string error =
          records_->writeRecord(p.name, RecordRefOf(*refreshed), OutputPermissions(p.current));
      if (!error.empty()) return CantWrite(err_, p.shown, error);
    }
    const std::string& output = p.plan.out ? *p.plan.out : p.current.text;
    report_.translatedFile(p, CountMarkers(output), err_);
    return true;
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
  bool MergeLateWrites(FilePlan& p, OutputUpdate& update, std::string_view late) {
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

  /// Whether the output holds the text.
  bool OutputHolds(const FilePlan& p, std::string_view text) {
    FileStamp stamp;
    FileText now = records_->readOutput(p.name, stamp);
    return now.error.empty() && now.text == text;
  }

  /// Keeps what was written to the output as it was replaced in a file of its
  /// own beside it, and completes the update; always false: the output lacks
  /// those lines.
  bool KeepLateWrites(FilePlan& p, const OutputUpdate& update, std::string_view late) {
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

  /// A file not translated, with its output's name.
  struct Failed {
    std::string name;
  };

  const BatchOptions& options_;
  BatchIntake intake_;               ///< the files named, each once, and the outputs taken
  std::string folder_;               ///< the output folder as this machine names it
  fs::path here_ = CurrentFolder();  ///< the current folder, which relative names start from
  Disk& disk_;
  MessageTee err_;  ///< the report, with its last line kept
  RecordFolder* records_ = nullptr;
  FailedRunNotes failedRuns_;             ///< the sources whose last run failed
  std::unordered_set<std::string> seen_;  ///< the warnings given so far
  /// The sizes and hashes of the files translations read, by path; none for
  /// a file that could not be read.
  std::map<std::string, std::optional<SourceInput>> inputsRead_;
  BatchReport report_;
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
