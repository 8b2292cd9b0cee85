// Batch mode. Each file named is translated exactly as a run on that file
// alone would translate it, into a temporary file in the output folder that
// is renamed into place only when the translation ended without error and was
// written whole: an older translation is never lost to a failed one. An
// output that would overwrite a source file of the run, or that an earlier
// file of the run already took, is refused for that file.
#include "driver/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <streambuf>
#include <utility>

#include "commands/action.h"
#include "driver/zanto.h"
#include "support/atomicfile.h"
#include "support/dosfs.h"
#include "support/fatal.h"
#include "support/makename.h"

namespace fs = std::filesystem;

namespace {

/// Passes the translation on to the file and counts its marked lines: the
/// lines that begin with the marker of work left for a person.
class MarkedLineCounter : public std::streambuf {
 public:
  explicit MarkedLineCounter(std::streambuf* next) : next_(next) {}
  long count() const { return count_; }

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    char ch = static_cast<char>(c);
    Scan(&ch, 1);
    return next_->sputc(ch);
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    Scan(text, n);
    return next_->sputn(text, n);
  }
  int sync() override { return next_->pubsync(); }

 private:
  /// Follows the marker through the text; `matched_` is how much of it the
  /// current line has shown so far, or -1 once the line cannot be marked.
  void Scan(const char* text, std::streamsize n) {
    static const std::string marker = youDoIt;
    for (std::streamsize i = 0; i < n; ++i) {
      char c = text[i];
      if (matched_ >= 0 && static_cast<size_t>(matched_) < marker.size()) {
        if (c == marker[static_cast<size_t>(matched_)]) {
          if (static_cast<size_t>(++matched_) == marker.size()) ++count_;
        } else {
          matched_ = -1;
        }
      }
      if (c == '\n') matched_ = 0;
    }
  }

  std::streambuf* next_;
  long count_ = 0;
  int matched_ = 0;
};

/// Where a file lives: its device and inode, so that two spellings of one
/// file compare equal.
using FileId = std::pair<dev_t, ino_t>;

std::optional<FileId> IdOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

/// The file that writing the path would replace: the file of that exact name,
/// or else the one a DOS name of that spelling stands for (rm2.cG is rm2.cg).
std::optional<FileId> OutputId(const std::string& path) {
  if (auto id = IdOf(path)) return id;
  if (auto resolved = ResolveDosPath(path)) return IdOf(*resolved);
  return std::nullopt;
}

/// The folder as this machine names it: a backslash separates folders.
std::string HostPath(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

/// The output's name as the user wrote the folder, for messages.
std::string Shown(const std::string& dir, const std::string& name) {
  char last = dir.back();
  return dir + (last == '/' || last == '\\' ? "" : "/") + name;
}

class Batch {
 public:
  Batch(const std::vector<std::string>& files, const std::string& dir, std::ostream& err)
      : files_(files), dir_(dir), folder_(HostPath(dir)), err_(err) {}

  int Run() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (!fs::is_directory(folder_, ec)) Fatal("Can't make the folder " + dir_ + "\n");
    for (const std::string& file : files_)
      if (auto path = ResolveDosPath(file))
        if (auto id = IdOf(*path)) sources_.emplace(*id, file);
    // Temporaries of a run that was killed before it could remove them go
    // before this run writes the same names.
    for (const std::string& file : files_)
      if (!OutputName(file).empty()) RemoveStaleTempFiles(Path(file));
    for (const std::string& file : files_) One(file);
    err_ << translated_ << " of " << files_.size() << " files translated, " << marked_
         << " marked lines.\n";
    return translated_ == files_.size() ? 0 : 1;
  }

 private:
  /// Translates one file and reports what became of it.
  void One(const std::string& file) {
    std::string name = OutputName(file);
    std::string path = Path(file);
    std::string shown = Shown(dir_, name);
    std::optional<long> marked;
    if (name.empty()) {
      // A name that ends in a folder separator names no file: its run gives
      // the message a single run would give, and there is nothing to write.
      std::ostream discarded(nullptr);
      TranslateOne(file, discarded, err_);
    } else if (std::optional<std::string> refusal = Refusal(path, shown)) {
      err_ << *refusal;
    } else {
      taken_.emplace(path, file);
      marked = Write(file, path, shown);
    }
    if (!marked) {
      err_ << file << ": not translated\n";
      return;
    }
    ++translated_;
    marked_ += *marked;
    err_ << file << " -> " << shown << " (" << *marked
         << (*marked == 1 ? " marked line)\n" : " marked lines)\n");
  }

  /// Where the file's translation goes.
  std::string Path(const std::string& file) const {
    return (fs::path(folder_) / OutputName(file)).lexically_normal().string();
  }

  /// Why the output may not be written, or nothing when it may.
  std::optional<std::string> Refusal(const std::string& path, const std::string& shown) const {
    if (auto id = OutputId(path)) {
      auto source = sources_.find(*id);
      if (source != sources_.end())
        return "Can't write " + shown + ": it is the source file " + source->second + "\n";
    }
    auto earlier = taken_.find(path);
    if (earlier != taken_.end())
      return "Can't write " + shown + ": it is also the output of " + earlier->second + "\n";
    return std::nullopt;
  }

  /// Translates the file into the output; the number of marked lines when the
  /// translation is in place, nothing when it failed.
  std::optional<long> Write(const std::string& file, const std::string& path,
                            const std::string& shown) {
    AtomicFile output(path);
    if (!output.isOpen()) {
      err_ << "Can't write the translation to " << shown << "\n";
      return std::nullopt;
    }
    MarkedLineCounter counter(output.stream().rdbuf());
    std::ostream stream(&counter);
    if (TranslateOne(file, stream, err_) != 0) return std::nullopt;
    stream.flush();
    if (!stream || !output.commit()) {
      err_ << "Can't write the translation to " << shown << "\n";
      return std::nullopt;
    }
    return counter.count();
  }

  const std::vector<std::string>& files_;
  std::string dir_;
  std::string folder_;
  std::ostream& err_;
  std::map<FileId, std::string> sources_;     ///< every source of the run, first name kept
  std::map<std::string, std::string> taken_;  ///< outputs already taken, by path
  size_t translated_ = 0;
  long marked_ = 0;
};

}  // namespace

std::string OutputName(const std::string& source) {
  std::string file = source.substr(static_cast<size_t>(_NamePtr(source.c_str()) - source.c_str()));
  if (GetExt(source) == ".cg") return GetName(source) + ".vyr";
  return file;
}

int TranslateAll(const std::vector<std::string>& files, const std::string& dir, std::ostream& err) {
  return Batch(files, dir, err).Run();
}
