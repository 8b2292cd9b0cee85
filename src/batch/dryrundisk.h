// A disk on which nothing changes: it reads through the system's disk, and
// every write succeeds without reaching it, held in memory so that what the
// run reads later is what it would have written. A run on it does all that
// the run would do, and then tells which outputs the run would change. It
// makes no folder, takes a lock only on a folder that exists (a lock writes
// nothing) and leaves every file and its times as they were.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/disk.h"
#include "batch/posixdisk.h"

class DryRunDisk : public Disk {
 public:
  std::string openFolder(const std::string& folder) override;
  bool lock() override;
  bool lockShared(bool wait) override;
  RecordFolderKind recordFolder(bool make, std::string& error) override;
  FileText read(Where where, const std::string& name) override;
  FileStamp stamp(Where where, const std::string& name) override;
  std::vector<std::string> list(Where where, std::string& error) override;
  TempId writeTemp(std::string_view text, std::optional<Permissions> permissions,
                   std::string& error) override;
  std::string sync(TempId temp) override;
  std::string place(TempId temp, Where where, const std::string& name, bool replace) override;
  std::string move(const std::string& name, Where to, const std::string& newName) override;
  std::string rename(Where where, const std::string& name, const std::string& newName) override;
  void drop(TempId temp) override;
  std::string remove(Where where, const std::string& name) override;
  void removeStaleTemps() override {}

  /// An output the run would change or make.
  struct Change {
    std::string name;                   ///< its name in the output folder
    std::optional<std::string> before;  ///< its text now; nothing when there is no such file
    std::string after;                  ///< its text after the run
  };
  /// The outputs the run would change or make, in the order it wrote them.
  std::vector<Change> changes();

 private:
  /// A file as the run would leave it.
  struct Written {
    bool exists = false;
    std::string text;
    mode_t mode = 0;
    long long serial = 0;  ///< which write made it, for its stamp
  };
  using Key = std::pair<Where, std::string>;

  PosixDisk real_;
  bool folderMissing_ = false;  ///< the output folder does not exist: the run would make it
  bool recordsMade_ = false;    ///< the record folder the run would make
  std::map<Key, Written> written_;
  std::vector<std::string> outputs_;  ///< the outputs written, in order, each once
  std::map<TempId, Written> temps_;
  TempId nextTemp_ = 0;
  long long serial_ = 0;
};
