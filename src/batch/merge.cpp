// The three-way line merge. Two line diffs from the base, over the lines as
// numbers, tell for each base line where each side keeps it. Where repeated
// lines let a diff place a change in more than one spot, the change is moved
// as far down as it goes, or back up to line up with a change of the other
// text, so that both diffs place alike changes alike and a changed line shows
// as a change, not as an insertion and a deletion. The walk over the diffs
// cuts the three texts into stable chunks, whose base lines both sides keep in
// place, and changed chunks between them, each taken from the side that
// changed it, taken once when both made the same change, or written as a
// conflict hunk.
//
// Where lines repeat, two diffs as short as each other can pair them
// differently, and a clean merge could then quietly undo one side's change
// (a line deleted by hand next to a repeat of it that the new text changed).
// So a base line both sides keep is a border between their changes only when
// the pairing cannot move it next to them: not when a change of each side
// could slide over it, nor when one diff could as well leave it changed and
// the other side changed a line next to it. Such lines join the changed chunk
// around them, which then merges cleanly only if one side left it alone.
//
// The diff is the O(NP) diff of Wu, Manber and Myers, made here step for step
// as the Diff Template Library makes it, so that lines pair exactly as they
// did when the merge used that library: the shorter text (the base when both
// are as long) runs along the rows, a tie between the two ways onto a diagonal
// is taken from the diagonal above, and a diff that has recorded two million
// path ends takes the path to the furthest point reached on the last diagonal
// and diffs the rest afresh. Only the pairs of kept lines are taken from the
// path; the texts are not copied, nor an edit script of every line made.
//
// Large outputs are merged: a text of 50 MB has some 3.6 million lines. So a
// line is a number of four bytes where the lines of the three texts allow it,
// the texts are read line by line where they are written rather than cut into
// a table of lines, and the merged text is measured before it is written, so
// that its string is made once.
#include "batch/merge.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "support/bytehash.h"

namespace {

/// Reads a text line by line, each line with its line end; a last line
/// without one is a line too.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  bool done() const { return at_ == text_.size(); }

  /// The next line; empty at the end of the text.
  std::string_view next() {
    const char* from = text_.data() + at_;
    const std::size_t left = text_.size() - at_;
    const void* feed = left == 0 ? nullptr : std::memchr(from, '\n', left);
    const std::size_t length =
        feed == nullptr ? left
                        : static_cast<std::size_t>(static_cast<const char*>(feed) - from) + 1;
    at_ += length;
    return {from, length};
  }

  /// The next `count` lines, one after the other.
  std::string_view take(std::size_t count) {
    const std::size_t from = at_;
    for (; count > 0; --count) next();
    return text_.substr(from, at_ - from);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

/// How many lines the text has.
std::size_t LineCount(std::string_view text) {
  const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return feeds + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

/// The line without its line end: a line feed and the CR before it, if any.
std::string_view Content(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
  return line;
}

/// The distinct line texts of the merge, each with its index in the order
/// of first occurrence: an open-addressing table of the indices, the texts
/// themselves in the order they came.
template <typename Int>
class Contents {
 public:
  /// The index of the text, a new one when it is not known yet.
  Int index(std::string_view text) {
    if (2 * (texts_.size() + 1) > slots_.size()) Grow();
    const std::uint64_t hash = HashBytes(text);
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.id == 0) {
        texts_.push_back(text);
        slot = {check, static_cast<Int>(texts_.size())};
        return slot.id - 1;
      }
      if (slot.check == check && texts_[static_cast<std::size_t>(slot.id - 1)] == text)
        return slot.id - 1;
    }
  }

  std::size_t size() const { return texts_.size(); }

 private:
  /// A text's index plus one (0: no text), and the high half of its hash.
  struct Slot {
    std::uint32_t check = 0;
    Int id = 0;
  };

  /// Doubles the table: it is never more than half full.
  void Grow() {
    slots_.assign(std::max<std::size_t>(1024, 2 * slots_.size()), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      const std::uint64_t hash = HashBytes(texts_[i]);
      std::size_t at = hash & mask;
      while (slots_[at].id != 0) at = (at + 1) & mask;
      slots_[at] = {static_cast<std::uint32_t>(hash >> 32), static_cast<Int>(i + 1)};
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::string_view> texts_;
};

/// Line numbers: lines equal but for a CR before the line feed get equal
/// numbers, so that the diffs compare numbers rather than strings.
template <typename Int>
using Numbers = std::vector<Int>;

/// The lines of the three texts as numbers, and how many numbers there can be.
template <typename Int>
struct Numbered {
  Numbers<Int> base, ours, theirs;
  std::size_t distinct = 0;
};

/// How many lines ahead NumberLines looks in its guide for a line.
constexpr std::size_t GUIDE_AHEAD = 8;

/// Numbers the lines of the text (`lines` of them): twice the index of the
/// line's text in the order of first occurrence, plus one when it ends with
/// a line feed. A side mostly repeats the base: with the base's text and
/// numbers as `guide`, a line that is the base's next line byte for byte
/// takes its number without a look-up in the table of texts, whose every
/// look-up misses the cache where many lines differ.
template <typename Int>
Numbers<Int> NumberLines(std::string_view text, std::size_t lines, Contents<Int>& contents,
                         std::string_view guide = {}, const Numbers<Int>& guideNumbers = {}) {
  Numbers<Int> numbers;
  numbers.reserve(lines);
  LineCursor guideLines(guide);
  std::size_t g = 0;  // the guide's next line
  std::string_view expected = guideLines.next();
  for (LineCursor cursor(text); !cursor.done();) {
    const std::string_view line = cursor.next();
    if (g < guideNumbers.size() && line == expected) {
      numbers.push_back(guideNumbers[g++]);
      expected = guideLines.next();
      continue;
    }
    const auto number = static_cast<Int>(2 * contents.index(Content(line)) + line.ends_with('\n'));
    numbers.push_back(number);
    // A line the guide has a little further on: the lines before it are
    // not in the text, and the guide goes on after it.
    for (std::size_t ahead = 0; ahead < GUIDE_AHEAD && g + ahead < guideNumbers.size(); ++ahead) {
      if (guideNumbers[g + ahead] != number) continue;
      guideLines.take(ahead);
      g += ahead + 1;
      expected = guideLines.next();
      break;
    }
  }
  return numbers;
}

/// The place of a base line that a side does not keep.
template <typename Int>
constexpr Int NOT_KEPT = -1;

/// For each number, whether the lines hold it.
template <typename Int>
std::vector<bool> Held(const Numbers<Int>& lines, std::size_t distinct) {
  std::vector<bool> held(distinct);
  for (Int line : lines) held[static_cast<std::size_t>(line)] = true;
  return held;
}

/// The lines whose numbers `held` marks, in order.
template <typename Int>
Numbers<Int> Only(const Numbers<Int>& lines, const std::vector<bool>& held) {
  std::size_t count = 0;
  for (Int line : lines) count += held[static_cast<std::size_t>(line)];
  Numbers<Int> only;
  only.reserve(count);
  for (Int line : lines)
    if (held[static_cast<std::size_t>(line)]) only.push_back(line);
  return only;
}

/// Turns the index of a line among the lines `held` marks into its index
/// among all the lines, asked with growing indices.
template <typename Int>
class HeldIndex {
 public:
  HeldIndex(const Numbers<Int>& lines, const std::vector<bool>& held)
      : lines_(lines), held_(held) {}

  Int operator()(Int index) {
    for (;; ++line_) {
      if (!held_[static_cast<std::size_t>(lines_[line_])]) continue;
      if (counted_ == index) return static_cast<Int>(line_);
      ++counted_;
    }
  }

 private:
  const Numbers<Int>& lines_;
  const std::vector<bool>& held_;
  std::size_t line_ = 0;
  Int counted_ = 0;
};

/// After so many path ends, a diff takes the path to the furthest point it
/// reached on the last diagonal and diffs the rest of the texts afresh.
constexpr std::size_t MOST_PATH_ENDS = 2000000;

/// The diagonals of a diff from -p - 1 to delta + p + 1, grown as p grows:
/// on each the furthest row reached and the path end that reached it.
template <typename Int>
class Diagonals {
 public:
  struct Diagonal {
    Int furthest = -1;
    Int end = -1;
  };

  void reset(Int delta) {
    delta_ = delta;
    reach_ = 0;
    diagonals_.assign(static_cast<std::size_t>(delta + 3), Diagonal{});
  }

  /// Makes room for the diagonals of round p.
  void fit(Int p) {
    if (p <= reach_) return;
    const Int reach = std::max<Int>(p, 2 * reach_);
    std::vector<Diagonal> wider(static_cast<std::size_t>(delta_ + 2 * reach + 3));
    std::copy(diagonals_.begin(), diagonals_.end(), wider.begin() + (reach - reach_));
    diagonals_.swap(wider);
    reach_ = reach;
  }

  Diagonal& operator[](Int k) { return diagonals_[static_cast<std::size_t>(k + reach_ + 1)]; }

 private:
  Int delta_ = 0;
  Int reach_ = 0;
  std::vector<Diagonal> diagonals_;
};

/// Calls `paired(i, j)`, i and j growing, for each line `first[i]` that a
/// shortest line diff keeps as `second[j]`. See the top of the file for the
/// ways of the diff.
template <typename Int, typename Paired>
void ShortestDiff(std::span<const Int> first, std::span<const Int> second, Paired paired) {
  const bool swapped = !(first.size() < second.size());
  const std::span<const Int> a = swapped ? second : first;
  const std::span<const Int> b = swapped ? first : second;
  struct PathEnd {
    Int x, y;      ///< where a snake ended
    Int previous;  ///< the path end it started from, or -1
  };
  std::vector<PathEnd> ends;
  std::vector<Int> path;
  Diagonals<Int> diagonals;
  std::size_t ax = 0;  // where the part of the diff being made starts in a
  std::size_t by = 0;  // ... and in b
  while (true) {
    const Int* as = a.data() + ax;
    const Int* bs = b.data() + by;
    const auto m = static_cast<Int>(a.size() - ax);
    const auto n = static_cast<Int>(b.size() - by);
    const Int delta = n - m;
    diagonals.reset(delta);
    // Follows diagonal k from the furthest of its neighbours while the lines match.
    auto snake = [&](Int k) {
      const Int above = diagonals[k - 1].furthest + 1;
      const Int below = diagonals[k + 1].furthest;
      const Int previous = above > below ? diagonals[k - 1].end : diagonals[k + 1].end;
      Int y = std::max(above, below);
      Int x = y - k;
      while (x >= 0 && x < m && y < n && as[x] == bs[y]) ++x, ++y;
      diagonals[k] = {y, static_cast<Int>(ends.size())};
      ends.push_back({x, y, previous});
    };
    Int p = -1;
    do {
      diagonals.fit(++p);
      for (Int k = -p; k <= delta - 1; ++k) snake(k);
      for (Int k = delta + p; k >= delta + 1; --k) snake(k);
      snake(delta);
    } while (diagonals[delta].furthest != n && ends.size() < MOST_PATH_ENDS);

    path.clear();
    for (Int end = diagonals[delta].end; end != -1;
         end = ends[static_cast<std::size_t>(end)].previous)
      path.push_back(end);
    Int x = 0;
    Int y = 0;
    for (auto at = path.rbegin(); at != path.rend(); ++at) {
      const PathEnd& end = ends[static_cast<std::size_t>(*at)];
      while (x < end.x || y < end.y) {
        if (end.y - end.x > y - x) {
          ++y;
        } else if (end.y - end.x < y - x) {
          ++x;
        } else {
          const auto i = static_cast<Int>(ax) + x;
          const auto j = static_cast<Int>(by) + y;
          swapped ? paired(j, i) : paired(i, j);
          ++x;
          ++y;
        }
      }
    }
    if (x >= m && y >= n) return;
    ax += static_cast<std::size_t>(x);
    by += static_cast<std::size_t>(y);
    ends.clear();
  }
}

/// For each base line, the index of the side's line that keeps it unchanged
/// in a shortest line diff, or NOT_KEPT when the side deleted or changed it.
/// Lines that only one of the two texts holds are left out of the diff: they
/// can never be kept, and leaving them out keeps a text rewritten throughout
/// from costing the diff its worst case.
template <typename Int>
Numbers<Int> KeptPlaces(const Numbers<Int>& base, const Numbers<Int>& side, std::size_t distinct) {
  Numbers<Int> kept(base.size(), NOT_KEPT<Int>);
  const std::vector<bool> inBase = Held(base, distinct);
  const std::vector<bool> inSide = Held(side, distinct);
  const Numbers<Int> baseShared = Only(base, inSide);
  const Numbers<Int> sideShared = Only(side, inBase);
  if (baseShared.empty()) return kept;
  HeldIndex<Int> baseLine(base, inSide);
  HeldIndex<Int> sideLine(side, inBase);
  ShortestDiff<Int>(baseShared, sideShared, [&](Int b, Int s) {
    kept[static_cast<std::size_t>(baseLine(b))] = sideLine(s);
  });
  return kept;
}

/// One text of a two-way diff: its lines, and which of them the diff marks
/// as changed (deleted from the base, or added to the side). Unchanged lines
/// of the two texts pair up in order. A changed line's run of changed
/// neighbours is a group; between two unchanged lines there is one group in
/// each text, maybe empty, and the groups of the two texts correspond.
template <typename Int>
struct Changes {
  const Numbers<Int>& lines;
  std::vector<char> marks;  ///< marks[k + 1] for line k, unchanged lines at -1 and size()

  explicit Changes(const Numbers<Int>& text) : lines(text), marks(text.size() + 2, 0) {}
  long size() const { return static_cast<long>(lines.size()); }
  bool changed(long k) const { return marks[static_cast<std::size_t>(k + 1)] != 0; }
  void mark(long k, bool changed) { marks[static_cast<std::size_t>(k + 1)] = changed; }
  Int line(long k) const { return lines[static_cast<std::size_t>(k)]; }
};

/// A group of changed lines: the lines from `start` up to `end`.
struct Group {
  long start = 0;
  long end = 0;
};

/// The group before the first unchanged line.
template <typename Int>
Group FirstGroup(const Changes<Int>& text) {
  Group g;
  while (text.changed(g.end)) ++g.end;
  return g;
}

/// Moves to the group after the next unchanged line; false at the end.
template <typename Int>
bool NextGroup(const Changes<Int>& text, Group& g) {
  if (g.end == text.size()) return false;
  g.start = g.end = g.end + 1;
  while (text.changed(g.end)) ++g.end;
  return true;
}

/// Moves to the group before the previous unchanged line; false at the start.
template <typename Int>
bool PreviousGroup(const Changes<Int>& text, Group& g) {
  if (g.start == 0) return false;
  g.end = g.start = g.start - 1;
  while (text.changed(g.start - 1)) --g.start;
  return true;
}

/// Shifts the group up a line when the line above it repeats its last line,
/// taking in the group above when it meets one.
template <typename Int>
bool SlideUp(Changes<Int>& text, Group& g) {
  if (g.start == 0 || text.line(g.start - 1) != text.line(g.end - 1)) return false;
  text.mark(--g.start, true);
  text.mark(--g.end, false);
  while (text.changed(g.start - 1)) --g.start;
  return true;
}

/// Shifts the group down a line when the line below it repeats its first
/// line, taking in the group below when it meets one.
template <typename Int>
bool SlideDown(Changes<Int>& text, Group& g) {
  if (g.end == text.size() || text.line(g.start) != text.line(g.end)) return false;
  text.mark(g.start++, false);
  text.mark(g.end++, true);
  while (text.changed(g.end)) ++g.end;
  return true;
}

/// Places each group of `text` as far down as repeated lines let it slide,
/// unless sliding it back up lines it up with a group of `other`, which
/// makes the two groups one change.
template <typename Int>
void Compact(Changes<Int>& text, const Changes<Int>& other) {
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
template <typename Int, typename Passed>
void EachSlidOver(const Changes<Int>& text, Passed passed) {
  for (long start = 0; start < text.size(); ++start) {
    if (!text.changed(start)) continue;
    long end = start;
    while (end < text.size() && text.changed(end)) ++end;
    for (long k = 1;
         start - k >= 0 && !text.changed(start - k) && text.line(start - k) == text.line(end - k);
         ++k)
      passed(start - k);
    for (long k = 0; end + k < text.size() && !text.changed(end + k) &&
                     text.line(start + k) == text.line(end + k);
         ++k)
      passed(end + k);
    start = end;
  }
}

/// How far around a kept line PairedEitherWay looks for another pairing.
constexpr std::size_t NEAR = 6;
/// The most lines PairedEitherWay looks at in each text.
constexpr std::size_t WINDOW = 2 * NEAR + 1;

/// The length of a longest common subsequence of the two spans of lines,
/// each at most WINDOW long.
template <typename Int>
std::size_t CommonLength(std::span<const Int> a, std::span<const Int> b) {
  std::array<std::size_t, WINDOW + 1> row{};
  std::array<std::size_t, WINDOW + 1> next{};
  for (std::size_t i = a.size(); i-- > 0;) {
    next[b.size()] = 0;
    for (std::size_t j = b.size(); j-- > 0;)
      next[j] = a[i] == b[j] ? row[j + 1] + 1 : std::max(row[j], next[j + 1]);
    std::swap(row, next);
  }
  return row[0];
}

/// True when, within NEAR lines around base line b (kept at side line s),
/// the two texts have as many lines in common with b left out as with it:
/// a diff as short as this one could leave b changed.
template <typename Int>
bool PairedEitherWay(const Numbers<Int>& base, const Numbers<Int>& side, std::size_t b,
                     std::size_t s) {
  const std::size_t from = b - std::min(b, NEAR);
  const std::size_t to = std::min(base.size(), b + NEAR + 1);
  const std::size_t sideFrom = s - std::min(s, NEAR);
  const std::span<const Int> around = std::span<const Int>(base).subspan(from, to - from);
  const std::span<const Int> near =
      std::span<const Int>(side).subspan(sideFrom, std::min(side.size(), s + NEAR + 1) - sideFrom);
  // Where the two stretches are the same lines, all of them are in common,
  // and one fewer without b: the most usual case, told without a table.
  if (std::ranges::equal(around, near)) return false;
  std::array<Int, WINDOW> without{};
  const auto cut =
      std::copy(around.begin(), around.begin() + static_cast<long>(b - from), without.begin());
  std::copy(around.begin() + static_cast<long>(b - from) + 1, around.end(), cut);
  const std::span<const Int> rest(without.data(), around.size() - 1);
  return CommonLength(rest, near) == CommonLength(around, near);
}

/// Marks the lines that the kept places leave changed in both texts, places
/// the changes alike in every diff, and makes `places` the kept places after.
template <typename Int>
void PlaceChanges(Numbers<Int>& places, Changes<Int>& base, Changes<Int>& side) {
  for (long k = 0; k < base.size(); ++k) base.mark(k, true);
  for (long k = 0; k < side.size(); ++k) side.mark(k, true);
  for (std::size_t b = 0; b < places.size(); ++b) {
    if (places[b] == NOT_KEPT<Int>) continue;
    base.mark(static_cast<long>(b), false);
    side.mark(static_cast<long>(places[b]), false);
  }
  Compact(base, side);
  Compact(side, base);
  std::fill(places.begin(), places.end(), NOT_KEPT<Int>);
  for (long b = 0, s = 0; b < base.size() && s < side.size();) {
    if (base.changed(b)) {
      ++b;
    } else if (side.changed(s)) {
      ++s;
    } else {
      places[static_cast<std::size_t>(b++)] = static_cast<Int>(s++);
    }
  }
}

/// How one side keeps the base: for each base line, the side's line that
/// keeps it (or NOT_KEPT), whether a change of the side borders it, whether
/// a change could slide over it, and whether, short of that, an equally short
/// diff could leave it changed.
template <typename Int>
struct Kept {
  Numbers<Int> places;
  std::vector<bool> bordered, slidOver, unsure;
};

/// True when base line b is kept right after the base line before it.
template <typename Int>
bool KeptInRun(const Numbers<Int>& places, std::size_t b) {
  return places[b - 1] != NOT_KEPT<Int> && places[b] != NOT_KEPT<Int> &&
         places[b - 1] + 1 == places[b];
}

/// Marks the kept lines that an equally short diff could leave changed (the
/// lines a change could slide over aside), with the lines kept in a run with
/// each near it, since another pairing moves those too.
template <typename Int>
void MarkUnsure(const Numbers<Int>& base, const Numbers<Int>& side, Kept<Int>& kept) {
  const std::size_t size = base.size();
  for (std::size_t b = 0; b < size; ++b) {
    if (kept.places[b] == NOT_KEPT<Int> || kept.slidOver[b] || kept.unsure[b] ||
        !PairedEitherWay(base, side, b, static_cast<std::size_t>(kept.places[b])))
      continue;
    std::size_t from = b;
    std::size_t to = b + 1;
    while (from > 0 && b - from < NEAR && KeptInRun(kept.places, from)) --from;
    while (to < size && to - b < NEAR && KeptInRun(kept.places, to)) ++to;
    for (std::size_t k = from; k < to; ++k) kept.unsure[k] = true;
  }
}

/// The side's diff from the base, its changes placed alike in every diff.
template <typename Int>
Kept<Int> Diff(const Numbers<Int>& base, const Numbers<Int>& side, std::size_t distinct) {
  Changes<Int> baseChanges(base);
  Changes<Int> sideChanges(side);
  const std::size_t size = base.size();
  Kept<Int> kept{KeptPlaces(base, side, distinct), std::vector<bool>(size), std::vector<bool>(size),
                 std::vector<bool>(size)};
  PlaceChanges(kept.places, baseChanges, sideChanges);
  for (std::size_t b = 0; b < size; ++b) {
    if (kept.places[b] == NOT_KEPT<Int>) continue;
    const auto s = static_cast<std::size_t>(kept.places[b]);
    const bool afterLast = b == 0 ? s == 0 : KeptInRun(kept.places, b);
    const bool beforeNext = b + 1 == size ? s + 1 == side.size() : KeptInRun(kept.places, b + 1);
    kept.bordered[b] = !afterLast || !beforeNext;
  }
  EachSlidOver(baseChanges, [&](long b) { kept.slidOver[static_cast<std::size_t>(b)] = true; });
  // The side's unchanged lines are the kept ones: a side line slid over
  // marks the base line that it keeps.
  std::vector<bool> sideSlidOver(side.size());
  EachSlidOver(sideChanges, [&](long s) { sideSlidOver[static_cast<std::size_t>(s)] = true; });
  for (std::size_t b = 0; b < size; ++b)
    if (kept.places[b] != NOT_KEPT<Int> && sideSlidOver[static_cast<std::size_t>(kept.places[b])])
      kept.slidOver[b] = true;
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

/// The three texts as numbers, with how each side keeps the base.
template <typename Int>
struct Sides {
  Numbered<Int> numbers;
  Kept<Int> oursKept, theirsKept;

  /// True when both sides keep the base line and it stands between the
  /// changes of the two sides however repeated lines are paired: not when a
  /// change of each side could slide over it, nor when one diff could as
  /// well have paired it otherwise and the other side changed next to it.
  bool firm(std::size_t b) const {
    const Kept<Int>& o = oursKept;
    const Kept<Int>& t = theirsKept;
    return o.places[b] != NOT_KEPT<Int> && t.places[b] != NOT_KEPT<Int> &&
           !(o.slidOver[b] && t.slidOver[b]) && !(o.unsure[b] && t.bordered[b]) &&
           !(t.unsure[b] && o.bordered[b]);
  }
  /// True when the base line at `at.base` is firm and kept right where both sides stand.
  bool stable(const Place& at) const {
    return at.base < numbers.base.size() && firm(at.base) &&
           static_cast<std::size_t>(oursKept.places[at.base]) == at.ours &&
           static_cast<std::size_t>(theirsKept.places[at.base]) == at.theirs;
  }
  /// The first firm base line at or after `at.base`, with where each side
  /// keeps it; the ends of the texts when there is none.
  Place nextFirm(Place at) const {
    for (; at.base < numbers.base.size(); ++at.base) {
      if (firm(at.base))
        return {at.base, static_cast<std::size_t>(oursKept.places[at.base]),
                static_cast<std::size_t>(theirsKept.places[at.base])};
    }
    return end();
  }
  Place end() const { return {numbers.base.size(), numbers.ours.size(), numbers.theirs.size()}; }
};

/// The three texts of a merge.
struct Texts {
  std::string_view base, ours, theirs;
};

/// The lines of `lines` from index `from` up to index `to`.
template <typename Int>
std::span<const Int> Slice(const Numbers<Int>& lines, std::size_t from, std::size_t to) {
  return std::span<const Int>(lines).subspan(from, to - from);
}

/// Writes the merged text to `out` (anything with add(string_view)) and
/// gives the number of conflict hunks. The hand side's lines are written as
/// they are; the other lines end as the hand side's do.
template <typename Int, typename Out>
int WriteMerge(const Sides<Int>& sides, const Texts& texts, const Labels& labels, Out& out) {
  // A hand side whose first line took a CR LF end that the base's lacks was
  // saved with CR LF ends.
  const bool crlf = LineCursor(texts.ours).next().ends_with("\r\n") &&
                    !LineCursor(texts.base).next().ends_with("\r\n");
  const std::string_view lineEnd = crlf ? "\r\n" : "\n";
  // Lines of the base or of the new text, each line feed made the hand side's line end.
  auto lines = [&](std::string_view text) {
    if (!crlf) return out.add(text);
    for (LineCursor cursor(text); !cursor.done();) {
      const std::string_view line = cursor.next();
      if (line.ends_with('\n') && !line.ends_with("\r\n")) {
        out.add(line.substr(0, line.size() - 1));
        out.add(lineEnd);
      } else {
        out.add(line);
      }
    }
  };
  // Ends the last line written with a line end when it lacks one.
  auto endLine = [&](std::string_view text) {
    if (!text.empty() && !text.ends_with('\n')) out.add(lineEnd);
  };
  auto marker = [&](std::string_view text, std::string_view label) {
    out.add(text);
    out.add(label);
    out.add(lineEnd);
  };

  LineCursor base(texts.base), ours(texts.ours), theirs(texts.theirs);
  int conflicts = 0;
  const Place end = sides.end();
  Place at;
  while (true) {
    // Base lines both sides keep: each as the hand side has it where it
    // differs from the base (in its line end only, as the lines' numbers are
    // equal), else as the new text has it, byte for byte: the hand side kept
    // this line's end as it was, so its own line end is not given to it.
    // The new text's lines in a row go out in one piece.
    const char* run = nullptr;
    std::size_t runSize = 0;
    for (; sides.stable(at); ++at.base, ++at.ours, ++at.theirs) {
      const std::string_view hand = ours.next();
      const std::string_view was = base.next();
      const std::string_view now = theirs.next();
      if (hand.size() == was.size()) {
        if (runSize == 0) run = now.data();
        runSize += now.size();
        continue;
      }
      if (runSize > 0) out.add({run, runSize});
      runSize = 0;
      out.add(hand);
    }
    if (runSize > 0) out.add({run, runSize});
    if (at == end) break;
    // Neither stable nor at the end: the lines up to the next firm base line
    // are a changed chunk, on at least one side not empty. It is the side
    // that changed it, the one change both sides made, or a conflict hunk
    // holding the three versions.
    const Place next = sides.nextFirm(at);
    const std::span<const Int> baseLines = Slice(sides.numbers.base, at.base, next.base);
    const std::span<const Int> oursLines = Slice(sides.numbers.ours, at.ours, next.ours);
    const std::span<const Int> theirsLines = Slice(sides.numbers.theirs, at.theirs, next.theirs);
    const std::string_view baseText = base.take(next.base - at.base);
    const std::string_view oursText = ours.take(next.ours - at.ours);
    const std::string_view theirsText = theirs.take(next.theirs - at.theirs);
    if (std::ranges::equal(oursLines, baseLines)) {
      lines(theirsText);
    } else if (std::ranges::equal(theirsLines, baseLines) ||
               std::ranges::equal(oursLines, theirsLines)) {
      out.add(oursText);
    } else {
      marker("<<<<<<< ", labels.ours);
      out.add(oursText);
      endLine(oursText);
      marker("||||||| ", labels.base);
      lines(baseText);
      endLine(baseText);
      marker("=======", "");
      lines(theirsText);
      endLine(theirsText);
      marker(">>>>>>> ", labels.theirs);
      ++conflicts;
    }
    at = next;
  }
  return conflicts;
}

/// Counts the bytes of the merged text.
struct Measure {
  std::size_t size = 0;
  void add(std::string_view bytes) { size += bytes.size(); }
};

/// Appends to the merged text.
struct Append {
  std::string& text;
  void add(std::string_view bytes) { text += bytes; }
};

/// The merge, its lines numbered with Int, which holds twice as many
/// numbers as the three texts have lines.
template <typename Int>
MergeResult MergeLines(const Texts& texts, const std::size_t (&lines)[3], const Labels& labels) {
  Sides<Int> sides;
  Contents<Int> contents;
  sides.numbers.base = NumberLines(texts.base, lines[0], contents);
  sides.numbers.ours = NumberLines(texts.ours, lines[1], contents, texts.base, sides.numbers.base);
  sides.numbers.theirs =
      NumberLines(texts.theirs, lines[2], contents, texts.base, sides.numbers.base);
  sides.numbers.distinct = 2 * contents.size();
  contents = {};
  sides.oursKept = Diff(sides.numbers.base, sides.numbers.ours, sides.numbers.distinct);
  sides.theirsKept = Diff(sides.numbers.base, sides.numbers.theirs, sides.numbers.distinct);
  MergeResult result;
  Measure measure;
  WriteMerge(sides, texts, labels, measure);
  result.text.reserve(measure.size);
  Append append{result.text};
  result.conflicts = WriteMerge(sides, texts, labels, append);
  return result;
}

}  // namespace

MergeResult Merge3(const std::string& base, const std::string& ours, const std::string& theirs,
                   const Labels& labels) {
  const Texts texts{base, ours, theirs};
  const std::size_t lines[3] = {LineCount(base), LineCount(ours), LineCount(theirs)};
  // Four-byte numbers hold the numbers, indices and path ends of all but
  // texts of hundreds of millions of lines.
  if (lines[0] + lines[1] + lines[2] < (std::size_t{1} << 29))
    return MergeLines<std::int32_t>(texts, lines, labels);
  return MergeLines<std::int64_t>(texts, lines, labels);
}

namespace {

template <typename Int>
std::vector<long> SharedLinesOf(std::string_view base, std::string_view side) {
  Contents<Int> contents;
  const Numbers<Int> baseLines = NumberLines(base, LineCount(base), contents);
  const Numbers<Int> sideLines = NumberLines(side, LineCount(side), contents, base, baseLines);
  const Numbers<Int> kept = KeptPlaces(baseLines, sideLines, 2 * contents.size());
  std::vector<long> shared(sideLines.size(), -1);
  for (std::size_t b = 0; b < kept.size(); ++b)
    if (kept[b] != NOT_KEPT<Int>) shared[static_cast<std::size_t>(kept[b])] = static_cast<long>(b);
  return shared;
}

}  // namespace

std::vector<long> SharedLines(std::string_view base, std::string_view side) {
  if (LineCount(base) + LineCount(side) < (std::size_t{1} << 29))
    return SharedLinesOf<std::int32_t>(base, side);
  return SharedLinesOf<std::int64_t>(base, side);
}

long LinesDiffering(std::string_view base, std::string_view side) {
  const std::vector<long> shared = SharedLines(base, side);
  const long baseLines = static_cast<long>(LineCount(base));
  long differing = 0, nextBase = 0, added = 0;
  for (long kept : shared) {
    if (kept < 0) {
      ++added;
      continue;
    }
    differing += std::max(added, kept - nextBase);
    added = 0;
    nextBase = kept + 1;
  }
  return differing + std::max(added, baseLines - nextBase);
}
