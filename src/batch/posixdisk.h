// The batch's disk operations as the system makes them. The output folder is
// opened once and every file in it is reached through that descriptor; the
// record folder is opened from it without following a symbolic link, and so
// is every file in it, so that nothing is ever written or removed outside the
// two folders.
#pragma once

#include <map>
#include <string>

#include "batch/disk.h"

class PosixDisk : public Disk {
 public:
  PosixDisk() = default;
  ~PosixDisk() override;
  PosixDisk(const PosixDisk&) = delete;
  PosixDisk& operator=(const PosixDisk&) = delete;

  std::string openFolder(const std::string& folder) override;
  bool lock() override;
  bool lockShared(bool wait) override;
  RecordFolderKind recordFolder(bool make, std::string& error) override;
  FileText read(Where where, const std::string& name) override;
  FileText readAndHold(Where where, const std::string& name, HeldId& held) override;
  FileText reread(HeldId held) override;
  void release(HeldId held) override;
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
  std::string clear(Where where, const std::string& name) override;
  std::string makeFolder(Where where) override;
  void removeStaleTemps() override;

 private:
  /// A temporary being written in the record folder.
  struct Temp {
    std::string name;
    int fd = -1;
    int slot = -1;  ///< its slot for the signal handler
  };
  /// The folder's descriptor, -1 when it is not open (a kept folder that is
  /// missing is made first when `make` says so).
  int FolderFd(Where where, bool make = false);
  int OpenKeptFolder(bool make);
  /// Opens the file for reading; -1 with `file` telling why when it cannot.
  int OpenToRead(Where where, const std::string& name, FileText& file);
  void Close(Temp& temp);
  /// Lets go of every file and folder held open, and so of the lock.
  void CloseAll();

  std::string path_;  ///< the output folder's path, for the signal handler
  int folder_ = -1;   ///< the output folder
  int records_ = -1;  ///< its record folder, once open
  int kept_ = -1;     ///< the folder of kept generations in it, once open
  std::map<TempId, Temp> temps_;
  TempId nextTemp_ = 0;
  std::map<HeldId, int> held_;  ///< the files held open, by id
  HeldId nextHeld_ = 0;
};
