// A disk for tests that forwards every operation to another disk, and fails
// the ones a test picks: a read fails as the system fails one (an I/O
// error), a write or a move says why it failed. Each operation it is asked
// for is counted, so that a test can fail the first, the second, ... of them
// in turn.
#pragma once

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/disk.h"

class ForwardingDisk : public Disk {
 public:
  explicit ForwardingDisk(Disk& inner) : inner_(inner) {}

  /// Asked with each operation's name ("read", "readSource", "list", ...) in
  /// turn; the operation fails when it says so.
  std::function<bool(std::string_view op)> fails = [](std::string_view) { return false; };
  /// The operations asked for so far, in order.
  std::vector<std::string> asked;

  std::string openFolder(const std::string& folder) override {
    return Fails("openFolder") ? Reason() : inner_.openFolder(folder);
  }
  bool lock() override { return !Fails("lock") && inner_.lock(); }
  bool lockShared(bool wait) override { return !Fails("lockShared") && inner_.lockShared(wait); }
  RecordFolderKind recordFolder(bool make, std::string& error) override {
    if (!Fails("recordFolder")) return inner_.recordFolder(make, error);
    error = Reason();
    return RecordFolderKind::Unreadable;
  }
  FileText read(Where where, const std::string& name) override {
    return Fails("read") ? Failed() : inner_.read(where, name);
  }
  FileText readAndHold(Where where, const std::string& name, HeldId& held) override {
    held = -1;
    return Fails("readAndHold") ? Failed() : inner_.readAndHold(where, name, held);
  }
  FileText reread(HeldId held) override { return Fails("reread") ? Failed() : inner_.reread(held); }
  void release(HeldId held) override { inner_.release(held); }
  FileStamp stamp(Where where, const std::string& name) override {
    return Fails("stamp") ? FileStamp() : inner_.stamp(where, name);
  }
  FileText readSource(const std::string& path) override {
    return Fails("readSource") ? Failed() : inner_.readSource(path);
  }
  FileStamp stampSource(const std::string& path) override {
    return Fails("stampSource") ? FileStamp() : inner_.stampSource(path);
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
    if (!Fails("place")) return inner_.place(temp, where, name, replace);
    inner_.drop(temp);
    return Reason();
  }
  std::string move(const std::string& name, Where to, const std::string& newName) override {
    return Fails("move") ? Reason() : inner_.move(name, to, newName);
  }
  std::string rename(Where where, const std::string& name, const std::string& newName) override {
    return Fails("rename") ? Reason() : inner_.rename(where, name, newName);
  }
  void drop(TempId temp) override { inner_.drop(temp); }
  std::string remove(Where where, const std::string& name) override {
    return Fails("remove") ? Reason() : inner_.remove(where, name);
  }
  std::string clear(Where where, const std::string& name) override {
    return Fails("clear") ? Reason() : inner_.clear(where, name);
  }
  std::string makeFolder(Where where) override {
    return Fails("makeFolder") ? Reason() : inner_.makeFolder(where);
  }
  void removeStaleTemps() override { inner_.removeStaleTemps(); }

 private:
  bool Fails(std::string_view op) {
    asked.emplace_back(op);
    return fails(op);
  }
  static std::string Reason() { return std::strerror(EIO); }
  static FileText Failed() {
    FileText file;
    file.exists = true;
    file.error = Reason();
    file.errnum = EIO;
    return file;
  }

  Disk& inner_;
};
