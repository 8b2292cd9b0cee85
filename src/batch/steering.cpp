#include "batch/steering.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "batch/batch.h"
#include "batch/tempfiles.h"
#include "support/fatal.h"
#include "support/shownname.h"

std::string HostFolder(std::string dir) {
  std::replace(dir.begin(), dir.end(), '\\', '/');
  return dir;
}

std::string ShownOutput(const std::string& dir, const std::string& name) {
  char last = dir.empty() ? '/' : dir.back();
  return ShownName(dir + (last == '/' || last == '\\' ? "" : "/") + name);
}

std::vector<std::string> OutputsOf(const std::vector<std::string>& files) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const std::string& file : files) {
    std::string name = OutputName(file);
    if (!name.empty() && seen.insert(name).second) names.push_back(name);
  }
  return names;
}

void RequireFolder(const std::string& folder, const std::string& shown) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0)
    Fatal("Can't read the folder " + shown + ": " + SystemReason(errno) + "\n");
  if (!S_ISDIR(st.st_mode)) Fatal("Can't read the folder " + shown + ": it is not a folder\n");
}
