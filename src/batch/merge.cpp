// The three-way line merge. Two line diffs from the base, made with the Diff
// Template Library over the lines as numbers, tell for each base line where
// each side keeps it. Where repeated lines let a diff place a change in more
// than one spot, the change is moved as far down as it goes, or back up to
// line up with a change of the other text, so that both diffs place alike
// changes alike and a changed line shows as a change, not as an insertion and
// a deletion. The walk over the diffs cuts the three texts into stable chunks,
// whose base lines both sides keep in place, and changed chunks between them,
// each taken from the side that changed it, taken once when both made the same
// change, or written as a conflict hunk.
//
// Where lines repeat, two diffs as short as each other can pair them
// differently, and a clean merge could then quietly undo one side's change
// (a line deleted by hand next to a repeat of it that the new text changed).
// So a base line both sides keep is a border between their changes only when
// the pairing cannot move it next to them: not when a change of each side
// could slide over it, nor when one diff could as well leave it changed and
// the other side changed a line next to it. Such lines join the changed chunk
// around them, which then merges cleanly only if one side left it alone.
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

/// The text's lines, each with its line end; a last line without one is a line too.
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

/// The line without its line end: a line feed and the CR before it, if any.
std::string_view Content(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
  return line;
}

/// Line numbers: lines equal but for a CR before the line feed get equal
/// numbers, so that the diffs compare numbers rather than strings.
using Numbers = std::vector<std::size_t>;
using NumberSpan = std::span<const std::size_t>;

/// The lines of the three texts as numbers, and how many numbers there can be.
struct Numbered {
  Numbers base, ours, theirs;
  std::size_t distinct = 0;
};

/// Numbers the lines of the three texts: twice the index of the line's text
/// in the order of first occurrence, plus one when it ends with a line feed.
Numbered NumberLines(const Lines& base, const Lines& ours, const Lines& theirs) {
  std::unordered_map<std::string_view, std::size_t> texts;
  auto number = [&texts](const Lines& lines) {
    Numbers result;
    result.reserve(lines.size());
    for (std::string_view line : lines) {
      const std::size_t index = texts.try_emplace(Content(line), texts.size()).first->second;
      result.push_back(2 * index + (line.ends_with('\n') ? 1 : 0));
    }
    return result;
  };
  Numbered numbered{number(base), number(ours), number(theirs)};
  numbered.distinct = 2 * texts.size();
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

/// One text of a two-way diff: its lines, and which of them the diff marks
/// as changed (deleted from the base, or added to the side). Unchanged lines
/// of the two texts pair up in order. A changed line's run of changed
/// neighbours is a group; between two unchanged lines there is one group in
/// each text, maybe empty, and the groups of the two texts correspond.
struct Changes {
  const Numbers& lines;
  std::vector<char> marks;  ///< marks[k + 1] for line k, unchanged lines at -1 and size()

  explicit Changes(const Numbers& text) : lines(text), marks(text.size() + 2, 0) {}
  long size() const { return static_cast<long>(lines.size()); }
  bool changed(long k) const { return marks[k + 1] != 0; }
  void mark(long k, bool changed) { marks[k + 1] = changed; }
};

/// A group of changed lines: the lines from `start` up to `end`.
struct Group {
  long start = 0;
  long end = 0;
};

/// The group before the first unchanged line.
Group FirstGroup(const Changes& text) {
  Group g;
  while (text.changed(g.end)) ++g.end;
  return g;
}

/// Moves to the group after the next unchanged line; false at the end.
bool NextGroup(const Changes& text, Group& g) {
  if (g.end == text.size()) return false;
  g.start = g.end = g.end + 1;
  while (text.changed(g.end)) ++g.end;
  return true;
}

/// Moves to the group before the previous unchanged line; false at the start.
bool PreviousGroup(const Changes& text, Group& g) {
  if (g.start == 0) return false;
  g.end = g.start = g.start - 1;
  while (text.changed(g.start - 1)) --g.start;
  return true;
}

/// Shifts the group up a line when the line above it repeats its last line,
/// taking in the group above when it meets one.
bool SlideUp(Changes& text, Group& g) {
  if (g.start == 0 || text.lines[g.start - 1] != text.lines[g.end - 1]) return false;
  text.mark(--g.start, true);
  text.mark(--g.end, false);
  while (text.changed(g.start - 1)) --g.start;
  return true;
}

/// Shifts the group down a line when the line below it repeats its first
/// line, taking in the group below when it meets one.
bool SlideDown(Changes& text, Group& g) {
  if (g.end == text.size() || text.lines[g.start] != text.lines[g.end]) return false;
  text.mark(g.start++, false);
  text.mark(g.end++, true);
  while (text.changed(g.end)) ++g.end;
  return true;
}

/// Places each group of `text` as far down as repeated lines let it slide,
/// unless sliding it back up lines it up with a group of `other`, which
/// makes the two groups one change.
void Compact(Changes& text, const Changes& other) {
  Group g = FirstGroup(text);
  Group og = FirstGroup(other);
  do {
    if (g.end == g.start) continue;
    long size = 0;
    long highestEnd = 0;
    long alignedEnd = -1;
    do {  // again while sliding took in a neighbouring group
      size = g.end - g.start;
      alignedEnd = -1;
      while (SlideUp(text, g)) PreviousGroup(other, og);
      highestEnd = g.end;
      if (og.end > og.start) alignedEnd = g.end;
      while (SlideDown(text, g)) {
        NextGroup(other, og);
        if (og.end > og.start) alignedEnd = g.end;
      }
    } while (size != g.end - g.start);
    if (g.end == highestEnd || alignedEnd == -1) continue;
    while (og.end == og.start) {
      SlideUp(text, g);
      PreviousGroup(other, og);
    }
  } while (NextGroup(text, g) && NextGroup(other, og));
}

/// Calls `passed(k)` for each unchanged line k of the text that a group of
/// changed lines could slide over, the repeated lines paired the other way.
template <typename Passed>
void EachSlidOver(const Changes& text, Passed passed) {
  for (long start = 0; start < text.size(); ++start) {
    if (!text.changed(start)) continue;
    long end = start;
    while (end < text.size() && text.changed(end)) ++end;
    for (long k = 1;
         start - k >= 0 && !text.changed(start - k) && text.lines[start - k] == text.lines[end - k];
         ++k)
      passed(start - k);
    for (long k = 0; end + k < text.size() && !text.changed(end + k) &&
                     text.lines[start + k] == text.lines[end + k];
         ++k)
      passed(end + k);
    start = end;
  }
}

/// How far around a kept line PairedEitherWay looks for another pairing.
constexpr std::size_t NEAR = 6;

/// The length of a longest common subsequence of the two spans of lines.
std::size_t CommonLength(NumberSpan a, NumberSpan b) {
  std::vector<std::size_t> row(b.size() + 1), next(b.size() + 1);
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;)
      next[j] = a[i] == b[j] ? row[j + 1] + 1 : std::max(row[j], next[j + 1]);
    std::swap(row, next);
  }
  return row[0];
}

/// True when, within NEAR lines around base line b (kept at side line s),
/// the two texts have as many lines in common with b left out as with it:
/// a diff as short as this one could leave b changed.
bool PairedEitherWay(const Numbers& base, const Numbers& side, std::size_t b, std::size_t s) {
  const std::size_t from = b - std::min(b, NEAR);
  const std::size_t to = std::min(base.size(), b + NEAR + 1);
  const std::size_t sideFrom = s - std::min(s, NEAR);
  const NumberSpan near =
      NumberSpan(side).subspan(sideFrom, std::min(side.size(), s + NEAR + 1) - sideFrom);
  Numbers without(base.begin() + static_cast<long>(from), base.begin() + static_cast<long>(to));
  const std::size_t with = CommonLength(without, near);
  without.erase(without.begin() + static_cast<long>(b - from));
  return CommonLength(without, near) == with;
}

/// Marks the lines that the kept places leave changed in both texts, places
/// the changes alike in every diff, and gives the kept places after.
std::vector<std::size_t> Placed(const std::vector<std::size_t>& kept, Changes& base,
                                Changes& side) {
  for (long k = 0; k < base.size(); ++k) base.mark(k, true);
  for (long k = 0; k < side.size(); ++k) side.mark(k, true);
  for (std::size_t b = 0; b < kept.size(); ++b) {
    if (kept[b] == NOT_KEPT) continue;
    base.mark(static_cast<long>(b), false);
    side.mark(static_cast<long>(kept[b]), false);
  }
  Compact(base, side);
  Compact(side, base);
  std::vector<std::size_t> places(base.size(), NOT_KEPT);
  for (long b = 0, s = 0; b < base.size() && s < side.size();) {
    if (base.changed(b)) {
      ++b;
    } else if (side.changed(s)) {
      ++s;
    } else {
      places[b++] = s++;
    }
  }
  return places;
}

/// How one side keeps the base: for each base line, the side's line that
/// keeps it (or NOT_KEPT), whether a change of the side borders it, whether
/// a change could slide over it, and whether, short of that, an equally short
/// diff could leave it changed.
struct Kept {
  std::vector<std::size_t> places;
  std::vector<bool> bordered, slidOver, unsure;
};

/// True when base line b is kept right after the base line before it.
bool KeptInRun(const std::vector<std::size_t>& places, std::size_t b) {
  return places[b - 1] != NOT_KEPT && places[b] != NOT_KEPT && places[b - 1] + 1 == places[b];
}

/// Marks the kept lines that an equally short diff could leave changed (the
/// lines a change could slide over aside), with the lines kept in a run with
/// each near it, since another pairing moves those too.
void MarkUnsure(const Numbers& base, const Numbers& side, Kept& kept) {
  const std::size_t size = base.size();
  for (std::size_t b = 0; b < size; ++b) {
    if (kept.places[b] == NOT_KEPT || kept.slidOver[b] || kept.unsure[b] ||
        !PairedEitherWay(base, side, b, kept.places[b]))
      continue;
    std::size_t from = b;
    std::size_t to = b + 1;
    while (from > 0 && b - from < NEAR && KeptInRun(kept.places, from)) --from;
    while (to < size && to - b < NEAR && KeptInRun(kept.places, to)) ++to;
    for (std::size_t k = from; k < to; ++k) kept.unsure[k] = true;
  }
}

/// The side's diff from the base, its changes placed alike in every diff.
Kept Diff(const Numbers& base, const Numbers& side, std::size_t distinct) {
  Changes baseChanges(base);
  Changes sideChanges(side);
  const std::size_t size = base.size();
  Kept kept{Placed(KeptPlaces(base, side, distinct), baseChanges, sideChanges),
            std::vector<bool>(size), std::vector<bool>(size), std::vector<bool>(size)};
  std::vector<std::size_t> baseOf(side.size(), NOT_KEPT);
  for (std::size_t b = 0; b < size; ++b) {
    const std::size_t s = kept.places[b];
    if (s == NOT_KEPT) continue;
    baseOf[s] = b;
    const bool afterLast = b == 0 ? s == 0 : KeptInRun(kept.places, b);
    const bool beforeNext = b + 1 == size ? s + 1 == side.size() : KeptInRun(kept.places, b + 1);
    kept.bordered[b] = !afterLast || !beforeNext;
  }
  EachSlidOver(baseChanges, [&](long b) { kept.slidOver[b] = true; });
  EachSlidOver(sideChanges, [&](long s) { kept.slidOver[baseOf[s]] = true; });
  MarkUnsure(base, side, kept);
  return kept;
}

/// Where the walk stands: the index of the next line of each text.
struct Place {
  std::size_t base = 0;
  std::size_t ours = 0;
  std::size_t theirs = 0;
  bool operator==(const Place&) const = default;
};

/// The three texts as lines and as numbers, with how each side keeps the base.
struct Sides {
  Lines base, ours, theirs;
  Numbered numbers;
  Kept oursKept, theirsKept;

  /// True when both sides keep the base line and it stands between the
  /// changes of the two sides however repeated lines are paired: not when a
  /// change of each side could slide over it, nor when one diff could as
  /// well have paired it otherwise and the other side changed next to it.
  bool firm(std::size_t b) const {
    const Kept& o = oursKept;
    const Kept& t = theirsKept;
    return o.places[b] != NOT_KEPT && t.places[b] != NOT_KEPT &&
           !(o.slidOver[b] && t.slidOver[b]) && !(o.unsure[b] && t.bordered[b]) &&
           !(t.unsure[b] && o.bordered[b]);
  }
  /// True when the base line at `at.base` is firm and kept right where both sides stand.
  bool stable(const Place& at) const {
    return at.base < base.size() && firm(at.base) && oursKept.places[at.base] == at.ours &&
           theirsKept.places[at.base] == at.theirs;
  }
  /// The first firm base line at or after `at.base`, with where each side
  /// keeps it; the ends of the texts when there is none.
  Place nextFirm(Place at) const {
    for (; at.base < base.size(); ++at.base) {
      if (firm(at.base)) return {at.base, oursKept.places[at.base], theirsKept.places[at.base]};
    }
    return {base.size(), ours.size(), theirs.size()};
  }
};

/// The merged text as it is written. The hand side's lines are written as
/// they are; the other lines end as the hand side's do.
struct Writer {
  MergeResult& result;
  std::string_view end;  ///< "\r\n" when the hand side's lines end with CR LF, else "\n"

  /// A line of the base or of the new text, its line feed made the hand side's line end.
  void line(std::string_view line) {
    if (line.ends_with('\n') && !line.ends_with("\r\n")) {
      result.text += line.substr(0, line.size() - 1);
      result.text += end;
    } else {
      result.text += line;
    }
  }
  void lines(LineSpan lines) {
    for (std::string_view each : lines) line(each);
  }
  void handLines(LineSpan lines) {
    for (std::string_view each : lines) result.text += each;
  }
  /// Ends the last line written with a line end when it lacks one.
  void endLine(LineSpan lines) {
    if (!lines.empty() && !lines.back().ends_with('\n')) result.text += end;
  }
  void marker(std::string_view marker, std::string_view label) {
    result.text += marker;
    result.text += label;
    result.text += end;
  }
};

/// Writes a base line that both sides keep: as the hand side has it where
/// it differs from the base (in its line end only), else as the new text has
/// it, byte for byte: the hand side kept this line's end as it was, so its
/// own line end is not given to it.
void WriteStable(const Sides& sides, const Place& at, Writer& out) {
  const std::string_view hand = sides.ours[at.ours];
  out.result.text += hand != sides.base[at.base] ? hand : sides.theirs[at.theirs];
}

/// Labels of the three versions in a conflict hunk.
struct Labels {
  const std::string& ours;
  const std::string& base;
  const std::string& theirs;
};

/// The lines of `lines` from index `from` up to index `to`.
template <typename T>
std::span<const T> Slice(const std::vector<T>& lines, std::size_t from, std::size_t to) {
  return std::span<const T>(lines).subspan(from, to - from);
}

/// Writes a changed chunk: the side that changed it, the one change both
/// sides made, or a conflict hunk holding the three versions.
void WriteChanged(const Sides& sides, const Place& from, const Place& to, const Labels& labels,
                  Writer& out) {
  const NumberSpan base = Slice(sides.numbers.base, from.base, to.base);
  const NumberSpan ours = Slice(sides.numbers.ours, from.ours, to.ours);
  const NumberSpan theirs = Slice(sides.numbers.theirs, from.theirs, to.theirs);
  const LineSpan oursLines = Slice(sides.ours, from.ours, to.ours);
  const LineSpan baseLines = Slice(sides.base, from.base, to.base);
  const LineSpan theirsLines = Slice(sides.theirs, from.theirs, to.theirs);
  if (std::ranges::equal(ours, base)) {
    out.lines(theirsLines);
  } else if (std::ranges::equal(theirs, base) || std::ranges::equal(ours, theirs)) {
    out.handLines(oursLines);
  } else {
    out.marker("<<<<<<< ", labels.ours);
    out.handLines(oursLines);
    out.endLine(oursLines);
    out.marker("||||||| ", labels.base);
    out.lines(baseLines);
    out.endLine(baseLines);
    out.marker("=======", "");
    out.lines(theirsLines);
    out.endLine(theirsLines);
    out.marker(">>>>>>> ", labels.theirs);
    ++out.result.conflicts;
  }
}

}  // namespace

MergeResult Merge3(const std::string& base, const std::string& ours, const std::string& theirs,
                   const std::string& oursLabel, const std::string& baseLabel,
                   const std::string& theirsLabel) {
  Sides sides{SplitLines(base), SplitLines(ours), SplitLines(theirs), {}, {}, {}};
  sides.numbers = NumberLines(sides.base, sides.ours, sides.theirs);
  sides.oursKept = Diff(sides.numbers.base, sides.numbers.ours, sides.numbers.distinct);
  sides.theirsKept = Diff(sides.numbers.base, sides.numbers.theirs, sides.numbers.distinct);
  // A hand side whose first line took a CR LF end that the base's lacks was
  // saved with CR LF ends.
  const bool crlf = !sides.ours.empty() && sides.ours.front().ends_with("\r\n") &&
                    !(!sides.base.empty() && sides.base.front().ends_with("\r\n"));
  MergeResult result;
  Writer out{result, crlf ? "\r\n" : "\n"};
  const Labels labels{oursLabel, baseLabel, theirsLabel};
  const Place end{sides.base.size(), sides.ours.size(), sides.theirs.size()};
  Place at;
  while (true) {
    for (; sides.stable(at); ++at.base, ++at.ours, ++at.theirs) WriteStable(sides, at, out);
    if (at == end) break;
    // Neither stable nor at the end: the lines up to the next firm base line
    // are a changed chunk, on at least one side not empty.
    const Place next = sides.nextFirm(at);
    WriteChanged(sides, at, next, labels, out);
    at = next;
  }
  return result;
}
