// One file of a batch between its translation and its output's update: the
// output's name, its translation, the output and record as the plan read
// them, the plan, and the record the update is to write.
#pragma once

#include <list>
#include <optional>
#include <string>

#include "batch/disk.h"
#include "batch/records.h"
#include "batch/rerun.h"
#include "statements/translate.h"

/// A file of the batch translated and waiting for its output to be written.
struct FilePlan {
  std::string file, name, shown;
  std::string shownFile;    ///< the file's name as messages show it
  std::string messages;     ///< what its run said on the error stream, not yet shown
  bool translated = false;  ///< false: its output is not written (its messages say why)
  std::string next;         ///< its translation
  FileRun run;
  FileText current;   ///< its output as it stood
  FileStamp stamp;    ///< ... and its stamp
  HeldId held = -1;   ///< ... held open until it is replaced
  FileText replaced;  ///< a new text that writes landing late make the run replace
  RecordRead record;
  Rerun plan;             ///< what becomes of the output
  TempId out = -1;        ///< the output's new text, written but not yet placed
  std::string source;     ///< the source's path relative to the output folder, as recorded
  std::string places;     ///< the places of its translation's lines, as recorded
  std::string inputs;     ///< the files its translation read, as recorded
  std::string lastShown;  ///< the last line its messages showed when it was translated
  /// The texts of merges of writes that landed late, kept for the updates
  /// that refer to them.
  std::list<std::string> lateTexts;
};

/// The permissions an output's new text and the copies of it get: the
/// output's own, or a new file's for a new output.
std::optional<Permissions> OutputPermissions(const FileText& current);

/// The record a run that leaves the output in place still brings up to
/// date, or nothing when it is up to date: the source's path (p.source),
/// and, when it records this very translation, the places of its lines and
/// the files it read. A record of an earlier translation (the output kept
/// with conflicts, or read-only) keeps what it says of that translation.
std::optional<RecordText> RefreshedRecord(const FilePlan& p);

/// The update that puts the plan in place, the source's path being
/// p.source; a merge keeps the output's text and record before it, for
/// --undo to put back.
OutputUpdate UpdateOf(const FilePlan& p);
