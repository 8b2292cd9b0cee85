// The three-way merge of texts, line by line: the changes that two versions
// each made to a common base go into one text, and where both changed the same
// lines differently the text holds both versions between conflict markers.
#pragma once

#include <string>

/// The result of merging two changed versions of one text.
struct MergeResult {
  std::string text;   ///< the merged text, conflict hunks included
  int conflicts = 0;  ///< how many conflict hunks it holds
};

/// Merges, line by line, the changes that `ours` and `theirs` each made to
/// `base`. Where both changed the same lines differently, the hunk holds both
/// versions between markers: "<<<<<<< " + oursLabel, ours' lines, "=======",
/// theirs' lines, ">>>>>>> " + theirsLabel, each marker on a line of its own.
///
/// Lines keep their line feeds, and a last line without one differs from the
/// same line with one. Changes of the two sides that overlap or border each
/// other, with no base line that both sides keep between them, are one hunk:
/// they merge cleanly only when one side left that hunk as in the base or both
/// made the same change, else the hunk is a conflict. Outside conflict hunks
/// the text is the sides' lines byte for byte; inside one, a side's last line
/// that lacks a line feed gets one, so that each marker starts a line.
MergeResult Merge3(const std::string& base, const std::string& ours, const std::string& theirs,
                   const std::string& oursLabel, const std::string& theirsLabel);
