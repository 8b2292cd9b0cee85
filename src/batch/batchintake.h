// Taking a batch's files in: each file named once, however it is spelled,
// and the outputs it may not write, refused before it is translated (one of
// ZANTO's own names, a source file of the run, an output an earlier file of
// the run took).
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/disk.h"

class BatchIntake {
 public:
  /// Takes the files named in order, each once: two spellings of one file
  /// (./rm1.cg and rm1.cg, or two links to it) are one file.
  BatchIntake(const std::vector<std::string>& named, Disk& disk);

  /// The files named, each once, in the order named.
  const std::vector<std::string>& files() const { return files_; }

  /// Notes the names in the output folder, open on the disk, by their
  /// lower-cased spelling, so that an output name can be matched as DOS
  /// matches it without listing the folder again for each file. The run
  /// ends when it cannot be listed; `shown` is the folder as the user wrote it.
  void listFolder(const std::string& shown);

  /// Why the file's output `name` (`shown` in messages) may not be written,
  /// or nothing when it may, and then the output is the file's: no later
  /// file of the run may write it.
  std::optional<std::string> take(const std::string& file, const std::string& name,
                                  const std::string& shown);

 private:
  /// Where a file lives: its device and inode, so that two spellings of one
  /// file compare equal.
  using FileId = std::pair<dev_t, ino_t>;

  std::optional<FileId> OutputId(const std::string& name);

  Disk& disk_;
  std::vector<std::string> files_;               ///< the files named, each once
  std::map<FileId, std::string> sources_;        ///< every source of the run, first name kept
  std::map<std::string, std::string> taken_;     ///< outputs already taken, by name
  std::map<std::string, std::string> existing_;  ///< the output folder's names, by lower case
};
