// Every operation the batch makes on the disk, behind one interface: the
// output folder and its record folder, each reached by name within the
// folder, never by a path that leaves it. The program uses the system's
// (posixdisk.h); a test puts another in its place that fails any one
// operation, to show that a run failing at any step loses nothing.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What became of reading a file whole.
struct FileText {
  bool exists = false;  ///< false when there is no file of that name
  std::string text;     ///< the file's bytes
  mode_t mode = 0;      ///< the file's permission bits
  std::string error;    ///< why it could not be read, as the system says it; empty when it was
  /// The system's error number when the system failed to read it (EACCES,
  /// EMFILE, EIO...); 0 when it was read, or when it is no file to read (a
  /// folder, a link where none may be): only the latter says what the file is.
  int errnum = 0;
  uid_t owner = static_cast<uid_t>(-1);  ///< the file's owner
  gid_t group = static_cast<gid_t>(-1);  ///< ... and group
};

/// The permission bits, owner and group a file is written with.
struct Permissions {
  mode_t mode = 0;
  uid_t owner = static_cast<uid_t>(-1);  ///< -1: the writer's own
  gid_t group = static_cast<gid_t>(-1);
};

/// The permissions of a file rewritten in place of the one read: its own.
inline Permissions SamePermissions(const FileText& file) {
  return {file.mode, file.owner, file.group};
}

/// What tells a file's content from a later one without reading it: a file
/// written, replaced or made since shows a different stamp.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0;  ///< nanoseconds
  long long changed = 0;   ///< nanoseconds; any write or rename changes it
  bool operator==(const FileStamp&) const = default;
};

/// The folders a batch works in: the output folder, its record folder, and
/// the folder in the record folder that keeps each merged output's earlier
/// generation (see kept.h), made when a file is first placed in it.
enum class Where { Output, Records, Kept };

/// The file at the path, read whole (no more than the largest file the
/// batch reads).
FileText ReadHostFile(const std::string& path);
/// The stamp of the file at the path; `exists` is false when there is none.
FileStamp StampHostFile(const std::string& path);

/// What the record folder is.
enum class RecordFolderKind { Missing, Folder, SymbolicLink, NotAFolder, Unreadable };

/// A file written to a temporary of the record folder, not yet in place.
using TempId = int;
/// A file held open since it was read.
using HeldId = int;

class Disk {
 public:
  virtual ~Disk() = default;

  /// Makes the output folder when missing (with the folders above it) and
  /// opens it; empty, or why not. A disk opened again first lets go of the
  /// folder it had open, and of the lock it held on it.
  virtual std::string openFolder(const std::string& folder) = 0;
  /// Takes the output folder for this run; false when another run holds it.
  virtual bool lock() = 0;
  /// Takes the output folder for reading, as several readers may at once,
  /// while no run writes into it; with `wait`, waits for such a run to end.
  /// False when it is not taken.
  virtual bool lockShared(bool) { return true; }
  /// What the record folder is; with `make`, a missing one is made first.
  /// `error` says why, when it cannot be made or read.
  virtual RecordFolderKind recordFolder(bool make, std::string& error) = 0;

  virtual FileText read(Where where, const std::string& name) = 0;
  /// Reads the file as `read` does and keeps it open (`held` is -1 when it
  /// is not held): `reread` gives what it holds later, also after another
  /// file took its name, so that a write that lands on it as it is replaced
  /// is not lost. A disk that cannot hold files holds none.
  virtual FileText readAndHold(Where where, const std::string& name, HeldId& held) {
    held = -1;
    return read(where, name);
  }
  /// What the held file holds now.
  virtual FileText reread(HeldId) { return {}; }
  /// Closes the held file (-1: none).
  virtual void release(HeldId) {}
  virtual FileStamp stamp(Where where, const std::string& name) = 0;
  /// A file a translation reads, anywhere (a source, a file it includes),
  /// by its path as this machine names it, relative to the current folder.
  virtual FileText readSource(const std::string& path) { return ReadHostFile(path); }
  /// The stamp of such a file (its device and inode tell one file named two
  /// ways; its size, a file past the cap).
  virtual FileStamp stampSource(const std::string& path) { return StampHostFile(path); }
  /// The names in the folder: none when it does not exist; `error` says why
  /// it could not be listed, when it could not.
  virtual std::vector<std::string> list(Where where, std::string& error) = 0;

  /// Writes the text to a new temporary in the record folder with the
  /// permissions given or a new file's; `error` says why not, and the id is
  /// then -1. A file given permissions is never readable by more than they
  /// allow while it is written.
  virtual TempId writeTemp(std::string_view text, std::optional<Permissions> permissions,
                           std::string& error) = 0;
  /// Syncs the temporary to the disk; empty, or why not.
  virtual std::string sync(TempId temp) = 0;
  /// Gives the temporary its name in the folder. Without `replace` a file of
  /// that name is never replaced: the placing fails with "File exists".
  /// Empty, or why not; the temporary is gone either way.
  virtual std::string place(TempId temp, Where where, const std::string& name, bool replace) = 0;
  /// Gives a file of the record folder a name in the folder `to` (made when
  /// missing), replacing a file of that name. Empty, or why not.
  virtual std::string move(const std::string& name, Where to, const std::string& newName) = 0;
  /// Gives a file of the folder another name in the same folder, never
  /// replacing a file of that name: the renaming then fails with "File
  /// exists", and with "No such file or directory" when there is no file to
  /// rename (nor a folder for it). Empty, or why not.
  virtual std::string rename(Where where, const std::string& name, const std::string& newName) = 0;
  /// Removes a temporary that is not to be placed.
  virtual void drop(TempId temp) = 0;
  /// Removes the file, or an empty folder in its place; empty (also when
  /// there was none), or why not.
  virtual std::string remove(Where where, const std::string& name) = 0;
  /// Clears the name for a file of ZANTO's own: removes what stands there,
  /// and moves a folder that is not empty aside under .zanto-damaged-XXXXXX,
  /// so that it never stands in the file's way. Empty, or why not.
  virtual std::string clear(Where where, const std::string& name) { return remove(where, name); }
  /// Makes the folder when it is missing; empty when it is there to write
  /// in, or why not.
  virtual std::string makeFolder(Where) { return ""; }
  /// Removes the temporaries a killed run left in the record folder.
  virtual void removeStaleTemps() = 0;
};
