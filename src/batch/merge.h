// The three-way merge of texts, line by line: the changes that two versions
// each made to a common base go into one text, and where both changed the same
// lines differently the text holds both versions and the base between
// conflict markers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The result of merging two changed versions of one text.
struct MergeResult {
  std::string text;   ///< the merged text, conflict hunks included
  int conflicts = 0;  ///< how many conflict hunks it holds
};

/// The labels of the three versions in a conflict hunk's markers.
struct Labels {
  std::string ours;    ///< after "<<<<<<< "
  std::string base;    ///< after "||||||| "
  std::string theirs;  ///< after ">>>>>>> "
};

/// Merges, line by line, the changes that `ours` and `theirs` each made to
/// `base`. Where both changed the same lines differently, the hunk holds all
/// three versions between markers, each marker on a line of its own:
/// "<<<<<<< " + labels.ours, ours' lines, "||||||| " + labels.base, the
/// base's lines, "=======", theirs' lines, ">>>>>>> " + labels.theirs.
///
/// Lines are compared without their line ends, a CR before the line feed
/// included, but a last line without a line feed differs from the same line
/// with one. Changes of the two sides that overlap or border each other, with
/// no base line that both sides keep between them, are one hunk: they merge
/// cleanly only when one side left that hunk as in the base or both made the
/// same change, else the hunk is a conflict. Where lines repeat, a diff could
/// pair them more than one way: a kept base line that a change of each side
/// could slide over, or that an equally short diff of one side could leave
/// changed while the other side changed a line next to it, is no border
/// between the two changes, so that a clean merge does not depend on how the
/// repeated lines were paired.
///
/// Line ends: when ours' first line ends with CR LF (a hand side saved with
/// CR LF ends), every line of the merge that ends with a line feed, markers
/// included, ends with CR LF. Otherwise the lines keep their own ends and the
/// markers end with a line feed; a line both sides keep is written as ours
/// has it where ours changed its line end from the base's, else as theirs
/// has it, byte for byte. Inside a conflict hunk, a side's last line that lacks a line end
/// gets one, so that each marker starts a line.
MergeResult Merge3(const std::string& base, const std::string& ours, const std::string& theirs,
                   const Labels& labels);

/// For each line of `side`, the index of the line of `base` it keeps
/// unchanged in a shortest line diff from `base` to `side` (lines compared
/// as the merge compares them), or -1 for a line the side added or changed.
std::vector<long> SharedLines(std::string_view base, std::string_view side);

/// How many lines `side` changes of `base`: over each run of lines that a
/// shortest line diff adds or deletes, the more of the two.
long LinesDiffering(std::string_view base, std::string_view side);
