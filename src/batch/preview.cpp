/*
 * Hands the translation a dry-run disk in place of a real one, then prints the changes that disk
 * gathered.
 */
#include "batch/preview.h"

#include "batch/dryrundisk.h"
#include "batch/shownnames.h"
#include "batch/unidiff.h"

int PreviewRun(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  DryRunDisk disk;
  int status = TranslateAll(options, disk, err);
  // Status is not checked first, so a failing run still shows its gathered changes.
  for (const DryRunDisk::Change& change : disk.changes()) {
    std::string shown = ShownOutput(options.dir, change.name);
    out << UnifiedDiff(shown, shown + " (after the run)", change.before, change.after);
  }
  return status;
}
