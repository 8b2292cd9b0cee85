// The diff of the hand work reads the folder through a dry-run disk, so that
// nothing, not even the folder, is made, and records as the next run would
// find them (see RecordsAsFound). It takes no lock, not even a shared one,
// so that it never waits: a run writing into the folder at the same time may
// show in it, its updates half read, as hand work; the next diff shows the
// folder as that run left it.
#include "batch/handdiff.h"

#include <new>

#include "batch/outputfolder.h"
#include "batch/ownnames.h"
#include "batch/records.h"
#include "batch/recordsfound.h"
#include "batch/shownnames.h"
#include "batch/unidiff.h"
#include "support/hostnames.h"

namespace {

/// The label of a deleted output's side, as `diff` and `patch` read it: the
/// file does not exist.
constexpr const char* NO_FILE = "/dev/null";

class HandDiff {
 public:
  HandDiff(const BatchOptions& options, Disk& disk, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err), disk_(disk) {}

  int run() {
    OpenFolderToRead(disk_, HostPath(options_.dir), options_.dir);
    RecordsAsFound records(disk_, options_.dir);
    std::vector<std::string> names =
        options_.files.empty() ? records.outputs() : OutputsOf(options_.files);
    for (const std::string& name : names) GuardedShow(records, name);
    return failed_ ? 1 : 0;
  }

 private:
  /// Show, with a name of ZANTO's own, or an output that needs more memory
  /// than there is, failing alone.
  void GuardedShow(RecordsAsFound& records, const std::string& name) {
    std::string shown = ShownOutput(options_.dir, name);
    if (IsOwnName(name)) return Fail("Can't read " + shown + ": " + OwnNameReason());
    try {
      Show(records, name, shown);
    } catch (const std::bad_alloc&) {
      Fail("Can't read " + shown + ": out of memory");
    }
  }

  void Show(RecordsAsFound& records, const std::string& name, const std::string& shown) {
    FileText output = disk_.read(Where::Output, name);
    if (!output.error.empty()) return Fail("Can't read " + shown + ": " + output.error);
    RecordRead record = records.of(name, output);
    switch (record.kind) {
      case RecordRead::Missing:
        // A file named whose output ZANTO never wrote (or not yet): no
        // translation to compare it with.
        if (output.exists) err_ << shown << ": no record to compare it with\n";
        return;
      case RecordRead::Unreadable:
        return Fail("Can't read " + records.shown(record.file) + ": " + record.error);
      case RecordRead::Damaged:
        return Fail("Can't diff " + shown + ": its record " + records.shown(record.file) +
                    " is damaged (" + record.error + ")");
      case RecordRead::Good:
        break;
    }
    // A deleted output's diff deletes OUT, as `git diff` shows it: a tab ends
    // each label, so `patch -R` would make a file named after the whole
    // label "OUT (as translated)" where OUT is to be made again.
    if (!output.exists)
      out_ << UnifiedDiff(shown, NO_FILE, record.record.text, output.text);
    else
      out_ << UnifiedDiff(shown + " (as translated)", shown, record.record.text, output.text);
  }

  void Fail(const std::string& message) {
    err_ << message << "\n";
    failed_ = true;
  }

  const BatchOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  Disk& disk_;
  bool failed_ = false;  ///< an output or record could not be read, or a record is damaged
};

}  // namespace

int ShowHandWork(const BatchOptions& options, Disk& disk, std::ostream& out, std::ostream& err) {
  return HandDiff(options, disk, out, err).run();
}
