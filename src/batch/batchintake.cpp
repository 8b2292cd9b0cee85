#include "batch/batchintake.h"

#include <filesystem>
#include <set>
#include <variant>

#include "batch/ownnames.h"
#include "support/dosfs.h"
#include "support/fatal.h"
#include "support/hostnames.h"
#include "support/shownname.h"

namespace fs = std::filesystem;

BatchIntake::BatchIntake(const std::vector<std::string>& named, Disk& disk) : disk_(disk) {
  // What tells one file named from another: the file it stands for, or, when
  // it stands for none, its name as a path (./rm1.cg is rm1.cg).
  using FileKey = std::variant<FileId, std::string>;
  auto keyOf = [this](const std::string& file) -> FileKey {
    if (auto path = ResolveDosPath(file))
      if (FileStamp stamp = disk_.stampSource(*path); stamp.exists)
        return FileId{stamp.device, stamp.inode};
    return fs::path(HostPath(file)).lexically_normal().string();
  };
  std::set<FileKey> seen;
  for (const std::string& file : named) {
    FileKey key = keyOf(file);
    if (!seen.insert(key).second) continue;
    files_.push_back(file);
    if (auto* id = std::get_if<FileId>(&key)) sources_.emplace(*id, file);
  }
}

void BatchIntake::listFolder(const std::string& shown) {
  std::string error;
  for (const std::string& entry : disk_.list(Where::Output, error))
    existing_.emplace(Lower(entry), entry);
  if (!error.empty()) Fatal("Can't read the folder " + shown + ": " + error + "\n");
}

std::optional<std::string> BatchIntake::take(const std::string& file, const std::string& name,
                                             const std::string& shown) {
  if (IsOwnName(name)) return "Can't write " + shown + ": " + OwnNameReason() + "\n";
  if (auto id = OutputId(name)) {
    auto source = sources_.find(*id);
    if (source != sources_.end())
      return "Can't write " + shown + ": it is the source file " + ShownName(source->second) + "\n";
  }
  auto earlier = taken_.find(name);
  if (earlier != taken_.end())
    return "Can't write " + shown + ": it is also the output of " + ShownName(earlier->second) +
           "\n";
  taken_.emplace(name, file);
  return std::nullopt;
}

/// The file that writing the output would replace: the file of that exact
/// name, or else the one a DOS name of that spelling stands for (rm2.cG is
/// rm2.cg).
std::optional<BatchIntake::FileId> BatchIntake::OutputId(const std::string& name) {
  FileStamp stamp = disk_.stamp(Where::Output, name);
  if (!stamp.exists) {
    auto entry = existing_.find(Lower(name));
    if (entry == existing_.end()) return std::nullopt;
    stamp = disk_.stamp(Where::Output, entry->second);
    if (!stamp.exists) return std::nullopt;
  }
  return FileId{stamp.device, stamp.inode};
}
