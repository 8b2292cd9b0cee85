// The status report. Each output gets one line, "OUT: STATE (K marked lines
// left, U unknown words to check)", then one "OUT:LINE: TEXT" line for each
// of its lines that holds a marker or is a conflict marker, and for each line
// still as translated that holds words copied untranslated; the last line
// sums them up. A line the output still shares with its record's text names
// the source line it came from. What it shows is the survey's (survey.h),
// written as each output is surveyed.
#include "batch/status.h"

#include "batch/shownnames.h"
#include "batch/survey.h"
#include "support/shownname.h"

namespace {

/// The output's line and the lines listed under it.
void Show(const OutputStanding& standing, std::ostream& out) {
  std::string lines = standing.shown + ": " + standing.state;
  for (const std::string& note : standing.notes) lines += "; " + note;
  lines +=
      " (" + Count(standing.marked, "marked line") + " left" +
      (standing.unknown > 0 ? ", " + Count(standing.unknown, "unknown word") + " to check" : "") +
      ")\n";
  for (const ListedLine& line : standing.listed) {
    lines += standing.shown + ":" + std::to_string(line.index + 1) + ": ";
    lines += standing.lineText(line);
    if (line.place)
      lines += (line.unknown ? " (unknown words from " : " (from ") +
               ShownName(standing.fileOf(*line.place)) + ":" + std::to_string(line.place->line) +
               ")";
    lines += "\n";
  }
  out << lines;
}

}  // namespace

int ShowStatus(const BatchOptions& options, Disk& disk, std::ostream& out, std::ostream& err) {
  PortSurvey survey(options, disk, err);
  survey.run([&out](OutputStanding& standing) {
    if (standing.unreadable.empty()) Show(standing, out);
  });
  out << SummaryLine(survey.totals()) << "\n";
  return SurveyStatus(survey.totals());
}
