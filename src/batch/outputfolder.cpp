/*
 * Turns the files named into output names, and checks and opens the output folder, ending the run
 * with a message on failure. OpenFolderToRead calls RequireFolder first because openFolder may
 * create a missing folder.
 */
#include "batch/outputfolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <set>

#include "batch/batch.h"
#include "batch/tempfiles.h"
#include "support/fatal.h"

std::vector<std::string> OutputsOf(const std::vector<std::string>& files) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const std::string& file : files) {
    std::string name = OutputName(file);
    // Files without an output name are skipped; outputs x, y, x give x, y.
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

void OpenFolderToRead(Disk& disk, const std::string& folder, const std::string& shown) {
  RequireFolder(folder, shown);
  std::string error = disk.openFolder(folder);
  if (!error.empty()) Fatal("Can't read the folder " + shown + ": " + error + "\n");
}
