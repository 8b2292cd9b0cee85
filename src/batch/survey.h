// Where each output of a batch's folder stands: what the status lists and
// the report shows, gathered once for both. For each output, in the order of
// its name: its state and notes, its counts, its text, which of its lines are
// still as translated and where each of those came from, and the lines left
// for a person (marked lines, conflict markers, lines of unknown words); then
// the sums over the folder. The folder is only read, under a shared lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "batch/disk.h"
#include "batch/recordbody.h"
#include "batch/records.h"

class RecordsAsFound;

/// A line of an output that is left for a person: one that holds a marker
/// or is a conflict marker, or one still as translated that holds words
/// copied untranslated.
struct ListedLine {
  size_t index = 0;                ///< the line, counted from 0
  size_t begin = 0, length = 0;    ///< where it stands in the text, without its line end
  bool unknown = false;            ///< words copied untranslated (else marked or a conflict marker)
  std::optional<LinePlace> place;  ///< the source line it came from, when known
};

/// What the status and the report know of one output.
struct OutputStanding {
  std::string name;   ///< the output's name in the folder
  std::string shown;  ///< the output as messages show it
  /// Why the output could not be read; empty when it was. An output that
  /// could not be read has nothing else to show.
  std::string unreadable;
  std::string state;               ///< "as translated", "changed by hand", ...
  std::vector<std::string> notes;  ///< its source gone, out of date, the last run failed
  long marked = 0;                 ///< the markers of work left, as a run counts them
  long unknown = 0;                ///< the lines of unknown words still to check
  long conflicts = 0;              ///< the conflicts left (at least 1 when a marker line is left)
  bool finished = false;
  bool exists = false;  ///< whether the output exists
  std::string text;     ///< the output's text
  /// Whether its text was compared with its record's: only then does
  /// `recordLine` say which lines are changed by hand.
  bool traced = false;
  /// For each line of the text, the line of the record's text it still is;
  /// -1 for a line changed or added by hand.
  std::vector<long> recordLine;
  /// The record's places, and each of their files as seen from here; empty
  /// when the record keeps none.
  Places places;
  std::vector<std::string> placeFiles;
  /// The files its last translation read that have changed since, as seen
  /// from here; its source, as seen from here, when it is gone.
  std::vector<std::string> changed;
  std::optional<std::string> goneSource;
  std::vector<ListedLine> listed;  ///< the lines left for a person, in order

  std::string_view lineText(const ListedLine& line) const {
    return std::string_view(text).substr(line.begin, line.length);
  }
  /// The path of the file a place names, as seen from here.
  const std::string& fileOf(const LinePlace& place) const { return placeFiles[place.file - 1]; }
};

/// The sums over the outputs surveyed.
struct PortTotals {
  size_t outputs = 0;   ///< every output looked at, those that could not be read included
  size_t finished = 0;  ///< outputs that exist, with no work left and no note
  long marked = 0, unknown = 0, conflicts = 0, outOfDate = 0;
  bool failed = false;         ///< an output could not be read or has a damaged record
  bool lastRunFailed = false;  ///< the last run of a source failed
};

/// "P of N outputs finished (K marked lines left, U unknown words to check,
/// C conflicts, S out of date)."
std::string SummaryLine(const PortTotals& totals);
/// 1 when a conflict is left, a record is damaged, an output cannot be read
/// or the last run of a source failed; 0 otherwise.
int SurveyStatus(const PortTotals& totals);

/// A file a translation read, as it is now.
struct SourceNow {
  uint64_t size = 0, hash = 0;
  std::string text;  ///< its bytes, when the survey keeps them
};

class PortSurvey {
 public:
  /// With `keepTexts`, the sources read stay in memory for `source`.
  PortSurvey(const BatchOptions& options, Disk& disk, std::ostream& err, bool keepTexts = false);

  /// Opens the folder for reading (waiting, with a word on `err`, for a run
  /// that writes into it), then hands each output's standing to `each`, in
  /// the order of their names (with files named: in the order named). An
  /// output that cannot be read is named on `err`, and handed on with its
  /// reason; a file named whose output would take a name of ZANTO's own is
  /// named on `err` and not handed on. A file the system fails to read ends
  /// the run.
  void run(const std::function<void(OutputStanding&)>& each);
  const PortTotals& totals() const { return totals_; }
  /// The file at the path as seen from here, as it is now, read once a run:
  /// none when it does not exist or is no file to read.
  const std::optional<SourceNow>& source(const std::string& path);

 private:
  /// A path the records keep, relative to the output folder, as seen from here.
  std::string fromHere(const std::string& path) const;
  void openFolder();
  std::vector<std::string> allOutputs();
  std::vector<std::string> namedOutputs();
  bool unchanged(const SourceInput& input);
  void notesOf(OutputStanding& standing, const RecordRead& record);
  void fail(OutputStanding& standing, const std::string& reason);
  void gather(OutputStanding& standing);

  const BatchOptions& options_;
  std::string folder_;
  std::ostream& err_;
  Disk& disk_;
  bool keepTexts_;
  RecordsAsFound* records_ = nullptr;
  std::map<std::string, FailedRun> failedRuns_;  ///< the sources whose last run failed, by output
  /// The files translations read, as they are now, by path.
  std::map<std::string, std::optional<SourceNow>> read_;
  PortTotals totals_;
};
