/*
 * Turns the records of an output folder into the list of source files to translate again.
 * RecordedSources opens the folder through a dry-run disk, RecordedPaths maps outputs to their
 * sources, and the order of that map becomes the order of the list. A folder whose records name no
 * source ends the run.
 */
#include "batch/rerunall.h"

#include <filesystem>
#include <map>
#include <set>

#include "batch/dryrundisk.h"
#include "batch/outputfolder.h"
#include "batch/recordsfound.h"
#include "batch/shownnames.h"
#include "support/fatal.h"
#include "support/hostnames.h"
#include "support/shownname.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void NothingToTranslate(const std::string& dir) {
  Fatal("Nothing to translate: " + dir + " has no records; name the source files\n");
}

/// The source each output's record names, relative to the output folder, by
/// output name; the sources of failed runs too.
std::map<std::string, std::string> RecordedPaths(Disk& disk, const std::string& dir,
                                                 std::ostream& err) {
  RecordsAsFound records(disk, dir);
  std::map<std::string, std::string> sources;
  for (const std::string& name : records.outputs()) {
    // The output's text goes along because a journal's record counts only while the output holds
    // the journal's text.
    RecordRead record = records.of(name, disk.read(Where::Output, name));
    if (record.kind == RecordRead::Good && !record.record.source.empty())
      sources[name] = record.record.source;
    else if (record.kind != RecordRead::Good)
      err << "Can't translate " << ShownOutput(dir, name) << " again: its record "
          << records.shown(name) << " is damaged\n";
  }
  // emplace keeps an entry already there, so a good record's source wins over a failed run's for
  // the same output.
  for (const FailedRun& run : records.failedRuns())
    if (!run.source.empty()) sources.emplace(run.output, run.source);
  return sources;
}

}  // namespace

std::vector<std::string> RecordedSources(const BatchOptions& options, std::ostream& err) {
  std::string folder = HostPath(options.dir);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) NothingToTranslate(options.dir);
  DryRunDisk disk;
  OpenFolderToRead(disk, folder, options.dir);
  std::map<std::string, std::string> recorded = RecordedPaths(disk, options.dir, err);
  if (recorded.empty()) NothingToTranslate(options.dir);
  std::vector<std::string> sources;
  std::set<std::string> taken;
  for (const auto& [name, source] : recorded) {
    // Normalized so that different spellings meet in the set: with the folder out, ../src/a and
    // ../src/./a both become src/a.
    std::string path = (fs::path(folder) / source).lexically_normal().generic_string();
    if (!disk.readSource(path).exists)
      err << ShownOutput(options.dir, name) << ": its source " << ShownName(path) << " is gone\n";
    else if (taken.insert(path).second)
      sources.push_back(path);
  }
  return sources;
}
