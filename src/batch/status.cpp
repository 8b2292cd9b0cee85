// The status report. Each output gets one line, "OUT: STATE (K marked lines
// left)", then one "OUT:LINE: TEXT" line for each of its lines that holds a
// marker or is a conflict marker; the last line sums them up. The folder is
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
#include "batch/ownnames.h"
#include "batch/records.h"
#include "batch/rerun.h"
#include "batch/steering.h"
#include "batch/tempfiles.h"
#include "output/output.h"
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
    std::vector<std::string> names = options_.files.empty() ? RecordedOutputs() : NamedOutputs();
    for (const std::string& name : names) GuardedShow(name);
    out_ << finished_ << " of " << names.size() << " outputs finished ("
         << Count(marked_, "marked line") << " left, " << Count(conflicts_, "conflict") << ").\n";
    return conflicts_ > 0 || failed_ ? 1 : 0;
  }

 private:
  std::string RecordFolderShown() const { return ShownOutput(options_.dir, ".zanto"); }

  void OpenFolder() {
    RequireFolder(folder_, options_.dir);
    std::string error = disk_.openFolder(folder_);
    if (!error.empty()) Fatal("Can't read the folder " + options_.dir + ": " + error + "\n");
    // A run that writes into the folder holds it until its updates are
    // whole: the status waits for it rather than show one half made.
    if (!disk_.lockShared(false)) {
      err_ << "Waiting for the zanto writing into " << options_.dir << " to finish\n";
      err_.flush();
      if (!disk_.lockShared(true))
        Fatal("Can't read the folder " + options_.dir + ": " + SystemReason(errno) + "\n");
    }
    switch (disk_.recordFolder(false, error)) {
      case RecordFolderKind::Missing:
        return;
      case RecordFolderKind::Folder:
        ReadJournal();
        return;
      case RecordFolderKind::SymbolicLink:
        Fatal("Can't use " + RecordFolderShown() + ": it is a symbolic link\n");
      case RecordFolderKind::NotAFolder:
        Fatal("Can't use " + RecordFolderShown() + ": it is not a folder\n");
      case RecordFolderKind::Unreadable:
        Fatal("Can't use " + RecordFolderShown() + ": " + error + "\n");
    }
  }

  void ReadJournal() {
    FileText journal = disk_.read(Where::Records, JOURNAL_NAME);
    if (journal.errnum != 0)
      Fatal("Can't read the journal " + ShownOutput(RecordFolderShown(), JOURNAL_NAME) + ": " +
            journal.error + "\n");
    if (journal.exists && journal.error.empty()) journal_ = DecodeJournal(journal.text);
  }

  /// Every output that has a record, by name.
  std::vector<std::string> RecordedOutputs() {
    std::vector<std::string> names;
    std::string error;
    std::vector<std::string> listed = disk_.list(Where::Records, error);
    if (!error.empty()) Fatal("Can't read the folder " + RecordFolderShown() + ": " + error + "\n");
    for (std::string& name : listed)
      if (!IsOwnName(name)) names.push_back(std::move(name));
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

  /// The output's record, as the next run would find it.
  RecordRead RecordOf(const std::string& name, const FileText& output) {
    if (journal_ && journal_->name == name && output.exists && output.text == journal_->out)
      return {RecordRead::Good, journal_->record, name, false, ""};
    return RecordOfFile(disk_.read(Where::Records, name), name);
  }

  /// The path of the record's source as seen from here; nothing when it
  /// still exists or the record does not say.
  std::optional<std::string> GoneSource(const RecordRead& record) {
    if (record.kind != RecordRead::Good || record.record.source.empty()) return std::nullopt;
    fs::path source = fs::path(folder_) / record.record.source;
    std::error_code ec;
    if (fs::exists(source, ec) || ec) return std::nullopt;
    return source.lexically_normal().generic_string();
  }

  std::string StateOf(const FileText& output, const RecordRead& record) {
    if (record.kind == RecordRead::Damaged) return "record damaged";
    if (output.exists && HasConflictMarkers(output.text)) return "conflicts not resolved";
    if (std::optional<std::string> gone = GoneSource(record))
      return "its source " + ShownName(*gone) + " is gone";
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
    RecordRead record = RecordOf(name, output);
    if (record.kind == RecordRead::Unreadable)
      Fatal("Can't read " + ShownOutput(RecordFolderShown(), name) + ": " + record.error + "\n");
    failed_ = failed_ || record.kind == RecordRead::Damaged;
    long marked = CountMarkers(output.text);
    bool conflicted = HasConflictMarkers(output.text);
    out_ << shown << ": " << StateOf(output, record) << " (" << Count(marked, "marked line")
         << " left)\n";
    ShowLines(shown, output.text);
    marked_ += marked;
    if (conflicted) conflicts_ += std::max(1L, CountConflicts(output.text));
    if (output.exists && marked == 0 && !conflicted) ++finished_;
  }

  /// The lines that hold a marker or are conflict markers, as OUT:LINE: TEXT.
  void ShowLines(const std::string& shown, std::string_view text) {
    const std::string_view marker = youDoIt;
    for (long number = 1; !text.empty(); ++number) {
      size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (line.find(marker) == std::string_view::npos && !HasConflictMarkers(line)) continue;
      if (line.ends_with('\r')) line.remove_suffix(1);
      out_ << shown << ":" << number << ": " << line << "\n";
    }
  }

  const BatchOptions& options_;
  std::string folder_;
  std::ostream& out_;
  std::ostream& err_;
  Disk& disk_;
  std::optional<JournalEntry> journal_;
  size_t finished_ = 0;
  long marked_ = 0, conflicts_ = 0;
  bool failed_ = false;  ///< an output could not be read or has a damaged record
};

}  // namespace

int ShowStatus(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  DryRunDisk disk;
  return ShowStatus(options, disk, out, err);
}

int ShowStatus(const BatchOptions& options, Disk& disk, std::ostream& out, std::ostream& err) {
  return StatusReport(options, disk, out, err).run();
}
