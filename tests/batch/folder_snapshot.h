// What the batch tests that must show a mode changed nothing share: a
// snapshot of a folder, and whether `patch` is there to apply a diff.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "../support/test_util.h"

/// Whether the machine has `patch`, which tests of diffs apply them with.
inline bool HavePatch() {
  return std::system("patch --version >/dev/null 2>&1") == 0;
}

/// Every entry below the folder with its bytes (folders: a mark), mode and
/// modification time.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat st;
    lstat(entry.path().c_str(), &st);
    std::string bytes = entry.is_regular_file() ? ScratchDir::Read(entry.path()) : "<folder>";
    entries[std::filesystem::relative(entry.path(), folder).string()] =
        bytes + "|" + std::to_string(st.st_mode) + "|" + std::to_string(st.st_mtim.tv_sec) + "." +
        std::to_string(st.st_mtim.tv_nsec);
  }
  return entries;
}
