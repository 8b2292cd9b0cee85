// A coverage-guided fuzz target for re-runs of a batch: a small game is
// translated into a folder, some outputs are then changed by hand, some
// sources changed, and some records, the journal or the record folder
// damaged; a second batch over the same folder must keep every hand change,
// tell the truth about each output, and end normally whatever it finds on the
// disk. The three-way merge the batch uses is checked on its own as well.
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
//   4. the damage: bits 0-1 the record folder (1 a symbolic link to a folder
//      elsewhere, 2 a file, 3 a symbolic link to the output folder); bits 2-4
//      the journal (see JournalKind); bit 5 the second batch runs with
//      --adopt. Then for each output a byte for its record (see
//      DamageRecord), then a byte for each record cut short or with a bit
//      flipped (where), then, when there is a journal, a byte for it (which
//      output, which form, what it notes).
//   5. eight bytes for a merge of two changes on line ranges apart: where
//      they are, then how many new lines each side puts there and which.
// After the second batch, with the translations single runs give of the
// changed sources, every output, its record and its line in the report must
// be what the rules of a re-run make of them (see CheckSecondBatch).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "batch/merge.h"
#include "fuzz_checks.h"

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
                                  "||||||| base\n",
                                  "=======\r\n",
                                  "<<<<<<<\n",
                                  "======= \n",
                                  ";============ left for later\n",
                                  "(Print msg1) ;============ after a word\n"};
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

/// How many times each line occurs in the text, the CR of a CR LF end left
/// out (the merge compares lines so, and gives the lines it takes from one
/// side the other side's CR LF ends); with `loose`, a line counts without its
/// line feed.
std::map<std::string, long> LineCounts(const std::string& text, bool loose) {
  std::map<std::string, long> counts;
  for (std::string line : SplitLines(text)) {
    bool ended = !line.empty() && line.back() == '\n';
    if (ended) line.pop_back();
    // A conflict hunk may end a side's last line, a bare CR too, with a line feed.
    if ((ended || loose) && !line.empty() && line.back() == '\r') line.pop_back();
    if (ended && !loose) line += '\n';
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

/// Whether a line of the text marks a conflict: one that begins with
/// "<<<<<<< ", "||||||| " or ">>>>>>> ", or is "=======" (before a CR LF too).
bool HasConflictMarkers(const std::string& text) {
  for (std::string line : SplitLines(text)) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "=======" || line.rfind("<<<<<<< ", 0) == 0 || line.rfind("||||||| ", 0) == 0 ||
        line.rfind(">>>>>>> ", 0) == 0)
      return true;
  }
  return false;
}

/// The text with the CR of every CR LF end left out.
std::string WithoutCRs(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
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
  MergeResult merged =
      Merge3(base, ours, theirs, {.ours = "ours", .base = "base", .theirs = "theirs"});
  MergeResult swapped =
      Merge3(base, theirs, ours, {.ours = "theirs", .base = "base", .theirs = "ours"});
  bool loose = merged.conflicts > 0;
  if (auto line = LostLine(base, ours, merged.text, loose))
    FailMerge("a line ours added is lost: " + *line, base, ours, theirs, merged);
  if (auto line = LostLine(base, theirs, merged.text, loose))
    FailMerge("a line theirs added is lost: " + *line, base, ours, theirs, merged);
  if (swapped.conflicts != merged.conflicts)
    FailMerge("swapping the sides changes the conflicts to " + std::to_string(swapped.conflicts),
              base, ours, theirs, merged);
  // The hand side gives the line ends, so the sides swapped may differ in the
  // CR of a CR LF end, and in nothing else.
  if (merged.conflicts == 0 && WithoutCRs(swapped.text) != WithoutCRs(merged.text))
    FailMerge("swapping the sides changes the merge to\n" + swapped.text, base, ours, theirs,
              merged);
  return merged;
}

/// Merging where one side or both are the same text gives that text exactly.
void CheckMergeIdentities(const std::string& base, const std::string& other) {
  for (int which = 0; which < 3; ++which) {
    const std::string& ours = which == 1 ? base : other;
    const std::string& theirs = which == 2 ? base : other;
    MergeResult merged =
        Merge3(base, ours, theirs, {.ours = "ours", .base = "base", .theirs = "theirs"});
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
  // Lines are told apart as the merge tells them: without the CR of a CR LF end.
  for (std::string line : SplitLines(baseText)) {
    if (line.back() != '\n') line += '\n';
    if (base.size() < MAX_MERGE_BASE && seen.insert(WithoutCRs(line)).second &&
        line.find('\r') == std::string::npos)
      base.push_back(line);
  }
  for (std::string line : SplitLines(newText)) {
    if (line.back() != '\n') line += '\n';
    // A line with a CR LF end could become a side's first line, and so give
    // every line the merge takes from the other side that end: lines with a
    // CR are left out of the base and the new lines alike.
    if (!seen.count(WithoutCRs(line)) && line.find('\r') == std::string::npos)
      fresh.push_back(line);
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

  std::string name() const { return fs::path(output).filename().string(); }
};

/// What stands at a path, links not followed.
struct Entry {
  enum Kind { None, File, Folder, Link, Other } kind = None;
  std::string bytes;  ///< a file's bytes, a link's target
  mode_t mode = 0;
  bool operator==(const Entry&) const = default;
};

Entry EntryAt(const fs::path& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return {Entry::File, fuzz::ReadFile(path), st.st_mode & 07777};
  if (S_ISDIR(st.st_mode)) return {Entry::Folder, "", st.st_mode & 07777};
  std::error_code ec;
  if (S_ISLNK(st.st_mode)) return {Entry::Link, fs::read_symlink(path, ec).string(), 0};
  return {Entry::Other, "", 0};
}

/// Everything in the folder, by path, links not followed.
std::map<std::string, Entry> Tree(const fs::path& folder) {
  std::map<std::string, Entry> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    tree[entry.path().lexically_normal().generic_string()] = EntryAt(entry.path());
  return tree;
}

/// A record as a re-run finds it: a regular file that is one whole gzip
/// member, or a text in the plain form of earlier versions (no gzip magic),
/// is good; anything else in its place is damaged.
struct RecordView {
  enum Kind { Missing, Good, Damaged } kind = Missing;
  std::string text;  ///< a good record's text
};

RecordView ViewOf(const Entry& entry) {
  if (entry.kind == Entry::None) return {};
  if (entry.kind != Entry::File) return {RecordView::Damaged, ""};
  const std::string& bytes = entry.bytes;
  if (bytes.size() < 2 || bytes[0] != '\x1f' || bytes[1] != '\x8b')
    return {RecordView::Good, bytes};
  if (auto member = fuzz::Gunzip(bytes))
    if (auto record = fuzz::RecordIn(*member)) return {RecordView::Good, record->text};
  return {RecordView::Damaged, ""};
}

/// A record as it must stand after a run: written, a gzip member of the text,
/// the source and the places, with nothing in its header, or else exactly as
/// it stood.
struct RecordAfter {
  bool written = false;
  std::string text, source;
  Entry same;
};

/// Why the record at path is not as expected; empty when it is.
std::string RecordMismatch(const RecordAfter& want, const fs::path& path) {
  Entry entry = EntryAt(path);
  if (!want.written) return entry == want.same ? "" : "it changed";
  if (entry.kind != Entry::File) return "it is no file";
  std::optional<fuzz::GzipMember> member = fuzz::Gunzip(entry.bytes);
  if (!member) return "it is no whole gzip member";
  if (member->hasComment) return "its header holds a comment";
  std::optional<fuzz::RecordBody> record = fuzz::RecordIn(*member);
  if (!record) return "it holds no record";
  if (record->text != want.text) return "it does not hold the text expected";
  if (record->source != want.source)
    return "its source is " + record->source + ", not " + want.source;
  return "";
}

/// One line of the report as expected: the whole line, or what begins it.
struct ReportLine {
  std::string text;
  bool prefix = false;
};

/// What a re-run must make of one file.
struct Expected {
  std::vector<ReportLine> lines;  ///< its lines in the report; a translated file's last one is
                                  ///< cut before its warnings
  bool translated = false;
  std::string conflictOf;  ///< the output, when it is listed among the conflicts
  long marked = 0;         ///< the markers of the output as it stands after the run
  FileState out;           ///< the output after the batch
  RecordAfter record;      ///< its record after the batch
};

/// Whether `line` is `head` followed by the end of a file's line: ")", or
/// ", W warnings)" with W > 0.
bool EndsFileLine(const std::string& line, const std::string& head) {
  static const std::regex tail(R"(^(, 1 warning|, ([2-9]|[1-9]\d+) warnings)?\)$)");
  return line.compare(0, head.size(), head) == 0 &&
         std::regex_match(line.substr(head.size()), tail);
}

/// The merge the batch makes of an output changed by hand and its new
/// translation, from the earlier translation (the record).
MergeResult BatchMerge(const Unit& unit, const std::string& source, const std::string& base,
                       const std::string& hand, const std::string& next) {
  return Merge3(base, hand, next,
                {.ours = unit.output + " as changed by hand",
                 .base = "the earlier translation of " + source,
                 .theirs = "the new translation of " + source});
}

/// What an output found as it stands, with its record, is before a re-run.
struct Before {
  FileState out;
  Entry recordEntry;
  RecordView record;
  RecordAfter recordAsIs;  ///< the record, should the run not write it
};

/// The source's path relative to the output folder, as a record keeps it.
std::string SourceFromFolder(const Unit& unit, const std::string& source) {
  std::string up;
  for (const auto& part : fs::path(unit.output).parent_path()) up += "../", (void)part;
  return up + fs::path(source).filename().string();
}

/// The state words and what becomes of an output that exists and holds no
/// conflict, by its record; `refusal` is set when the file is not translated.
std::string StateByRecord(const Unit& unit, const std::string& source, const std::string& next,
                          const Before& before, bool adopt, Expected& expect, bool& writeRecord,
                          std::string& refusal) {
  const std::string& text = before.out.text;
  const std::string keeps = "; zanto --adopt keeps " + unit.output + " as it stands";
  if (before.record.kind != RecordView::Good) {
    if (adopt) {
      writeRecord = true;
      long differ = text == next ? 0 : LinesDiffering(next, text);
      if (differ == 0) return " adopted";
      return " adopted; " + std::to_string(differ) +
             (differ == 1 ? " line differs from the translation and counts"
                          : " lines differ from the translation and count") +
             " as changed by hand";
    }
    if (before.record.kind == RecordView::Damaged) {
      refusal =
          "Can't write " + unit.output + ": its record " + unit.record + " is damaged" + keeps;
      return "";
    }
    if (text != next) {
      refusal = "Can't write " + unit.output + ": zanto has no record of it" + keeps;
      return "";
    }
    writeRecord = true;
    return " unchanged";
  }
  const std::string& base = before.record.text;
  if (adopt) return " already recorded";
  if (text == base) {
    if (next == base) return " unchanged";
    expect.out.text = next;
    writeRecord = true;
    return "";
  }
  if (next == base) return " kept as changed by hand";
  CheckedMerge(base, text, next);
  MergeResult merged = BatchMerge(unit, source, base, text, next);
  expect.out.text = merged.text;
  writeRecord = true;
  if (merged.conflicts == 0) return " merged with the changes made by hand";
  expect.conflictOf = unit.output;
  return " with " + fuzz::Counted(static_cast<size_t>(merged.conflicts), "conflict") +
         " to resolve";
}

/// What re-running the batch must make of one file, from the output and its
/// record as they stand before, and the file's translation by a single run
/// (`next`, nothing when that run fails).
Expected Expect(const Unit& unit, const std::string& source, const std::optional<std::string>& next,
                const Before& before, bool adopt) {
  Expected expect;
  expect.out = before.out;
  expect.record = before.recordAsIs;
  auto notTranslated = [&](std::vector<ReportLine> lines) {
    lines.push_back({source + ": not translated"});
    expect.lines = std::move(lines);
    expect.marked = expect.out.exists ? static_cast<long>(fuzz::Markers(expect.out.text)) : 0;
    return expect;
  };
  if (!next) return notTranslated({});
  std::string state, refusal;
  bool writeRecord = false;
  if (!before.out.exists) {
    expect.out = {true, *next, 0};
    writeRecord = true;
  } else if (HasConflictMarkers(before.out.text)) {
    state = " kept: conflicts not resolved";
    expect.conflictOf = unit.output;
  } else if ((before.out.mode & S_IWUSR) == 0) {
    state = " kept: read-only";
  } else {
    state = StateByRecord(unit, source, *next, before, adopt, expect, writeRecord, refusal);
    if (!refusal.empty()) return notTranslated({{refusal}});
  }
  // A folder standing where the record goes is damage that the run clears
  // away (moved aside when it holds anything) before it writes the record.
  if (writeRecord) expect.record = {true, *next, SourceFromFolder(unit, source), {}};
  // Any other good record is brought up to date with its source's path, its
  // text left as it is.
  else if (before.record.kind == RecordView::Good)
    expect.record = {true, before.record.text, SourceFromFolder(unit, source), {}};
  expect.translated = true;
  expect.marked = static_cast<long>(fuzz::Markers(expect.out.text));
  expect.lines = {{source + " -> " + unit.output + state + " (" +
                   fuzz::Counted(static_cast<size_t>(expect.marked), "marked line")}};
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

/// The record folder of the game's outputs.
fs::path RecordFolderOf(const Game& game) {
  return fs::path(game.units[0].record).parent_path();
}

fs::path JournalOf(const Game& game) {
  return RecordFolderOf(game) / ".zanto-journal";
}

/// Damages the unit's record as the byte says (bits 0-2; the others say
/// more): 1 garbage in its place, with a gzip member's first bytes (bit 3) or
/// plain; 2 the record cut short; 3 a bit of one of its bytes flipped; 4 a
/// folder in its place, holding a file (bit 3) or empty; 5 its text in a
/// form of earlier versions, a gzip member with the source in its header's
/// comment (bit 3) or plain; 6 bytes after its member; 7 a symbolic
/// link in its place, to its output (bit 3) or to a file outside the folders.
void DamageRecord(const Unit& unit, unsigned how, const std::string& junk, Bytes& bytes) {
  fs::path path = unit.record;
  fs::create_directories(path.parent_path());
  Entry entry = EntryAt(path);
  std::string& data = entry.bytes;
  bool file = entry.kind == Entry::File;
  switch (how & 7) {
    case 0:
      return;
    case 1:
      fs::remove_all(path);
      WriteFile(path, std::string(how & 8 ? "\x1f\x8b" : "; no record\n") + junk);
      return;
    case 2:
      if (file) WriteFile(path, data.substr(0, bytes.next() * data.size() / 256));
      return;
    case 3:
      if (file && !data.empty()) {
        data[bytes.next() * data.size() / 256] ^= static_cast<char>(1 << ((how >> 3) & 7));
        WriteFile(path, data);
      }
      return;
    case 4:
      fs::remove_all(path);
      fs::create_directory(path);
      if (how & 8) WriteFile(path / "inside", junk);
      return;
    case 5:
      if (file)
        if (auto member = fuzz::Gunzip(data))
          if (auto record = fuzz::RecordIn(*member))
            WriteFile(path, how & 8 ? fuzz::Gzip(record->text, record->source) : record->text);
      return;
    case 6:
      if (file) WriteFile(path, data + std::string(1 + ((how >> 3) & 3), '\n'));
      return;
    default:
      fs::remove_all(path);
      fs::create_symlink(how & 8 ? fs::path("..") / unit.name() : fs::absolute("outside.txt"),
                         path);
  }
}

/// What the journal is made to be before the second batch.
enum JournalKind {
  NoJournal,
  Garbage,     ///< bytes that are no journal
  CutShort,    ///< a journal in gzip form, cut short
  BadLengths,  ///< lengths that overflow or are negative
  AFolder,     ///< an empty folder in its place
  Completes,   ///< a whole journal of an output that holds the text it notes
  Stale,       ///< a whole journal of an output that does not hold the text it notes
  BadName,     ///< a whole journal that names a path, not an output
};

/// Lengths that no journal can hold, in the forms of this version and of
/// earlier ones.
const char* const BAD_LENGTHS[] = {
    "zanto journal 1\n7 18446744073709551613 1\n",
    "zanto journal 1\n7 -3 1\n",
    "zanto journal 2\n7 0 18446744073709551613 1\n",
    "zanto journal 2\n7 -3 1 0\n",
    "zanto journal 2\n18446744073709551615 18446744073709551615 2 0\n",
    "zanto journal 2\n7 0 99999999999999999999999 1\n"};

/// The journal of an update of the output `name` to the text `out` and its
/// record to `record`: in gzip form (bit 0 of `form`) or plain, in the form
/// of this version, its record a body of its own and no run noted (bit 2), or of earlier
/// ones, which noted the record's source and text as pieces (neither bit) or
/// no source (bit 1).
std::string JournalText(unsigned form, const std::string& name, const std::string& source,
                        const std::string& record, const std::string& out) {
  auto size = [](const std::string& text) { return std::to_string(text.size()); };
  const std::string body = fuzz::RecordData(source, record);
  std::string text = form & 2 ? "zanto journal 1\n" + size(name) + " " + size(record) + " " +
                                    size(out) + "\n" + name + record + out
                     : form & 4
                         ? "zanto journal 4\n0\n" + size(name) + " " + size(body) + " " +
                               size(out) + "\n" + name + body + out
                         : "zanto journal 2\n" + size(name) + " " + size(source) + " " +
                               size(record) + " " + size(out) + "\n" + name + source + record + out;
  return form & 1 ? fuzz::Gzip(text, "") : text;
}

/// What the journal does to the second batch.
struct JournalEffect {
  bool damaged = false;  ///< the run must say that it is damaged
  int completes = -1;    ///< the unit whose record it completes
  RecordAfter record;    ///< ... with that record
  bool mayStay = false;  ///< the record cannot be written: the journal stays
  std::string bytes;     ///< the journal's bytes
};

/// Writes the journal of the kind given, for one of the outputs as they
/// stand, as the next byte says.
JournalEffect WriteJournal(const Game& game, unsigned kind, Bytes& bytes, const std::string& junk,
                           const std::vector<Before>& before) {
  JournalEffect effect;
  if (kind == NoJournal) return effect;
  unsigned more = bytes.next();
  size_t index = more % game.units.size();
  const Unit& unit = game.units[index];
  const std::string& out = before[index].out.text;
  std::string source = SourceFromFolder(unit, unit.source);
  std::string record = more & 0x40 ? out : out + "; by a killed run\n";
  unsigned form = ((more >> 4) & 3) | (more & 0x80 ? 4 : 0);
  fs::path path = JournalOf(game);
  fs::create_directories(path.parent_path());
  std::string text;
  effect.damaged = kind != Completes && kind != Stale;
  switch (kind) {
    case Garbage:
      text = "\x01" + junk;
      break;
    case CutShort:
      text = JournalText(1, unit.name(), source, record, out);
      text.resize(more * text.size() / 256);
      break;
    case BadLengths:
      text = BAD_LENGTHS[more % std::size(BAD_LENGTHS)] + unit.name() + "x";
      if (more & 0x10) text = fuzz::Gzip(text, "");
      break;
    case AFolder:
      fs::create_directory(path);
      return effect;
    case Completes:
      text = JournalText(form, unit.name(), source, record, out);
      if (before[index].out.exists) {
        effect.completes = static_cast<int>(index);
        effect.record = {true, record, form & 2 ? "" : source, {}};
      }
      break;
    case Stale:
      text = JournalText(form, unit.name(), source, record, out + "x");
      break;
    default:
      text = JournalText(form, (more & 1 ? "../" : "sub/") + unit.name(), source, record, out);
  }
  WriteFile(path, text);
  effect.bytes = text;
  return effect;
}

/// Puts something else in the record folder's place, as bits 0-1 of the
/// damage byte say: 1 a symbolic link to a folder elsewhere that holds the
/// records and a file named as an output, 2 a file, 3 a symbolic link to the
/// output folder. Returns the message the run must end with at once.
std::string DamageRecordFolder(const Game& game, unsigned how, const std::string& junk) {
  if (how == 0) return "";
  fs::path folder = RecordFolderOf(game);
  fs::create_directories(folder);
  std::string start = "Can't use " + folder.generic_string() + ": it is ";
  switch (how) {
    case 1:
      fs::rename(folder, "elsewhere");
      fs::create_symlink(fs::absolute("elsewhere"), folder);
      WriteFile(fs::path("elsewhere") / game.units[0].name(), junk);
      return start + "a symbolic link\n";
    case 2:
      fs::remove_all(folder);
      WriteFile(folder, junk);
      return start + "not a folder\n";
    default:
      fs::remove_all(folder);
      fs::create_symlink(".", folder);
      return start + "a symbolic link\n";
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

/// What a re-run must make of each file named, in the order first named.
struct Plan {
  std::map<size_t, Expected> expected;
  std::vector<size_t> order;       ///< the units, each once
  std::vector<std::string> names;  ///< the name each was first named by
};

Plan ExpectAll(const Game& game, const std::vector<Before>& before, bool verbose, bool adopt) {
  Plan plan;
  for (size_t i = 0; i < game.secondOrder.size(); ++i) {
    size_t index = game.secondOrder[i];
    if (plan.expected.count(index)) continue;  // named before: translated once
    const std::string& name = game.secondNames[i];
    std::vector<std::string> single{"zanto"};
    if (verbose) single.push_back("-v");
    single.push_back(name);
    Outcome alone = fuzz::RunOnce(single);
    std::optional<std::string> next;
    if (alone.status == 0) next = alone.out;
    plan.expected[index] = Expect(game.units[index], name, next, before[index], adopt);
    plan.order.push_back(index);
    plan.names.push_back(name);
  }
  return plan;
}

/// Each output and record after the run: the hand work kept, then the whole
/// of what the rules make.
void CheckFiles(const Game& game, const Plan& plan, const std::vector<Before>& before,
                const Outcome& outcome) {
  const std::vector<std::string>& args = game.secondArgs;
  for (size_t index : plan.order) {
    const Unit& unit = game.units[index];
    const Expected& expect = plan.expected.at(index);
    FileState out = StateOf(unit.output);
    const Before& was = before[index];
    if (was.out.exists && was.record.kind == RecordView::Good) {
      if (auto line =
              LostLine(was.record.text, was.out.text, out.text, HasConflictMarkers(out.text)))
        Fail(unit.output + " lost a line added by hand: " + *line, args, outcome);
    }
    if (out.exists != expect.out.exists || out.text != expect.out.text)
      Fail(unit.output + " is not what a re-run makes of it", args, outcome);
    if (was.out.exists && out.exists && out.mode != was.out.mode)
      Fail(unit.output + " changed its mode", args, outcome);
    std::string mismatch = RecordMismatch(expect.record, unit.record);
    if (!mismatch.empty())
      Fail("the record of " + unit.output + " is not what a re-run makes of it: " + mismatch, args,
           outcome);
  }
}

/// The report: each file's lines in the order named, then the summary; and
/// the status.
void CheckReport(const Game& game, const Plan& plan, const Outcome& outcome) {
  const std::vector<std::string>& args = game.secondArgs;
  std::vector<std::string> got = ReportLines(outcome.err, {plan.names.begin(), plan.names.end()});
  std::vector<std::string> failed, conflicted;
  long translated = 0, marked = 0;
  size_t at = 0;
  bool same = true;
  std::string lines;
  for (size_t i = 0; i < plan.order.size(); ++i) {
    const Expected& expect = plan.expected.at(plan.order[i]);
    for (size_t j = 0; j < expect.lines.size(); ++j, ++at) {
      const ReportLine& line = expect.lines[j];
      bool head = expect.translated && j + 1 == expect.lines.size();
      bool prefix = line.prefix && at < got.size() && got[at].rfind(line.text, 0) == 0;
      same = same && at < got.size() &&
             (head ? EndsFileLine(got[at], line.text) : prefix || got[at] == line.text);
      lines += "\n  " + line.text + (head || line.prefix ? "..." : "");
    }
    if (!expect.translated) failed.push_back(plan.names[i]);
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
  std::vector<std::string> ending{std::to_string(translated) + " of " +
                                  std::to_string(plan.order.size()) + " files translated, " +
                                  fuzz::Counted(static_cast<size_t>(marked), "marked line") +
                                  " left, "};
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
}

/// The journal: said to be damaged when it is, gone after the run unless
/// the record it completes could not be written and no later update took
/// its place.
bool CheckJournal(const Game& game, const Plan& plan, const std::vector<Before>& before,
                  const JournalEffect& journal, const Outcome& outcome) {
  std::string note = "The journal " + JournalOf(game).generic_string() + " is damaged (";
  size_t at = outcome.err.find(note);
  bool said = at != std::string::npos && outcome.err.find("); the update it held is dropped\n",
                                                          at) < outcome.err.find('\n', at);
  if (said != journal.damaged)
    Fail(journal.damaged ? "the damaged journal is not reported" : "a journal is said damaged",
         game.secondArgs, outcome);
  if (!journal.mayStay) return false;
  for (size_t index : plan.order) {
    const Expected& expect = plan.expected.at(index);
    if (before[index].out.exists && expect.out.exists && expect.out.text != before[index].out.text)
      return false;  // an update of an output took the journal's place
  }
  return true;
}

/// Whether the folder is one of kept generations: a folder holding files
/// named as outputs of the game, each a gzip member.
bool HoldsOnlyKeptOutputs(const Game& game, const fs::path& folder) {
  if (!fs::is_directory(fs::symlink_status(folder))) return false;
  for (const auto& entry : fs::directory_iterator(folder)) {
    bool named = false;
    for (const auto& unit : game.units)
      named = named || fs::path(unit.output).filename() == entry.path().filename();
    if (!named || !entry.is_regular_file() || !fuzz::Gunzip(fuzz::ReadFile(entry.path())))
      return false;
  }
  return true;
}

/// The note of the sources whose last run failed: a whole gzip member that
/// names no output translated by the run, and every output of a file it
/// failed to translate.
void CheckFailedRuns(const Game& game, const Plan& plan, const fs::path& path,
                     const std::vector<std::string>& args, const Outcome& outcome) {
  std::optional<fuzz::GzipMember> member = fuzz::Gunzip(fuzz::ReadFile(path));
  const std::string magic = "zanto failed 1\n";
  if (!member || member->hasComment || member->data.compare(0, magic.size(), magic) != 0)
    Fail("the note of failed runs is not whole", args, outcome);
  const std::string& data = member->data;
  for (const auto& [index, expect] : plan.expected) {
    std::string name = fs::path(game.units[index].output).filename().string();
    bool noted = data.find("\n" + name + '\0') != std::string::npos ||
                 data.find(std::string(1, '\0') + name + '\0') != std::string::npos;
    if (expect.translated && noted)
      Fail("the note of failed runs names " + name + ", translated", args, outcome);
    if (!expect.translated && !noted)
      Fail("the note of failed runs lacks " + name + ", not translated", args, outcome);
  }
}

/// The folders: nothing outside the output folder changed; in the record
/// folder only records (and the journal when it stays), in the output folder
/// only outputs and the record folder.
void CheckFolders(const Game& game, const Plan& plan, bool journalStays,
                  const std::map<std::string, Entry>& treeBefore, const Outcome& outcome) {
  const std::vector<std::string>& args = game.secondArgs;
  fs::path recordFolder = RecordFolderOf(game);
  std::string top = recordFolder.parent_path().generic_string() + "/";
  const std::map<std::string, Entry> after = Tree(".");
  for (const auto* tree : {&treeBefore, &after})
    for (const auto& [path, entry] : *tree) {
      if (path.rfind(top, 0) == 0) continue;
      auto was = treeBefore.find(path), now = after.find(path);
      if (was == treeBefore.end() || now == after.end() || !(was->second == now->second))
        Fail(path + ", outside the output folder, changed", args, outcome);
    }
  std::set<std::string> wanted;
  for (const auto& [index, expect] : plan.expected)
    if (expect.record.written || expect.record.same.kind != Entry::None)
      wanted.insert(game.units[index].record);
  if (journalStays) wanted.insert(JournalOf(game).generic_string());
  if (fs::exists(recordFolder)) {
    for (const auto& entry : fs::directory_iterator(recordFolder)) {
      std::string path = entry.path().lexically_normal().generic_string();
      if (entry.path().filename() == ".zanto" && HoldsOnlyKeptOutputs(game, entry.path()))
        continue;  // the generations kept before merges, for --undo
      if (entry.path().filename().string().starts_with(".zanto-damaged-") && entry.is_directory())
        continue;  // a folder that stood where a record goes, moved aside
      if (entry.path().filename() == ".zanto-failed") {
        CheckFailedRuns(game, plan, entry.path(), args, outcome);
        continue;
      }
      if (!wanted.count(path)) Fail("the record folder holds " + path, args, outcome);
    }
    wanted.insert(recordFolder.generic_string());
  }
  for (const auto& [index, expect] : plan.expected)
    if (expect.out.exists) wanted.insert(game.units[index].output);
  for (const auto& entry : fs::directory_iterator(recordFolder.parent_path())) {
    std::string path = entry.path().lexically_normal().generic_string();
    if (!wanted.count(path)) Fail("the output folder holds " + path, args, outcome);
  }
}

/// Checks the second batch against the rules of a re-run: for each file, its
/// report line, its output and its record; for the run, the summary, the
/// status, the empty standard output, what it says of the journal and the
/// folders. A run that must end at once (`fatal`, its message) changes
/// nothing at all.
void CheckSecondBatch(const Game& game, const std::vector<Before>& before, bool verbose, bool adopt,
                      const JournalEffect& journal, const std::string& fatal) {
  const std::vector<std::string>& args = game.secondArgs;
  Plan plan = ExpectAll(game, before, verbose, adopt);
  std::map<std::string, Entry> treeBefore = Tree(".");
  Outcome outcome = fuzz::RunOnce(args);
  fuzz::CheckOutcome(args, outcome);
  if (!outcome.out.empty()) Fail("a batch wrote to standard output", args, outcome);
  if (!fatal.empty()) {
    if (outcome.status != 1 || outcome.err != fuzz::kBanner + fatal)
      Fail("the run does not end at once with: " + fatal, args, outcome);
    if (Tree(".") != treeBefore) Fail("a run that ended at once changed the disk", args, outcome);
    return;
  }
  CheckFiles(game, plan, before, outcome);
  CheckReport(game, plan, outcome);
  bool journalStays = CheckJournal(game, plan, before, journal, outcome);
  CheckFolders(game, plan, journalStays, treeBefore, outcome);
  if (journalStays && EntryAt(JournalOf(game)).bytes != journal.bytes)
    Fail("the journal that stays changed", args, outcome);
}

/// The outputs and records as they stand.
std::vector<Before> Snapshot(const Game& game) {
  std::vector<Before> before;
  for (const Unit& unit : game.units) {
    Entry record = EntryAt(unit.record);
    before.push_back({StateOf(unit.output), record, ViewOf(record), {false, "", "", record}});
  }
  return before;
}

/// The damage that the bytes say, before the second batch: the records, the
/// journal (its effect on the outputs noted in `before`), the record folder.
/// Returns the message the run must end with at once, if any.
std::string Damage(Game& game, Bytes& bytes, const std::string& junk, std::vector<Before>& before,
                   JournalEffect& journal) {
  unsigned damage = bytes.next();
  if (damage & 0x20) game.secondArgs.insert(game.secondArgs.begin() + 1, "--adopt");
  unsigned journalKind = (damage >> 2) & 7;
  WriteFile("outside.txt", "a file outside the output folder\n");
  std::vector<unsigned> hows;
  for (size_t i = 0; i < game.units.size(); ++i) hows.push_back(bytes.next());
  for (size_t i = 0; i < game.units.size(); ++i) DamageRecord(game.units[i], hows[i], junk, bytes);
  before = Snapshot(game);
  journal = WriteJournal(game, journalKind, bytes, junk, before);
  if (journal.completes >= 0) {
    Before& was = before[static_cast<size_t>(journal.completes)];
    if (was.recordEntry.kind == Entry::Folder) {
      journal.mayStay = true;  // the record cannot take its place
    } else {
      was.record = {RecordView::Good, journal.record.text};
      was.recordAsIs = journal.record;
      was.recordEntry = {Entry::File, "", 0};
    }
  }
  return DamageRecordFolder(game, damage & 3, junk);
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

  // Hand work, changed sources, damage, then the second batch.
  EditOutputs(game, bytes);
  ChangeSources(game, bytes);
  if (flags & 0x20) {
    // What a run killed while it wrote a file leaves: the next run removes it.
    fs::create_directories(RecordFolderOf(game));
    WriteFile(RecordFolderOf(game) / ".zanto-tmp-k1LLed", pieces[1]);
  }
  std::vector<Before> before;
  JournalEffect journal;
  std::string fatal = Damage(game, bytes, pieces[1], before, journal);
  CheckSecondBatch(game, before, flags & 0x01, game.secondArgs[1] == "--adopt", journal, fatal);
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
