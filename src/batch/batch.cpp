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
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <variant>

#include "batch/records.h"
#include "batch/rerun.h"
#include "statements/room.h"
#include "statements/translate.h"
#include "support/dosfs.h"
#include "support/makename.h"

namespace fs = std::filesystem;

namespace {

/// Where a file lives: its device and inode, so that two spellings of one
/// file compare equal.
using FileId = std::pair<dev_t, ino_t>;

std::optional<FileId> IdOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

/// A name as this machine names it: a backslash separates folders.
std::string HostPath(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

/// What tells one file named from another: the file it stands for, or, when
/// it stands for none, its name as a path (./rm1.cg is rm1.cg).
using FileKey = std::variant<FileId, std::string>;

FileKey KeyOf(const std::string& file) {
  if (auto path = ResolveDosPath(file))
    if (auto id = IdOf(*path)) return *id;
  return fs::path(HostPath(file)).lexically_normal().string();
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

/// The output's name as the user wrote the folder, for messages.
std::string Shown(const std::string& dir, const std::string& name) {
  char last = dir.back();
  return dir + (last == '/' || last == '\\' ? "" : "/") + name;
}

/// "1 marked line", "2 marked lines".
std::string Count(long n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

/// The words after an output's name in its line, for the states that have one.
std::string StateWords(OutputState state, long conflicts) {
  if (state == OutputState::KeptReadOnly) return " kept: read-only";
  if (conflicts > 0) return " with " + Count(conflicts, "conflict") + " to resolve";
  switch (state) {
    case OutputState::Unchanged:
      return " unchanged";
    case OutputState::KeptByHand:
      return " kept as changed by hand";
    case OutputState::Merged:
      return " merged with the changes made by hand";
    default:
      return "";
  }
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
  std::string messages;     ///< what its run said on the error stream, not yet shown
  bool translated = false;  ///< false: its output is not written (its messages say why)
  std::string next;         ///< its translation
  FileRun run;
  FileText current;                  ///< its output as it stood
  Rerun plan;                        ///< what becomes of the output
  std::unique_ptr<PendingFile> out;  ///< the output's new text, written but not yet placed
};

/// Files are translated in groups: every output of a group is written to a
/// temporary, the temporaries are synced to the disk together, and then each
/// takes its name in turn. Syncing each output alone, as it is written, costs
/// the disk many times more. A group ends after so many files or bytes.
constexpr size_t GROUP_FILES = 32;
constexpr size_t GROUP_BYTES = size_t{16} << 20;
// Beside a group's outputs, a journal or a record may be pending too.
static_assert(GROUP_FILES + 2 <= PENDING_FILES_REMOVED_ON_SIGNAL);

class Batch {
 public:
  Batch(const std::vector<std::string>& files, const std::string& dir, std::ostream& err,
        int16_t verbose)
      : dir_(dir), folder_(HostPath(dir)), err_(err), verbose_(verbose) {
    std::set<FileKey> named;
    for (const std::string& file : files) {
      FileKey key = KeyOf(file);
      if (!named.insert(key).second) continue;
      files_.push_back(file);
      if (auto* id = std::get_if<FileId>(&key)) sources_.emplace(*id, file);
    }
  }

  int Run() {
    RecordFolder records(folder_, dir_);
    records_ = &records;
    ListFolder();
    std::vector<Pending> group;
    size_t bytes = 0;
    for (const std::string& file : files_) {
      group.push_back(Translate(file, group.empty()));
      const Pending& done = group.back();
      bytes += done.messages.size() + done.next.size() + done.current.text.size();
      if (group.size() == GROUP_FILES || bytes >= GROUP_BYTES) {
        Finish(group);
        bytes = 0;
      }
    }
    Finish(group);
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
  Pending Translate(const std::string& file, bool first) {
    Pending p;
    p.file = file;
    p.name = OutputName(file);
    p.shown = Shown(dir_, p.name);
    std::ostringstream messages;
    std::ostream& err = first ? err_ : messages;
    p.translated = Output(p, err);
    p.messages = std::move(messages).str();
    return p;
  }

  /// Translates the file and plans what becomes of its output; false when the
  /// file is not translated.
  bool Output(Pending& p, std::ostream& err) {
    std::ostringstream text;
    if (p.name.empty()) {
      // A name that ends in a folder separator names no file: its run gives
      // the message a single run would give, and there is nothing to write.
      warnings_ += TranslateOne(p.file, text, err, verbose_, false).warnings;
      return false;
    }
    if (std::optional<std::string> refusal = Refusal(p.name, p.shown)) {
      err << *refusal;
      return false;
    }
    taken_.emplace(p.name, p.file);
    // The translation goes to a file of its own: messages need not wait for it.
    p.run = TranslateOne(p.file, text, err, verbose_, false);
    warnings_ += p.run.warnings;
    if (p.run.status != 0) return false;
    p.next = std::move(text).str();
    return Plan(p, err);
  }

  /// Plans what becomes of the output as the re-run rules say, and writes
  /// its new text, if any, to a temporary; false when it cannot be written.
  bool Plan(Pending& p, std::ostream& err) {
    p.current = records_->readOutput(p.name);
    FileText record = records_->read(p.name);
    for (const std::string* error : {&p.current.error, &record.error})
      if (!error->empty()) return CantWrite(err, p.shown, *error);
    p.plan = PlanRerun(p.next, p.current, record, p.shown + " as changed by hand",
                       "the new translation of " + p.file);
    if (p.plan.state == OutputState::NotOurs) {
      err << "Can't write " << p.shown
          << ": it was not written by zanto; move it away to translate again\n";
      return false;
    }
    if (p.plan.out) {
      std::optional<mode_t> mode;
      if (p.current.exists) mode = p.current.mode;
      p.out = records_->prepare(*p.plan.out, mode);
    }
    return true;
  }

  /// Syncs the group's outputs to the disk, then puts each in place and
  /// reports it, in the order the files were named.
  void Finish(std::vector<Pending>& group) {
    for (Pending& p : group)
      if (p.out) p.out->sync();
    for (Pending& p : group) {
      err_ << p.messages;
      if (!p.translated || !Update(p)) {
        err_ << p.file << ": not translated\n";
        failed_.push_back(p.file);
      }
    }
    group.clear();
    err_.flush();
  }

  /// Brings the output up to date with its translation and reports it; false
  /// when it could not be written.
  bool Update(Pending& p) {
    if (p.plan.out || p.plan.record) {
      std::string error = records_->update(p.name, p.out.get(), p.plan.out ? *p.plan.out : "",
                                           p.next, !p.current.exists);
      p.out.reset();
      if (!error.empty()) return CantWrite(err_, p.shown, error);
    }
    const std::string& output = p.plan.out ? *p.plan.out : p.current.text;
    // An output that is the translation has the marked lines the gate counted
    // as it wrote them; one changed by hand has those that begin its lines.
    long marked = output == p.next ? p.run.markedLines : CountMarkedLines(output);
    Report(p.file, p.shown, p.plan, output, marked, p.run.warnings);
    return true;
  }

  static bool CantWrite(std::ostream& err, const std::string& shown, const std::string& error) {
    err << "Can't write the translation to " << shown << ": " << error << "\n";
    return false;
  }

  /// The file's line, and its part of the summary.
  void Report(const std::string& file, const std::string& shown, const Rerun& plan,
              const std::string& output, long marked, long warnings) {
    long conflicts = CountConflicts(output);
    err_ << file << " -> " << shown << StateWords(plan.state, conflicts) << " ("
         << Count(marked, "marked line") << (warnings > 0 ? ", " + Count(warnings, "warning") : "")
         << ")\n";
    ++translated_;
    marked_ += marked;
    if (conflicts > 0) conflicted_.push_back(shown);
  }

  /// Notes the names in the output folder by their lower-cased spelling, so
  /// that an output name can be matched as DOS matches it without listing the
  /// folder again for each file.
  void ListFolder() {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      std::string entry = it->path().filename().string();
      existing_.emplace(Lower(entry), entry);
    }
  }

  /// The file that writing the output would replace: the file of that exact
  /// name, or else the one a DOS name of that spelling stands for (rm2.cG is
  /// rm2.cg).
  std::optional<FileId> OutputId(const std::string& name) const {
    if (auto id = IdOf(folder_ + "/" + name)) return id;
    auto entry = existing_.find(Lower(name));
    if (entry == existing_.end()) return std::nullopt;
    return IdOf(folder_ + "/" + entry->second);
  }

  /// Why the output may not be written, or nothing when it may.
  std::optional<std::string> Refusal(const std::string& name, const std::string& shown) const {
    if (auto id = OutputId(name)) {
      auto source = sources_.find(*id);
      if (source != sources_.end())
        return "Can't write " + shown + ": it is the source file " + source->second + "\n";
    }
    auto earlier = taken_.find(name);
    if (earlier != taken_.end())
      return "Can't write " + shown + ": it is also the output of " + earlier->second + "\n";
    return std::nullopt;
  }

  std::vector<std::string> files_;  ///< the files named, each once
  std::string dir_;
  std::string folder_;
  std::ostream& err_;
  int16_t verbose_;
  RecordFolder* records_ = nullptr;
  std::map<FileId, std::string> sources_;         ///< every source of the run, first name kept
  std::map<std::string, std::string> taken_;      ///< outputs already taken, by name
  std::map<std::string, std::string> existing_;   ///< the output folder's names, by lower case
  std::vector<std::string> failed_, conflicted_;  ///< files not translated, outputs in conflict
  size_t translated_ = 0;
  long marked_ = 0;
  long warnings_ = 0;
};

}  // namespace

std::string OutputName(const std::string& source) {
  std::string file = _NamePtr(source.c_str());
  if (OwnExtension(source) == ".cg") return GetName(source) + ".vyr";
  return file;
}

int TranslateAll(const std::vector<std::string>& files, const std::string& dir, std::ostream& err,
                 int16_t verbose) {
  return Batch(files, dir, err, verbose).Run();
}
