// The disk of the failure-point tests: it forwards every operation to
// another disk (the system's, a dry run's), and fails the ones a test picks:
// a read fails as the system fails one (an I/O error), a write, a move or a
// removal says why it failed. Each operation it is asked for is noted, so
// that a test can fail the first, the second, ... of them in turn, or stop
// the run there as a kill would (the hook throws).
#pragma once

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/disk.h"
#include "batch/dryrundisk.h"
#include "batch/posixdisk.h"

class ForwardingDisk : public Disk {
 public:
  explicit ForwardingDisk(Disk& inner) : inner_(inner) {}

  /// Asked with each operation's name ("read", "readSource", "list", ...;
  /// placing a file is "place" in the output folder, "place-in-records"
  /// elsewhere) and the name of the file it is about ("" for none), in turn;
  /// the operation fails when it says so.
  using Hook = std::function<bool(std::string_view op, const std::string& name)>;
  Hook fails = [](std::string_view, const std::string&) { return false; };
  /// The operations asked for so far, in order.
  std::vector<std::string> asked;

  std::string openFolder(const std::string& folder) override {
    return Fails("openFolder", folder) ? Reason() : inner_.openFolder(folder);
  }
  bool lock() override { return !Fails("lock") && inner_.lock(); }
  bool lockShared(bool wait) override { return !Fails("lockShared") && inner_.lockShared(wait); }
  RecordFolderKind recordFolder(bool make, std::string& error) override {
    if (!Fails("recordFolder")) return inner_.recordFolder(make, error);
    error = Reason();
    return RecordFolderKind::Unreadable;
  }
  FileText read(Where where, const std::string& name) override {
    return Fails("read", name) ? Failed() : inner_.read(where, name);
  }
  FileText readAndHold(Where where, const std::string& name, HeldId& held) override {
    held = -1;
    return Fails("readAndHold", name) ? Failed() : inner_.readAndHold(where, name, held);
  }
  FileText reread(HeldId held) override { return Fails("reread") ? Failed() : inner_.reread(held); }
  void release(HeldId held) override { inner_.release(held); }
  FileStamp stamp(Where where, const std::string& name) override {
    return Fails("stamp", name) ? FileStamp() : inner_.stamp(where, name);
  }
  FileText readSource(const std::string& path) override {
    return Fails("readSource", path) ? Failed() : inner_.readSource(path);
  }
  FileStamp stampSource(const std::string& path) override {
    return Fails("stampSource", path) ? FileStamp() : inner_.stampSource(path);
  }
  std::vector<std::string> list(Where where, std::string& error) override {
    if (!Fails("list")) return inner_.list(where, error);
    error = Reason();
    return {};
  }
  TempId writeTemp(std::string_view text, std::optional<Permissions> permissions,
                   std::string& error) override {
    if (!Fails("writeTemp")) return inner_.writeTemp(text, permissions, error);
    error = Reason();
    return -1;
  }
  std::string sync(TempId temp) override { return Fails("sync") ? Reason() : inner_.sync(temp); }
  std::string place(TempId temp, Where where, const std::string& name, bool replace) override {
    if (!Fails(where == Where::Output ? "place" : "place-in-records", name))
      return inner_.place(temp, where, name, replace);
    inner_.drop(temp);
    return Reason();
  }
  std::string move(const std::string& name, Where to, const std::string& newName) override {
    return Fails("move", name) ? Reason() : inner_.move(name, to, newName);
  }
  std::string rename(Where where, const std::string& name, const std::string& newName) override {
    return Fails("rename", name) ? Reason() : inner_.rename(where, name, newName);
  }
  void drop(TempId temp) override { inner_.drop(temp); }
  std::string remove(Where where, const std::string& name) override {
    return Fails("remove", name) ? Reason() : inner_.remove(where, name);
  }
  std::string clear(Where where, const std::string& name) override {
    return Fails("clear", name) ? Reason() : inner_.clear(where, name);
  }
  std::string makeFolder(Where where) override {
    return Fails("makeFolder") ? Reason() : inner_.makeFolder(where);
  }
  void removeStaleTemps() override {
    if (!Fails("removeStaleTemps")) inner_.removeStaleTemps();
  }

 private:
  bool Fails(std::string_view op, const std::string& name = "") {
    asked.emplace_back(op);
    return fails(op, name);
  }

 public:
  static std::string Reason() { return std::strerror(EIO); }
  /// A read that fails as the system's does.
  static FileText Failed() {
    FileText file;
    file.exists = true;
    file.error = Reason();
    file.errnum = EIO;
    return file;
  }

 private:
  Disk& inner_;
};

/// The system's disk behind a forwarding one.
struct SystemDiskHolder {
  PosixDisk system;
};
class FaultySystemDisk : private SystemDiskHolder, public ForwardingDisk {
 public:
  FaultySystemDisk() : ForwardingDisk(system) {}
  explicit FaultySystemDisk(Hook hook) : ForwardingDisk(system) { fails = std::move(hook); }
};

/// Runs `run(disk, out, err)` once for each of the steps a whole run asked
/// of its disk (`steps`), on a dry-run disk whose step of that number fails,
/// and hands `check(step, status, out, err)` what each run gave; `step`
/// names the failing step for messages: "failing step N, OP".
template <typename Run, typename Check>
void FailEachStep(const std::vector<std::string>& steps, Run run, Check check) {
  for (size_t n = 0; n < steps.size(); ++n) {
    DryRunDisk inner;
    ForwardingDisk disk(inner);
    size_t at = 0;
    disk.fails = [&](std::string_view, const std::string&) { return at++ == n; };
    std::string out, err;
    int status = run(disk, out, err);
    check("failing step " + std::to_string(n) + ", " + steps[n], steps[n], status, out, err);
  }
}
