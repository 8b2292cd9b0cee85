// Batch mode. Each file named is translated exactly as a run on that file
// alone would translate it; what becomes of its output then depends on the
// output as it stands and the record of what the batch last wrote there (see
// rerun.h): hand work is never overwritten, and the changes of a new
// translation are merged into it. An output that would overwrite a source
// file of the run, or that an earlier file of the run already took, is
// refused for that file. A file named more than once is translated once.
#include "driver/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <variant>

#include "driver/records.h"
#include "driver/rerun.h"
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
    for (const std::string& file : files_) One(file);
    err_ << translated_ << " of " << files_.size() << " files translated, "
         << Count(marked_, "marked line") << " left, " << Count(warnings_, "warning") << ".\n";
    if (!failed_.empty()) err_ << "Not translated: " << Listed(failed_) << "\n";
    if (!conflicted_.empty()) err_ << "Conflicts to resolve: " << Listed(conflicted_) << "\n";
    return failed_.empty() && conflicted_.empty() ? 0 : 1;
  }

 private:
  /// Translates one file and reports what became of it.
  void One(const std::string& file) {
    std::string name = OutputName(file);
    std::string shown = Shown(dir_, name);
    if (!Output(file, name, shown)) {
      err_ << file << ": not translated\n";
      failed_.push_back(file);
    }
  }

  /// Translates the file and brings its output up to date; false when the
  /// file is not translated.
  bool Output(const std::string& file, const std::string& name, const std::string& shown) {
    std::ostringstream text;
    if (name.empty()) {
      // A name that ends in a folder separator names no file: its run gives
      // the message a single run would give, and there is nothing to write.
      warnings_ += TranslateOne(file, text, err_, verbose_, false).warnings;
      return false;
    }
    if (std::optional<std::string> refusal = Refusal(name, shown)) {
      err_ << *refusal;
      return false;
    }
    taken_.emplace(name, file);
    // The translation goes to a file of its own: messages need not wait for it.
    FileRun run = TranslateOne(file, text, err_, verbose_, false);
    warnings_ += run.warnings;
    return run.status == 0 && Update(file, name, shown, std::move(text).str(), run);
  }

  /// Brings the output of the translation next up to date with it, as the
  /// re-run rules say, and reports it; false when it could not be written.
  bool Update(const std::string& file, const std::string& name, const std::string& shown,
              const std::string& next, const FileRun& run) {
    FileText current = records_->readOutput(name);
    FileText record = records_->read(name);
    for (const std::string* error : {&current.error, &record.error})
      if (!error->empty()) return CantWrite(shown, *error);
    Rerun plan = PlanRerun(next, current, record, shown + " as changed by hand",
                           "the new translation of " + file);
    if (plan.state == OutputState::NotOurs) {
      err_ << "Can't write " << shown
           << ": it was not written by zanto; move it away to translate again\n";
      return false;
    }
    if (plan.out || plan.record) {
      std::optional<mode_t> mode;
      if (current.exists) mode = current.mode;
      std::string error = records_->update(name, plan.out, next, mode, !current.exists);
      if (!error.empty()) return CantWrite(shown, error);
    }
    const std::string& output = plan.out ? *plan.out : current.text;
    // An output that is the translation has the marked lines the gate counted
    // as it wrote them; one changed by hand has those that begin its lines.
    long marked = output == next ? run.markedLines : CountMarkedLines(output);
    Report(file, shown, plan, output, marked, run.warnings);
    return true;
  }

  bool CantWrite(const std::string& shown, const std::string& error) {
    err_ << "Can't write the translation to " << shown << ": " << error << "\n";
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
