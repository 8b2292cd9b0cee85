// A coverage-guided fuzz target for re-runs of a batch: a small game is
// translated into a folder, some outputs are then changed by hand and some
// sources changed, and a second batch over the same folder must keep every
// hand change it does not report as a conflict. The three-way merge the batch
// uses is checked on its own as well.
//
// The input is cut at NUL bytes: the first piece drives the run, the second is
// the definition file defs.h, the next up to three are the rooms rm1.cg to
// rm3.cg (at least one, empty when missing). The driving bytes, read in turn,
// each stand for their value less one (the piece holds no NUL), and for 0 once
// they run out:
//   1. flags: bit 0 -v; bit 1 defs.h is named too, last; bit 2 the folder is
//      o/v (else out); bit 3 rm1.cg is named again, as ./rm1.cg, last; bit 4
//      the second batch names the files in reverse order; bit 5 a temporary
//      that a killed run left is in the record folder before the second.
//   2. for each output (the rooms', then defs.h's when it is named) a fate:
//      bits 3-4 the number of edits (0-3); bits 0-2: 4 then read-only (0444),
//      5 deleted instead, 6 its record deleted too, 7 then mode 0600, else
//      just edited. An output the first batch did not write is made by its
//      edits from nothing, when it has any: a file zanto did not write.
//      An edit is three bytes: what (bits 0-1: insert a line, delete one,
//      replace one, insert 1-4 lines as bits 2-3 say; bit 7: the text then
//      loses its last line feed), where (a line, modulo the lines + 1) and
//      which line: below 0x40 a line of its own ("; by hand N"), else one of
//      the first batch's output lines or a few fixed ones (some look like a
//      conflict marker or a marked line). A block reads a line byte per line.
//   3. for each source (defs.h, then the rooms) a change: 7 in bits 0-2
//      deletes a room (not rm1.cg when it is named twice); otherwise bits 0-1
//      are the number of edits, as above but with the sources' lines and
//      comments of their own ("[ change N").
//   4. eight bytes for a merge of two changes on line ranges apart: where
//      they are, then how many new lines each side puts there and which.
// After the second batch, with the translations single runs give of the
// changed sources, every output, its record and its line in the report must
// be what the rules of a re-run make of them (see CheckSecondBatch).
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "batch/merge.h"

namespace {

namespace fs = std::filesystem;
using fuzz::Fail;
using fuzz::Outcome;

/// The most rooms a game has.
constexpr size_t MAX_ROOMS = 3;
/// The most lines of the base of the merge of changes apart.
constexpr size_t MAX_MERGE_BASE = 40;

/// Lines a hand edit may put in an output besides those of the outputs: some
/// look like a conflict's markers, one like a marked line.
const char* const HAND_LINES[] = {"; checked by hand\n",
                                  "(= _score 1)\n",
                                  ")\n",
                                  "\n",
                                  "<<<<<<< mine\n",
                                  "=======\n",
                                  ">>>>>>> theirs\n",
                                  ";============ left for later\n"};
/// Lines a change may put in a source besides those of the sources.
const char* const SOURCE_LINES[] = {
    "score = 1;\n",   "score += 2;\n",       "print(1);\n", "}\n",          "if (has(key)) {\n",
    "#var score 3\n", "#flag doorOpen 12\n", ":label\n",    "goto label;\n"};

/// The driving bytes, one at a time, each its value less one (a NUL would
/// have ended the piece); 0 once they run out.
class Bytes {
 public:
  explicit Bytes(std::string text) : text_(std::move(text)) {}
  unsigned next() { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) - 1u : 0; }

 private:
  std::string text_;
  size_t at_ = 0;
};

using Lines = std::vector<std::string>;

/// The text's lines, each with its line feed; a last line without one is a line too.
Lines SplitLines(const std::string& text) {
  Lines lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

/// The lines from `from` up to `to`, one after the other.
std::string Joined(const Lines& lines, size_t from = 0, size_t to = std::string::npos) {
  std::string text;
  for (size_t i = from; i < std::min(to, lines.size()); ++i) text += lines[i];
  return text;
}

/// Where new lines of an edit come from: a pool of lines, or lines of their
/// own made with a prefix and a number.
struct LineSource {
  Lines pool;       ///< the lines to pick from
  std::string own;  ///< what begins a line of its own
  int made = 0;     ///< the lines of their own made so far

  /// The line the byte picks: below 0x40 a line of its own, else one of the pool.
  std::string pick(unsigned byte) {
    if (byte < 0x40 || pool.empty()) return own + std::to_string(++made) + "\n";
    return pool[byte % pool.size()];
  }
};

/// The text after `count` edits that the bytes describe.
std::string Edited(const std::string& text, unsigned count, Bytes& bytes, LineSource& source) {
  Lines lines = SplitLines(text);
  for (unsigned i = 0; i < count; ++i) {
    unsigned what = bytes.next();
    size_t at = bytes.next() % (lines.size() + 1);
    auto place = lines.begin() + static_cast<std::ptrdiff_t>(at);
    switch (what & 3) {
      case 0:
        lines.insert(place, source.pick(bytes.next()));
        break;
      case 1:
        if (at < lines.size()) lines.erase(place);
        break;
      case 2:
        if (at < lines.size())
          *place = source.pick(bytes.next());
        else
          lines.push_back(source.pick(bytes.next()));
        break;
      default: {
        Lines block;
        for (unsigned n = 0; n <= ((what >> 2) & 3); ++n)
          block.push_back(source.pick(bytes.next()));
        lines.insert(place, block.begin(), block.end());
      }
    }
    if ((what & 0x80) && !lines.empty() && lines.back().back() == '\n') lines.back().pop_back();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
  }
  return Joined(lines);
}

/// A file as it stands: whether it exists, its bytes and its permission bits.
struct FileState {
  bool exists = false;
  std::string text;
  mode_t mode = 0;
  bool operator==(const FileState&) const = default;
};

/// The file at path as it stands.
FileState StateOf(const fs::path& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return {true, fuzz::ReadFile(path), st.st_mode & 07777};
}

/// Writes the text to path, replacing what it held.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// How many times each line occurs in the text; with `loose`, a line counts
/// without its line feed.
std::map<std::string, long> LineCounts(const std::string& text, bool loose) {
  std::map<std::string, long> counts;
  for (std::string line : SplitLines(text)) {
    if (loose && !line.empty() && line.back() == '\n') line.pop_back();
    ++counts[line];
  }
  return counts;
}

/// The first line that `edited` holds more often than `base` (a line the
/// edit added) and `merged` holds fewer times than it was added; nothing when
/// every added line is kept. With `loose`, lines compare without their line
/// feed, as a conflict hunk may end a side's last line with one.
std::optional<std::string> LostLine(const std::string& base, const std::string& edited,
                                    const std::string& merged, bool loose) {
  std::map<std::string, long> before = LineCounts(base, loose), after = LineCounts(edited, loose),
                              kept = LineCounts(merged, loose);
  for (const auto& [line, count] : after)
    if (count - before[line] > kept[line]) return line;
  return std::nullopt;
}

/// The lines that open a conflict ("<<<<<<<" at the start of a line).
long ConflictLines(const std::string& text) {
  long count = 0;
  for (const std::string& line : SplitLines(text)) count += line.rfind("<<<<<<<", 0) == 0;
  return count;
}

/// Prints the merge that broke a law, with the law, and aborts.
[[noreturn]] void FailMerge(const std::string& what, const std::string& base,
                            const std::string& ours, const std::string& theirs,
                            const MergeResult& result) {
  std::fprintf(stderr,
               "\n*** merge: %s\n*** base:\n%s\n*** ours:\n%s\n*** theirs:\n%s\n*** merged "
               "(%d conflicts):\n%s\n",
               what.c_str(), base.c_str(), ours.c_str(), theirs.c_str(), result.conflicts,
               result.text.c_str());
  std::error_code ec;
  fs::current_path(fuzz::Home(), ec);
  std::abort();
}

/// The laws any merge obeys: the lines each side added are in the result
/// (without their line feeds when it holds conflicts), the conflicts are as
/// many whichever side is "ours", and a merge without conflicts is the same
/// text then too. Returns the merge.
MergeResult CheckedMerge(const std::string& base, const std::string& ours,
                         const std::string& theirs) {
  MergeResult merged = Merge3(base, ours, theirs, "ours", "base", "theirs");
  MergeResult swapped = Merge3(base, theirs, ours, "theirs", "base", "ours");
  bool loose = merged.conflicts > 0;
  if (auto line = LostLine(base, ours, merged.text, loose))
    FailMerge("a line ours added is lost: " + *line, base, ours, theirs, merged);
  if (auto line = LostLine(base, theirs, merged.text, loose))
    FailMerge("a line theirs added is lost: " + *line, base, ours, theirs, merged);
  if (swapped.conflicts != merged.conflicts)
    FailMerge("swapping the sides changes the conflicts to " + std::to_string(swapped.conflicts),
              base, ours, theirs, merged);
  if (merged.conflicts == 0 && swapped.text != merged.text)
    FailMerge("swapping the sides changes the merge to\n" + swapped.text, base, ours, theirs,
              merged);
  return merged;
}

/// Merging where one side or both are the same text gives that text exactly.
void CheckMergeIdentities(const std::string& base, const std::string& other) {
  for (int which = 0; which < 3; ++which) {
    const std::string& ours = which == 1 ? base : other;
    const std::string& theirs = which == 2 ? base : other;
    MergeResult merged = Merge3(base, ours, theirs, "ours", "base", "theirs");
    if (merged.text != other || merged.conflicts != 0)
      FailMerge("not the changed side exactly", base, ours, theirs, merged);
  }
}

/// Two sides that change line ranges of a base with no line in common, with
/// at least one line between the ranges, merge without conflict into the base
/// with both changes. The base's lines are distinct and the new lines none of
/// them, so that each side's changes are exactly the ranges.
void CheckDisjointMerge(const std::string& baseText, const std::string& newText, Bytes& bytes) {
  std::set<std::string> seen;
  Lines base, fresh;
  for (std::string line : SplitLines(baseText)) {
    if (line.back() != '\n') line += '\n';
    if (base.size() < MAX_MERGE_BASE && seen.insert(line).second) base.push_back(line);
  }
  for (std::string line : SplitLines(newText)) {
    if (line.back() != '\n') line += '\n';
    if (!seen.count(line)) fresh.push_back(line);
  }
  for (int n = 0; fresh.size() < 2; ++n) {
    std::string line = "; new line " + std::to_string(n) + "\n";
    if (!seen.count(line)) fresh.push_back(line);
  }
  size_t n = base.size();
  size_t a = bytes.next() % (n + 1), b = a + bytes.next() % (n + 1 - a);
  if (b >= n) return;  // no base line is left to stand between the ranges
  size_t c = b + 1 + bytes.next() % (n - b), d = c + bytes.next() % (n + 1 - c);
  auto some = [&](unsigned count, unsigned from) {
    std::string text;
    for (unsigned i = 0; i < count % 4; ++i) text += fresh[(from + i) % fresh.size()];
    return text;
  };
  std::string x = some(bytes.next(), bytes.next()), y = some(bytes.next(), bytes.next());
  std::string whole = Joined(base);
  std::string ours = Joined(base, 0, a) + x + Joined(base, b);
  std::string theirs = Joined(base, 0, c) + y + Joined(base, d);
  std::string expected = Joined(base, 0, a) + x + Joined(base, b, c) + y + Joined(base, d);
  MergeResult merged = CheckedMerge(whole, ours, theirs);
  if (merged.conflicts != 0 || merged.text != expected)
    FailMerge("changes of lines " + std::to_string(a) + "-" + std::to_string(b) + " and " +
                  std::to_string(c) + "-" + std::to_string(d) + " are not both taken",
              whole, ours, theirs, merged);
}

/// A source of the game, and what the batch makes of it.
struct Unit {
  std::string source;     ///< the source's file name
  std::string output;     ///< the output's path, relative to the run folder
  std::string record;     ///< the record's path
  bool deletable = true;  ///< whether the source may be deleted before the second batch
};

/// What a re-run must make of one file.
struct Expected {
  std::vector<std::string> lines;  ///< its lines in the report; a translated file's last one is
                                   ///< cut before its warnings
  bool translated = false;
  std::string conflictOf;  ///< the output, when it is reported in conflict
  long marked = 0;         ///< the marked lines of the output
  FileState out;           ///< the output after the batch
  FileState record;        ///< its record after the batch (mode not compared)
};

/// Whether `line` is `head` followed by the end of a file's line: ")", or
/// ", W warnings)" with W > 0.
bool EndsFileLine(const std::string& line, const std::string& head) {
  static const std::regex tail(R"(^(, 1 warning|, ([2-9]|[1-9]\d+) warnings)?\)$)");
  return line.compare(0, head.size(), head) == 0 &&
         std::regex_match(line.substr(head.size()), tail);
}

/// What re-running the batch must make of one file, from the output and its
/// record as they stand before, and the file's translation by a single run
/// (`next`, nothing when that run fails).
Expected Expect(const Unit& unit, const std::string& source, const std::optional<std::string>& next,
                const FileState& out, const FileState& record, bool verbose) {
  Expected expect;
  expect.out = out;
  expect.record = record;
  std::string notTranslated = source + ": not translated";
  if (!next) {
    expect.lines = {notTranslated};
    return expect;
  }
  std::string state;
  bool readOnly = false;
  if (!out.exists) {
    expect.out = {true, *next, 0};
  } else if ((out.mode & S_IWUSR) == 0) {
    state = " kept: read-only";
    readOnly = true;
  } else if (!record.exists) {
    if (out.text != *next) {
      expect.lines = {"Can't write " + unit.output +
                          ": it was not written by zanto; move it away to translate again",
                      notTranslated};
      return expect;
    }
    state = " unchanged";
  } else if (out.text == record.text) {
    if (*next == record.text)
      state = " unchanged";
    else
      expect.out.text = *next;
  } else if (*next == record.text) {
    state = " kept as changed by hand";
  } else {
    state = " merged with the changes made by hand";
    CheckedMerge(record.text, out.text, *next);
    expect.out.text = Merge3(record.text, out.text, *next, unit.output + " as changed by hand",
                             "the earlier translation of " + source,
                             "the new translation of " + source)
                          .text;
  }
  if (!readOnly) expect.record = {true, *next, 0};
  // An output that holds a conflict is reported as one, a read-only one too,
  // though its line keeps its state.
  long conflicts = ConflictLines(expect.out.text);
  if (conflicts > 0) {
    if (!readOnly)
      state = " with " + fuzz::Counted(static_cast<size_t>(conflicts), "conflict") + " to resolve";
    expect.conflictOf = unit.output;
  }
  expect.translated = true;
  // An output that is the translation counts the markers the gate wrote; one
  // changed by hand, the lines that begin with the marker.
  expect.marked =
      static_cast<long>(expect.out.text == *next ? fuzz::GateMarkedLines(source, verbose)
                                                 : fuzz::MarkedLines(expect.out.text));
  expect.lines = {source + " -> " + unit.output + state + " (" +
                  fuzz::Counted(static_cast<size_t>(expect.marked), "marked line")};
  return expect;
}

/// The game: its sources, the units the batch makes of them, the command line.
struct Game {
  fuzz::Files files;
  std::vector<Unit> units;
  std::vector<std::string> firstArgs, secondArgs;
  std::vector<size_t> secondOrder;       ///< the unit each file named stands for, second batch
  std::vector<std::string> secondNames;  ///< the name of each file named, second batch
};

/// The game the pieces and the flags describe.
Game MakeGame(const std::vector<std::string>& pieces, unsigned flags) {
  Game game;
  game.files["defs.h"] = pieces[1];
  std::string folder = flags & 0x04 ? "o/v" : "out";
  size_t rooms = std::max<size_t>(1, std::min(MAX_ROOMS, pieces.size() - 2));
  std::vector<std::string> sources;
  for (size_t i = 0; i < rooms; ++i) {
    std::string name = "rm" + std::to_string(i + 1) + ".cg";
    game.files[name] = i + 2 < pieces.size() ? pieces[i + 2] : "";
    sources.push_back(name);
  }
  if (flags & 0x02) sources.push_back("defs.h");
  for (const std::string& source : sources) {
    std::string name = source == "defs.h" ? source : source.substr(0, source.size() - 3) + ".vyr";
    std::string output = folder + "/" + name;
    game.units.push_back({source, output, folder + "/.zanto/" + name});
  }
  std::vector<std::pair<std::string, size_t>> named;
  for (size_t i = 0; i < sources.size(); ++i) named.emplace_back(sources[i], i);
  if (flags & 0x08) {
    named.emplace_back("./rm1.cg", 0);
    game.units[0].deletable = false;
  }
  std::vector<std::string> head{"zanto"};
  if (flags & 0x01) head.push_back("-v");
  head.push_back("-o" + folder);
  game.firstArgs = game.secondArgs = head;
  for (const auto& [name, unit] : named) game.firstArgs.push_back(name);
  if (flags & 0x10) std::reverse(named.begin(), named.end());
  for (const auto& [name, unit] : named) {
    game.secondArgs.push_back(name);
    game.secondOrder.push_back(unit);
    game.secondNames.push_back(name);
  }
  return game;
}

/// Changes the outputs of the first batch by hand, as the bytes say.
void EditOutputs(const Game& game, Bytes& bytes) {
  LineSource hand{{HAND_LINES, std::end(HAND_LINES)}, "; by hand "};
  for (const Unit& unit : game.units)
    for (std::string& line : SplitLines(fuzz::ReadFile(unit.output))) hand.pool.push_back(line);
  for (const Unit& unit : game.units) {
    unsigned fate = bytes.next();
    unsigned count = (fate >> 3) & 3;
    FileState out = StateOf(unit.output);
    if ((fate & 7) == 5) {
      fs::remove(unit.output);
      continue;
    }
    if (count > 0) WriteFile(unit.output, Edited(out.text, count, bytes, hand));
    if (!fs::exists(unit.output)) continue;
    if ((fate & 7) == 4) fs::permissions(unit.output, fs::perms(0444));
    if ((fate & 7) == 6) fs::remove(unit.record);
    if ((fate & 7) == 7) fs::permissions(unit.output, fs::perms(0600));
  }
}

/// Changes the sources, as the bytes say.
void ChangeSources(const Game& game, Bytes& bytes) {
  LineSource change{{SOURCE_LINES, std::end(SOURCE_LINES)}, "[ change "};
  std::vector<std::pair<std::string, bool>> sources{{"defs.h", false}};
  for (const Unit& unit : game.units)
    if (unit.source != "defs.h") sources.emplace_back(unit.source, unit.deletable);
  for (const auto& [source, deletable] : sources)
    for (std::string& line : SplitLines(fuzz::ReadFile(source))) change.pool.push_back(line);
  for (const auto& [source, deletable] : sources) {
    unsigned how = bytes.next();
    if ((how & 7) == 7 && deletable) {
      fs::remove(source);
      continue;
    }
    if ((how & 3) > 0) WriteFile(source, Edited(fuzz::ReadFile(source), how & 3, bytes, change));
  }
}

/// The report's lines that tell what became of a file: "NAME -> ...", "NAME:
/// not translated" for a name of the run, and "Can't write ...".
std::vector<std::string> ReportLines(const std::string& err, const std::set<std::string>& names) {
  std::vector<std::string> found;
  for (const std::string& line : SplitLines(err)) {
    std::string text = line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
    bool ours = text.rfind("Can't write ", 0) == 0;
    for (const std::string& name : names)
      ours = ours || text.rfind(name + " -> ", 0) == 0 || text == name + ": not translated";
    if (ours) found.push_back(text);
  }
  return found;
}

/// Checks the second batch against the rules of a re-run: for each file, its
/// report line, its output and its record; for the run, the summary, the
/// status, the empty standard output and a record folder that holds only
/// records.
void CheckSecondBatch(const Game& game, const std::vector<FileState>& outs,
                      const std::vector<FileState>& records, bool verbose) {
  const std::vector<std::string>& args = game.secondArgs;
  // The translations of the changed sources, and what each file must come to.
  std::map<size_t, Expected> expected;
  std::vector<size_t> order;
  std::vector<std::string> names;
  for (size_t i = 0; i < game.secondOrder.size(); ++i) {
    size_t index = game.secondOrder[i];
    if (expected.count(index)) continue;  // named before: translated once
    const std::string& name = game.secondNames[i];
    std::vector<std::string> single{"zanto"};
    if (verbose) single.push_back("-v");
    single.push_back(name);
    Outcome alone = fuzz::RunOnce(single);
    std::optional<std::string> next;
    if (alone.status == 0) next = alone.out;
    expected[index] = Expect(game.units[index], name, next, outs[index], records[index], verbose);
    order.push_back(index);
    names.push_back(name);
  }

  Outcome outcome = fuzz::RunOnce(args);
  fuzz::CheckOutcome(args, outcome);
  if (!outcome.out.empty()) Fail("a batch wrote to standard output", args, outcome);

  // Each output: the hand work kept, then the whole of what the rules make.
  for (size_t index : order) {
    const Unit& unit = game.units[index];
    const Expected& expect = expected.at(index);
    FileState out = StateOf(unit.output), record = StateOf(unit.record);
    const FileState& before = outs[index];
    const FileState& base = records[index];
    bool byHand = before.exists && base.exists && before.text != base.text &&
                  (before.mode & S_IWUSR) != 0 && expect.translated;
    if (byHand) {
      if (auto line = LostLine(base.text, before.text, out.text, !expect.conflictOf.empty()))
        Fail(unit.output + " lost a line added by hand: " + *line, args, outcome);
    }
    if (out.exists != expect.out.exists || out.text != expect.out.text)
      Fail(unit.output + " is not what a re-run makes of it", args, outcome);
    if (before.exists && out.exists && out.mode != before.mode)
      Fail(unit.output + " changed its mode", args, outcome);
    if (record.exists != expect.record.exists || record.text != expect.record.text)
      Fail("the record of " + unit.output + " is not what a re-run makes of it", args, outcome);
  }

  // The report: each file's lines in the order named, then the summary.
  std::vector<std::string> got = ReportLines(outcome.err, {names.begin(), names.end()});
  std::vector<std::string> failed, conflicted;
  long translated = 0, marked = 0;
  size_t at = 0;
  bool same = true;
  std::string lines;
  for (size_t i = 0; i < order.size(); ++i) {
    const Expected& expect = expected.at(order[i]);
    for (size_t j = 0; j < expect.lines.size(); ++j, ++at) {
      const std::string& line = expect.lines[j];
      bool head = expect.translated && j + 1 == expect.lines.size();
      same = same && at < got.size() && (head ? EndsFileLine(got[at], line) : got[at] == line);
      lines += "\n  " + line + (head ? "..." : "");
    }
    if (!expect.translated) failed.push_back(names[i]);
    if (!expect.conflictOf.empty()) conflicted.push_back(expect.conflictOf);
    translated += expect.translated;
    marked += expect.marked;
  }
  if (!same || at != got.size())
    Fail("the report's lines for the files are not these:" + lines, args, outcome);
  auto listed = [](const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text + ".";
  };
  std::vector<std::string> ending{
      std::to_string(translated) + " of " + std::to_string(order.size()) + " files translated, " +
      fuzz::Counted(static_cast<size_t>(marked), "marked line") + " left, "};
  if (!failed.empty()) ending.push_back("Not translated: " + listed(failed) + "\n");
  if (!conflicted.empty()) ending.push_back("Conflicts to resolve: " + listed(conflicted) + "\n");
  static const std::regex warnings(R"(, \d+ warnings?\.\n$)");
  Lines all = SplitLines(outcome.err);
  bool ends = all.size() >= ending.size();
  for (size_t i = 0; ends && i < ending.size(); ++i) {
    const std::string& line = all[all.size() - ending.size() + i];
    ends = i == 0 ? line.compare(0, ending[0].size(), ending[0]) == 0 &&
                        std::regex_search(line, warnings)
                  : line == ending[i];
  }
  if (!ends) Fail("the report does not end with " + Joined(ending) + "...", args, outcome);
  int status = failed.empty() && conflicted.empty() ? 0 : 1;
  if (outcome.status != status) Fail("the status is not " + std::to_string(status), args, outcome);

  // The record folder, made with the first record: the records, no temporary
  // and no journal.
  std::set<std::string> wanted;
  for (const auto& [index, expect] : expected)
    if (expect.record.exists) wanted.insert(game.units[index].record);
  fs::path recordFolder = fs::path(game.units[0].record).parent_path();
  if (fs::exists(recordFolder)) {
    for (const auto& entry : fs::directory_iterator(recordFolder)) {
      std::string path = entry.path().lexically_normal().generic_string();
      if (!wanted.count(path)) Fail("the record folder holds " + path, args, outcome);
    }
    wanted.insert(recordFolder.generic_string());
  }
  // The output folder: the outputs and the record folder.
  for (const auto& [index, expect] : expected)
    if (expect.out.exists) wanted.insert(game.units[index].output);
  for (const auto& entry : fs::directory_iterator(recordFolder.parent_path())) {
    std::string path = entry.path().lexically_normal().generic_string();
    if (!wanted.count(path)) Fail("the output folder holds " + path, args, outcome);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces = fuzz::SplitAtNul(text, MAX_ROOMS + 2);
  pieces.resize(std::max<size_t>(pieces.size(), 2));
  Bytes bytes(pieces[0]);
  unsigned flags = bytes.next();
  Game game = MakeGame(pieces, flags);

  // The first batch, into a folder of its own.
  fuzz::LayOut(game.files);
  Outcome first = fuzz::RunOnce(game.firstArgs);
  fuzz::CheckOutcome(game.firstArgs, first);
  fuzz::CheckBatch(game.firstArgs, game.files, first);
  if (!first.out.empty()) Fail("a batch wrote to standard output", game.firstArgs, first);

  // Hand work, changed sources, then the second batch.
  EditOutputs(game, bytes);
  ChangeSources(game, bytes);
  if (flags & 0x20) {
    // What a run killed while it wrote a file leaves: the next run removes it.
    fs::path folder = fs::path(game.units[0].record).parent_path();
    fs::create_directories(folder);
    WriteFile(folder / ".zanto-tmp-k1LLed", pieces[1]);
  }
  std::vector<FileState> outs, records;
  for (const Unit& unit : game.units) {
    outs.push_back(StateOf(unit.output));
    records.push_back(StateOf(unit.record));
  }
  CheckSecondBatch(game, outs, records, flags & 0x01);
  fs::current_path(fuzz::Home());

  // The merge on its own: identities, the laws, and changes apart.
  const std::string& defs = pieces[1];
  std::string room = pieces.size() > 2 ? pieces[2] : "";
  std::string other = pieces.size() > 3 ? pieces[3] : defs;
  CheckMergeIdentities(room, defs);
  CheckedMerge(room, defs, other);
  CheckDisjointMerge(room + defs, other, bytes);
  return 0;
}
