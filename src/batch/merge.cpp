// The three-way line merge. Two line diffs from the base, made with the Diff
// Template Library over the lines as numbers, tell for each base line where
// each side keeps it; the walk over them cuts the three texts into stable
// chunks, whose base lines both sides keep in place, and changed chunks
// between them, each taken from the side that changed it, taken once when both
// made the same change, or written as a conflict hunk.
#include "batch/merge.h"

#include <algorithm>
#include <cstddef>
#include <dtl/dtl.hpp>
#include <limits>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using Lines = std::vector<std::string_view>;
using LineSpan = std::span<const std::string_view>;

/// The place of a base line that a side does not keep.
constexpr std::size_t NOT_KEPT = std::numeric_limits<std::size_t>::max();

/// The text's lines, each with its line feed; a last line without one is a line too.
Lines SplitLines(std::string_view text) {
  Lines lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

/// Line numbers: equal lines of the three texts get equal numbers, so that
/// the diffs compare numbers rather than strings.
using Numbers = std::vector<std::size_t>;

/// The lines of the three texts as numbers, and how many distinct lines they hold.
struct Numbered {
  Numbers base, ours, theirs;
  std::size_t distinct = 0;
};

/// Numbers the lines of the three texts in the order they first occur.
Numbered NumberLines(const Lines& base, const Lines& ours, const Lines& theirs) {
  std::unordered_map<std::string_view, std::size_t> numbers;
  auto number = [&numbers](const Lines& lines) {
    Numbers result;
    result.reserve(lines.size());
    for (std::string_view line : lines)
      result.push_back(numbers.try_emplace(line, numbers.size()).first->second);
    return result;
  };
  Numbered numbered{number(base), number(ours), number(theirs)};
  numbered.distinct = numbers.size();
  return numbered;
}

/// The indices of the lines of `lines` that `other` holds too.
Numbers Shared(const Numbers& lines, const Numbers& other, std::size_t distinct) {
  std::vector<bool> inOther(distinct);
  for (std::size_t line : other) inOther[line] = true;
  Numbers indices;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (inOther[lines[i]]) indices.push_back(i);
  return indices;
}

/// The lines at the indices.
Numbers Pick(const Numbers& lines, const Numbers& indices) {
  Numbers picked;
  picked.reserve(indices.size());
  for (std::size_t i : indices) picked.push_back(lines[i]);
  return picked;
}

/// For each base line, the index of the side's line that keeps it unchanged
/// in a shortest line diff, or NOT_KEPT when the side deleted or changed it.
/// Lines that only one of the two texts holds are left out of the diff: they
/// can never be kept, and leaving them out keeps a text rewritten throughout
/// from costing the diff its worst case.
std::vector<std::size_t> KeptPlaces(const Numbers& base, const Numbers& side,
                                    std::size_t distinct) {
  std::vector<std::size_t> kept(base.size(), NOT_KEPT);
  const Numbers baseAt = Shared(base, side, distinct);
  const Numbers sideAt = Shared(side, base, distinct);
  if (baseAt.empty()) return kept;
  dtl::Diff<std::size_t> diff(Pick(base, baseAt), Pick(side, sideAt));
  diff.compose();
  std::size_t b = 0;
  std::size_t s = 0;
  for (const auto& step : diff.getSes().getSequence()) {
    if (step.second.type == dtl::SES_COMMON) kept[baseAt[b]] = sideAt[s];
    if (step.second.type != dtl::SES_ADD) ++b;
    if (step.second.type != dtl::SES_DELETE) ++s;
  }
  return kept;
}

/// Where the walk stands: the index of the next line of each text.
struct Place {
  std::size_t base = 0;
  std::size_t ours = 0;
  std::size_t theirs = 0;
  bool operator==(const Place&) const = default;
};

/// The three texts as lines, with where each side keeps each base line.
struct Sides {
  Lines base, ours, theirs;
  std::vector<std::size_t> oursKept, theirsKept;

  /// True when both sides keep the base line at `at.base` right where they stand.
  bool stable(const Place& at) const {
    return at.base < base.size() && oursKept[at.base] == at.ours &&
           theirsKept[at.base] == at.theirs;
  }
  /// The first base line at or after `at.base` that both sides keep, with
  /// where each side keeps it; the ends of the texts when there is none.
  Place nextKept(Place at) const {
    for (; at.base < base.size(); ++at.base) {
      if (oursKept[at.base] != NOT_KEPT && theirsKept[at.base] != NOT_KEPT)
        return {at.base, oursKept[at.base], theirsKept[at.base]};
    }
    return {base.size(), ours.size(), theirs.size()};
  }
};

/// Appends the lines as they are.
void AppendLines(std::string& text, LineSpan lines) {
  for (std::string_view line : lines) text += line;
}

/// Appends the lines and a line feed after the last one when it lacks one.
void AppendEndedLines(std::string& text, LineSpan lines) {
  AppendLines(text, lines);
  if (!lines.empty() && lines.back().back() != '\n') text += '\n';
}

/// Appends a changed chunk: the side that changed it, the one change both
/// sides made, or a conflict hunk holding both versions.
void AppendChanged(LineSpan base, LineSpan ours, LineSpan theirs, const std::string& oursLabel,
                   const std::string& theirsLabel, MergeResult& result) {
  if (std::ranges::equal(ours, base)) {
    AppendLines(result.text, theirs);
  } else if (std::ranges::equal(theirs, base) || std::ranges::equal(ours, theirs)) {
    AppendLines(result.text, ours);
  } else {
    result.text += "<<<<<<< " + oursLabel + "\n";
    AppendEndedLines(result.text, ours);
    result.text += "=======\n";
    AppendEndedLines(result.text, theirs);
    result.text += ">>>>>>> " + theirsLabel + "\n";
    ++result.conflicts;
  }
}

/// The lines of `lines` from index `from` up to index `to`.
LineSpan Slice(const Lines& lines, std::size_t from, std::size_t to) {
  return LineSpan(lines).subspan(from, to - from);
}

}  // namespace

MergeResult Merge3(const std::string& base, const std::string& ours, const std::string& theirs,
                   const std::string& oursLabel, const std::string& theirsLabel) {
  Sides sides{SplitLines(base), SplitLines(ours), SplitLines(theirs), {}, {}};
  const Numbered numbered = NumberLines(sides.base, sides.ours, sides.theirs);
  sides.oursKept = KeptPlaces(numbered.base, numbered.ours, numbered.distinct);
  sides.theirsKept = KeptPlaces(numbered.base, numbered.theirs, numbered.distinct);
  const Place end{sides.base.size(), sides.ours.size(), sides.theirs.size()};
  MergeResult result;
  Place at;
  while (true) {
    for (; sides.stable(at); ++at.base, ++at.ours, ++at.theirs) result.text += sides.base[at.base];
    if (at == end) break;
    // Neither stable nor at the end: the lines up to the next base line that
    // both sides keep are a changed chunk, on at least one side not empty.
    const Place next = sides.nextKept(at);
    AppendChanged(Slice(sides.base, at.base, next.base), Slice(sides.ours, at.ours, next.ours),
                  Slice(sides.theirs, at.theirs, next.theirs), oursLabel, theirsLabel, result);
    at = next;
  }
  return result;
}
