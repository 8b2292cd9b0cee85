// An output is put back through the record folder's journal, as a run updates
// an output: a killed undo leaves the output and its record both as they were
// after the merge or both as before it. The kept generation goes last; one
// left by a killed undo, or by a run killed before its merge, describes an
// output already as it was before the merge, and is simply dropped.
#include "batch/undo.h"

#include <algorithm>
#include <cerrno>

#include "batch/kept.h"
#include "batch/ownnames.h"
#include "batch/posixdisk.h"
#include "batch/records.h"
#include "batch/steering.h"
#include "batch/tempfiles.h"
#include "support/fatal.h"

namespace {

class PutBack {
 public:
  PutBack(const BatchOptions& options, Disk& disk, std::ostream& err)
      : options_(options), folder_(HostFolder(options.dir)), err_(err), disk_(disk) {}

  int run() {
    RequireFolder(folder_, options_.dir);
    std::string notes;
    RecordFolder records(disk_, folder_, options_.dir, notes);
    records_ = &records;
    err_ << notes;
    size_t putBack = 0;
    for (const std::string& name : Names()) putBack += GuardedUndo(name);
    // The folder of kept generations goes when it is left empty.
    if (putBack > 0) disk_.remove(Where::Records, KEPT_FOLDER);
    if (putBack == 0 && !failed_)
      err_ << "Nothing to put back: no merge is kept in " << options_.dir << "\n";
    return failed_ ? 1 : 0;
  }

 private:
  std::vector<std::string> Names() {
    if (!options_.files.empty()) return OutputsOf(options_.files);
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

  /// Undo, with a name that no output may have, or an output that needs more
  /// memory than there is, failing alone.
  bool GuardedUndo(const std::string& name) {
    std::string shown = ShownOutput(options_.dir, name);
    if (IsOwnName(name)) return Fail("Can't put back " + shown + ": " + OwnNameReason());
    try {
      return Undo(name);
    } catch (const std::bad_alloc&) {
      return Fail("Can't put back " + shown + ": out of memory");
    }
  }

  /// Puts back one output; true when it was put back.
  bool Undo(const std::string& name) {
    std::string shown = ShownOutput(options_.dir, name);
    KeptRead kept = ReadKept(disk_, name);
    if (kept.kind == KeptRead::Missing) return false;
    if (kept.kind == KeptRead::Unreadable)
      Fatal("Can't read " + KeptShown(name) + ": " + kept.error + KeptFolderAdvice(kept.error) +
            "\n");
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
    if (already)
      err_ << shown << " is already as it was before the last merge\n";
    else
      err_ << shown << " put back as it was before the last merge\n";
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
    OutputUpdate update;
    update.name = name;
    update.out = temp;
    update.outText = kept.before;
    update.record = RecordRefOf(kept.record);
    update.stamp = stamp;
    update.permissions = SamePermissions(output);
    update.read = output.text;
    return records_->update(update).error;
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
};

}  // namespace

int PutBackMerges(const BatchOptions& options, std::ostream& err) {
  PosixDisk disk;
  return PutBackMerges(options, disk, err);
}

int PutBackMerges(const BatchOptions& options, Disk& disk, std::ostream& err) {
  return PutBack(options, disk, err).run();
}
