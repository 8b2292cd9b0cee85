// The rename takes the output folder as a batch does (completing what a
// killed run left in the journal), checks the names and moves the old
// output's files while it holds the folder. The translation then opens the
// folder again on the same disk, which lets go of the rename's hold first,
// and takes it as any batch does.
#include "batch/rename.h"

#include <sys/stat.h>

#include <cerrno>

#include "batch/kept.h"
#include "batch/ownnames.h"
#include "batch/records.h"
#include "batch/shownnames.h"
#include "support/dosfs.h"
#include "support/hostnames.h"
#include "support/shownname.h"

namespace {

class Renaming {
 public:
  Renaming(const BatchOptions& options, Disk& disk, std::ostream& err)
      : options_(options),
        from_(options.files.at(0)),
        to_(options.files.at(1)),
        oldOut_(OutputName(from_)),
        newOut_(OutputName(to_)),
        folder_(HostPath(options.dir)),
        disk_(disk),
        err_(err) {}

  int run() {
    if (!Move()) return 1;
    BatchOptions batch = options_;
    batch.files = {to_};
    return TranslateAll(batch, disk_, err_);
  }

 private:
  /// Moves the old output's files to the new output's names and says so;
  /// false, with the reason said, when they are not moved.
  bool Move() {
    std::string cant = "Can't rename " + ShownName(from_) + " to " + ShownName(to_) + ": ";
    for (const auto& [file, out] : {std::pair(from_, oldOut_), std::pair(to_, newOut_)}) {
      if (out.empty()) return Fail(cant + ShownName(file) + " names no file");
      if (IsOwnName(out)) return Fail(cant + Shown(out) + ": " + OwnNameReason());
    }
    if (oldOut_ == newOut_)
      return Fail(cant + "both are translated into " + Shown(oldOut_) + ": translate " +
                  ShownName(to_) + " as it is");
    std::string noRecord = "Can't rename " + ShownName(from_) + ": " + ShownName(options_.dir) +
                           " has no record of its output " + Shown(oldOut_);
    // A folder that is not there holds no record, and is not made.
    struct stat st;
    if (stat(folder_.c_str(), &st) != 0 && errno == ENOENT) return Fail(noRecord);

    std::string notes;
    RecordFolder records(disk_, folder_, options_.dir, notes);
    err_ << notes;
    RecordRead record = records.read(oldOut_);
    if (record.kind == RecordRead::Missing) return Fail(noRecord);
    if (record.kind == RecordRead::Unreadable)
      return Fail(cant + "can't read the record " + records.shownRecord(oldOut_) + ": " +
                  record.error);
    if (!ResolveDosPath(to_)) {
      bool other = stat(HostPath(to_).c_str(), &st) == 0;
      return Fail(cant + ShownName(to_) + (other ? " is not a file" : " does not exist"));
    }
    const std::pair<Where, std::string> taken[] = {
        {Where::Output, Shown(newOut_)},
        {Where::Records, records.shownRecord(newOut_)},
        {Where::Kept, records.shownRecord(std::string(KEPT_FOLDER) + "/" + newOut_)}};
    for (const auto& [where, shown] : taken)
      if (disk_.stamp(where, newOut_).exists) return Fail(cant + shown + " already exists");

    bool left = false;
    std::string error = records.moveOutput(oldOut_, newOut_, left);
    if (!error.empty())
      return Fail(
          "Can't move " + Shown(oldOut_) + " to " + Shown(newOut_) + ": " + error +
          (left ? "; the next zanto run into " + ShownName(options_.dir) + " completes the move"
                : "; nothing is changed"));
    err_ << Shown(oldOut_) << " is now " << Shown(newOut_) << "\n";
    return true;
  }

  std::string Shown(const std::string& name) const { return ShownOutput(options_.dir, name); }

  bool Fail(const std::string& message) {
    err_ << message << "\n";
    return false;
  }

  const BatchOptions& options_;
  const std::string from_, to_;        ///< the old source and the new, as named
  const std::string oldOut_, newOut_;  ///< their outputs' names
  std::string folder_;                 ///< the output folder as this machine names it
  Disk& disk_;
  std::ostream& err_;
};

}  // namespace

int RenameSource(const BatchOptions& options, Disk& disk, std::ostream& err) {
  return Renaming(options, disk, err).run();
}
