// An output is put back through the record folder's journal, as a run updates
// an output: a killed undo leaves the output and its record both as they were
// after the merge or both as before it. The kept generation goes last; one
// left by a killed undo, or by a run killed before its merge, describes an
// output already as it was before the merge, and is simply dropped.
//
// With no file named, only the merges of the most recent run that merged are
// put back: each kept generation notes the run that made it, and the latest
// of those runs is the one undone. The others stay kept, and are counted in
// the report. A generation kept by an earlier version of zanto notes no run:
// it counts as older than any run that notes one, and when no generation
// notes a run, which run merged last is not known, so nothing is put back.
#include "batch/undo.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "batch/dryrundisk.h"
#include "batch/kept.h"
#include "batch/outputfolder.h"
#include "batch/ownnames.h"
#include "batch/records.h"
#include "batch/shownnames.h"
#include "batch/tempfiles.h"
#include "batch/unidiff.h"
#include "support/fatal.h"
#include "support/hostnames.h"

namespace {

/// "the merge of YYYY-MM-DD HH:MM", the run's time in local time; "the last
/// merge" for a generation that notes no run (or a time that cannot be shown).
std::string MergeOf(uint64_t run) {
  const uint64_t PER_SECOND = 1000000;
  time_t seconds = static_cast<time_t>(run / PER_SECOND);
  struct tm local;
  char shown[64];
  if (run == 0 || !localtime_r(&seconds, &local) ||
      strftime(shown, sizeof shown, "%Y-%m-%d %H:%M", &local) == 0)
    return "the last merge";
  return std::string("the merge of ") + shown;
}

/// What the report says of the merges kept that an undo of the most recent
/// run leaves.
std::string EarlierKept(size_t count) {
  if (count == 1) return "1 earlier merge kept; name its output to put it back\n";
  return std::to_string(count) + " earlier merges kept; name their outputs to put them back\n";
}

class PutBack {
 public:
  PutBack(const BatchOptions& options, Disk& disk, std::ostream& err)
      : options_(options), folder_(HostPath(options.dir)), err_(err), disk_(disk) {}

  int run() {
    RequireFolder(folder_, options_.dir);
    std::string notes;
    RecordFolder records(disk_, folder_, options_.dir, notes);
    records_ = &records;
    err_ << notes;
    size_t putBack = 0;
    if (!options_.files.empty()) {
      for (const std::string& name : OutputsOf(options_.files)) putBack += GuardedUndo(name);
    } else {
      putBack = UndoLatestRun();
    }
    // The folder of kept generations goes when it is left empty.
    if (putBack > 0) disk_.remove(Where::Records, KEPT_FOLDER);
    if (putBack == 0 && !failed_ && earlier_ == 0)
      err_ << "Nothing to put back: no merge is kept in " << options_.dir << "\n";
    if (putBack == 0 && !failed_ && earlier_ > 0 && latest_ == 0)
      err_ << "Nothing put back: no merge kept in " << options_.dir << " notes when it was made\n";
    if (earlier_ > 0) err_ << EarlierKept(earlier_);
    return failed_ ? 1 : 0;
  }

 private:
  /// Puts back the merges of the most recent run among those kept, and
  /// counts the others; returns how many were put back. Every generation is
  /// read once to learn its run, then again to be put back, so that no more
  /// than one is held at a time.
  size_t UndoLatestRun() {
    std::vector<std::string> names = KeptNames();
    for (const std::string& name : names) {
      KeptRead kept;
      try {
        kept = ReadKept(disk_, name);
      } catch (const std::bad_alloc&) {
        continue;  // its undo says so
      }
      if (kept.kind == KeptRead::Unreadable) FailToRead(name, kept);
      if (kept.kind == KeptRead::Good) latest_ = std::max(latest_, kept.kept.run);
    }
    size_t putBack = 0;
    for (const std::string& name : names) putBack += GuardedUndo(name, true);
    return putBack;
  }

  /// The outputs that have a kept generation, in order of name.
  std::vector<std::string> KeptNames() {
    std::string error;
    std::vector<std::string> names = disk_.list(Where::Kept, error);
    if (!error.empty())
      Fatal("Can't read the folder " + KeptShown("") + ": " + error + KeptFolderAdvice(error) +
            "\n");
    std::erase_if(names, [](const std::string& name) { return IsOwnName(name); });
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string KeptShown(const std::string& name) const {
    return records_->shownRecord(std::string(KEPT_FOLDER) + (name.empty() ? "" : "/" + name));
  }

  /// What to do about a folder of kept generations that is no folder.
  std::string KeptFolderAdvice(const std::string& error) const {
    if (error != SystemReason(ENOTDIR) && error != SystemReason(ELOOP)) return "";
    return "; it is no folder: remove it, and the merges made before are no longer undone";
  }

  /// Ends the undo: the system failed to read the output's kept generation.
  [[noreturn]] void FailToRead(const std::string& name, const KeptRead& kept) {
    Fatal("Can't read " + KeptShown(name) + ": " + kept.error + KeptFolderAdvice(kept.error) +
          "\n");
  }

  /// Undo, with a name that no output may have, or an output that needs more
  /// memory than there is, failing alone. With `latestOnly`, a merge of an
  /// earlier run than the latest is left kept, and counted.
  bool GuardedUndo(const std::string& name, bool latestOnly = false) {
    std::string shown = ShownOutput(options_.dir, name);
    if (IsOwnName(name)) return Fail("Can't put back " + shown + ": " + OwnNameReason());
    try {
      return Undo(name, latestOnly);
    } catch (const std::bad_alloc&) {
      return Fail("Can't put back " + shown + ": out of memory");
    }
  }

  /// Puts back one output; true when it was put back.
  bool Undo(const std::string& name, bool latestOnly) {
    std::string shown = ShownOutput(options_.dir, name);
    KeptRead kept = ReadKept(disk_, name);
    if (kept.kind == KeptRead::Missing) return false;
    if (kept.kind == KeptRead::Unreadable) FailToRead(name, kept);
    // A damaged generation may be the latest run's: it is named, as any merge
    // of that run that cannot be put back.
    if (latestOnly && kept.kind == KeptRead::Good && (latest_ == 0 || kept.kept.run != latest_)) {
      ++earlier_;
      return false;
    }
    if (kept.kind == KeptRead::Damaged)
      return Fail("Can't put back " + shown + ": its kept copy " + KeptShown(name) +
                  " is damaged (" + kept.error + "); remove it, and " + shown + " stays as it is");
    FileStamp stamp;
    FileText output = records_->readOutput(name, stamp);
    if (!output.error.empty()) return Fail("Can't put back " + shown + ": " + output.error);
    RecordRead record = records_->read(name);
    if (record.kind == RecordRead::Unreadable)
      Fatal("Can't read " + records_->shownRecord(name) + ": " + record.error + "\n");
    bool already = AsBefore(kept.kept, output, record);
    if (!already) {
      if (!output.exists || output.text != kept.kept.after)
        return Fail("Can't put back " + shown + ": it was changed after the merge");
      std::string error = Restore(name, kept.kept, output, stamp);
      if (!error.empty()) return Fail("Can't put back " + shown + ": " + error);
    }
    std::string error = disk_.remove(Where::Kept, name);
    if (!error.empty()) err_ << "Can't remove the kept copy of " << shown << ": " << error << "\n";
    err_ << shown << (already ? " is already" : " put back") << " as it was before "
         << MergeOf(kept.kept.run) << "\n";
    return true;
  }

  /// Whether the output and its record already are as they were before the
  /// merge: an undo or a run was killed after keeping them.
  static bool AsBefore(const KeptGeneration& kept, const FileText& output,
                       const RecordRead& record) {
    return output.exists && output.text == kept.before && record.kind == RecordRead::Good &&
           record.record.text == kept.record.text;
  }

  /// Writes the output's earlier text and record in place; empty, or why not.
  std::string Restore(const std::string& name, const KeptGeneration& kept, const FileText& output,
                      const FileStamp& stamp) {
    std::string error;
    TempId temp = records_->prepare(kept.before, SamePermissions(output), error);
    if (temp < 0) return error;
    error = records_->sync(temp);
    if (!error.empty()) {
      records_->drop(temp);
      return error;
    }
    return records_
        ->update({.name = name,
                  .out = temp,
                  .outText = kept.before,
                  .record = RecordRefOf(kept.record),
                  .stamp = stamp,
                  .permissions = SamePermissions(output),
                  .read = output.text})
        .error;
  }

  bool Fail(const std::string& message) {
    err_ << message << "\n";
    failed_ = true;
    return false;
  }

  const BatchOptions& options_;
  std::string folder_;
  std::ostream& err_;
  Disk& disk_;
  RecordFolder* records_ = nullptr;
  bool failed_ = false;
  uint64_t latest_ = 0;  ///< the most recent run among the generations kept; 0: none known
  size_t earlier_ = 0;   ///< the generations of earlier runs left kept
};

}  // namespace

int PutBackMerges(const BatchOptions& options, Disk& disk, std::ostream& err) {
  return PutBack(options, disk, err).run();
}

int PreviewUndo(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  DryRunDisk disk;
  int status = PutBackMerges(options, disk, err);
  for (const DryRunDisk::Change& change : disk.changes()) {
    std::string shown = ShownOutput(options.dir, change.name);
    out << UnifiedDiff(shown, shown + " (after the undo)", change.before, change.after);
  }
  return status;
}
