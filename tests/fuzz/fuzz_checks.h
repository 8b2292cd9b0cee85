// What the fuzz targets share: one scratch folder per process (removed at
// exit), a way to lay out a run's files in it, a guard that keeps fuzzed names
// inside it, and the checks every run must pass beyond its exit status.
//
// The checks, run on each input:
//   - the status is 0 or 1, and a status of 1 comes with a message after the
//     banner (on standard error, or the command-file message on standard
//     output);
//   - the same input run again in-process, from the same files, gives the
//     same output, messages and status;
//   - in batch mode every file the run leaves besides its inputs is an output
//     it reported, byte-equal to the translation of a single run on that file,
//     with as many markers as it reported, or that output's record
//     (DIR/.zanto/NAME), a gzip member that holds that translation: no
//     temporary file or journal is left and no output is partial; the summary
//     counts the files reported and their markers.
// A failed check prints what it found and aborts, which the fuzzer records.
#pragma once

#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/zanto.h"
#include "statements/translate.h"

namespace fuzz {

namespace fs = std::filesystem;

inline const std::string kBanner = "ZANTO -- QEX to VYR source code translator\n";
inline const std::string kMarker = ";============ ";

/// The folder the process started in; every check returns to it, so that
/// the fuzzer finds its corpus and writes its findings where it was told.
inline const fs::path& Home() {
  static const fs::path* home = new fs::path(fs::current_path());
  return *home;
}

/// The process's scratch folder: made on first use in the temporary folder,
/// removed with everything in it when the process exits. (Kept on the heap so
/// that it is still there when the exit handler runs.)
inline const fs::path& Scratch() {
  static const fs::path* path = [] {
    Home();
    std::string pattern = (fs::temp_directory_path() / "zanto_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::current_path(Home(), ec);
      fs::remove_all(Scratch(), ec);
    });
    return new fs::path(pattern);
  }();
  return *path;
}

/// The folder a run works in, inside the scratch folder.
inline fs::path RunFolder() {
  return Scratch() / "run";
}

/// The input cut at its NUL characters into at most `most` pieces; what
/// follows the last piece's NUL is dropped.
inline std::vector<std::string> SplitAtNul(const std::string& text, size_t most) {
  std::vector<std::string> pieces;
  for (size_t start = 0; pieces.size() < most;) {
    size_t cut = text.find('\0', start);
    pieces.push_back(text.substr(start, cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  return pieces;
}

/// The files of a run: path (with '/' separators, relative to the run
/// folder) to bytes.
using Files = std::map<std::string, std::string>;

/// Empties the run folder, writes the files into it and makes it current.
inline void LayOut(const Files& files) {
  std::error_code ec;
  fs::current_path(Scratch());
  fs::remove_all(RunFolder(), ec);
  fs::create_directories(RunFolder());
  fs::current_path(RunFolder());
  for (const auto& [path, bytes] : files) {
    fs::path file(path);
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
}

/// Keeps fuzzed names inside the run folder: a separator that would begin a
/// name (at the start of the text, after a blank, a quote, '@' or an opening
/// parenthesis) becomes '_', and so does the first dot of "..". A word of the
/// command line that begins with '-' has all its separators replaced, since
/// the folder it may name is no name in the sense above.
inline std::string Confined(std::string text, bool commandLineWord = false) {
  bool switchWord = commandLineWord && !text.empty() && text[0] == '-';
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '/' && c != '\\') {
      if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') text[i] = '_';
      continue;
    }
    char before = i == 0 ? ' ' : text[i - 1];
    if (switchWord || i == 0 || before == ' ' || before == '\t' || before == '\n' ||
        before == '\r' || before == '"' || before == '\'' || before == '@' || before == '(' ||
        before == ':' || before == '\0')
      text[i] = '_';
  }
  return text;
}

struct Outcome {
  int status = 0;
  std::string out, err;
  bool operator==(const Outcome&) const = default;
};

inline Outcome RunOnce(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Outcome outcome;
  outcome.status = Run(args, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

[[noreturn]] inline void Fail(const std::string& what, const std::vector<std::string>& args,
                              const Outcome& outcome) {
  std::fprintf(stderr, "\n*** %s\n*** command line:", what.c_str());
  for (const std::string& arg : args) std::fprintf(stderr, " [%s]", arg.c_str());
  std::fprintf(stderr, "\n*** status %d\n*** stdout:\n%s\n*** stderr:\n%s\n", outcome.status,
               outcome.out.c_str(), outcome.err.c_str());
  std::error_code ec;
  fs::current_path(Home(), ec);
  std::abort();
}

/// Whether the run is verbose and in batch mode, read from its switch words
/// as the switch table takes them: 'v' alone, 'o' with the rest of its word.
struct Mode {
  bool verbose = false;
  bool batch = false;
  bool writesNothing = false;  ///< -n, --dry-run, --status, --undo: a batch that changes nothing
};

inline Mode ModeOf(const std::vector<std::string>& args) {
  Mode mode;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--dry-run" || arg == "--status" || arg == "--undo") mode.writesNothing = true;
    if (arg.size() < 2 || arg[0] != '-' || arg[1] == '-') continue;
    for (size_t j = 1; j < arg.size(); ++j) {
      if (arg[j] == 'v') mode.verbose = true;
      if (arg[j] == 'n') mode.writesNothing = true;
      if (arg[j] == 'o') {
        mode.batch = true;
        break;
      }
    }
  }
  return mode;
}

/// The markers of work left in a text, wherever they stand in a line.
inline size_t Markers(const std::string& text) {
  size_t count = 0;
  for (size_t at = text.find(kMarker); at != std::string::npos;
       at = text.find(kMarker, at + kMarker.size()))
    ++count;
  return count;
}

/// What one gzip member holds.
struct GzipMember {
  std::string data, comment;
  bool hasComment = false;  ///< whether the header holds a comment
};

/// The data and header comment of the gzip member that the bytes are, whole
/// and unchanged (its CRC-32 and length agree, nothing follows it); nothing
/// when they are anything else.
inline std::optional<GzipMember> Gunzip(const std::string& bytes) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return std::nullopt;
  std::vector<unsigned char> comment(1 << 16);
  gz_header header{};
  header.comment = comment.data();
  header.comm_max = static_cast<uInt>(comment.size() - 1);
  inflateGetHeader(&z, &header);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  GzipMember member;
  int status = Z_OK;
  while (status == Z_OK) {
    char block[4096];
    z.next_out = reinterpret_cast<Bytef*>(block);
    z.avail_out = sizeof block;
    status = inflate(&z, Z_NO_FLUSH);
    member.data.append(block, sizeof block - z.avail_out);
  }
  bool whole = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  member.hasComment = header.comment != Z_NULL;
  if (member.hasComment) member.comment = reinterpret_cast<const char*>(comment.data());
  return member;
}

/// What a record holds.
struct RecordBody {
  std::string source, text, places, inputs;
};

/// The record a gzip member's data and comment hold: in the form of this
/// version, no comment and data that is a heading, a line of the lengths of
/// the source path, the text, the places and the inputs, then those pieces; in
/// the form of earlier versions, the source in the comment and the text as the data.
/// Nothing when the member holds no record.
inline std::optional<RecordBody> RecordIn(const GzipMember& member) {
  if (member.hasComment) return RecordBody{member.comment, member.data, "", ""};
  const std::string heading = "zanto record 2\n";
  const std::string& data = member.data;
  if (data.compare(0, heading.size(), heading) != 0) return std::nullopt;
  size_t lineEnd = data.find('\n', heading.size());
  if (lineEnd == std::string::npos) return std::nullopt;
  std::istringstream line(data.substr(heading.size(), lineEnd - heading.size()));
  size_t source = 0, text = 0, places = 0, inputs = 0;
  if (!(line >> source >> text >> places >> inputs)) return std::nullopt;
  std::string rest = data.substr(lineEnd + 1);
  if (source + text + places + inputs != rest.size()) return std::nullopt;
  return RecordBody{rest.substr(0, source), rest.substr(source, text),
                    rest.substr(source + text, places), rest.substr(source + text + places)};
}

/// The data of a record of this version's form.
inline std::string RecordData(const std::string& source, const std::string& text) {
  return "zanto record 2\n" + std::to_string(source.size()) + " " + std::to_string(text.size()) +
         " 0 0\n" + source + text;
}

/// The gzip member of the data, with the comment in its header.
inline std::string Gzip(const std::string& data, const std::string& comment) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string commentText = comment;
  gz_header header{};
  if (!comment.empty()) header.comment = reinterpret_cast<Bytef*>(commentText.data());
  deflateSetHeader(&z, &header);
  std::string bytes(deflateBound(&z, data.size()) + comment.size() + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(bytes.data());
  z.avail_out = static_cast<uInt>(bytes.size());
  deflate(&z, Z_FINISH);
  bytes.resize(z.total_out);
  deflateEnd(&z);
  return bytes;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The status and the messages of any run.
inline void CheckOutcome(const std::vector<std::string>& args, const Outcome& outcome) {
  if (outcome.status != 0 && outcome.status != 1) Fail("status neither 0 nor 1", args, outcome);
  if (outcome.err.compare(0, kBanner.size(), kBanner) != 0)
    Fail("standard error does not begin with the banner", args, outcome);
  if (outcome.status == 1 && outcome.err.size() == kBanner.size() &&
      outcome.out.rfind("Can't open command file ") == std::string::npos)
    Fail("status 1 without a message", args, outcome);
}

/// The words a batch's line puts between an output's name and its counts.
inline const std::regex kStateWords(
    R"(( unchanged| kept as changed by hand| merged with the changes made by hand| kept: )"
    R"(read-only| kept: conflicts not resolved| adopted| already recorded)"
    R"(| with [1-9]\d* conflicts? to resolve)$)");

/// The record a batch keeps of the output at path: DIR/.zanto/NAME.
inline fs::path RecordOf(const fs::path& path) {
  return path.parent_path() / ".zanto" / path.filename();
}

/// "1 marked line", "2 marked lines".
inline std::string Counted(size_t n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

/// A name as a batch shows it, back as it is: a name that holds a control
/// character is shown in double quotes with its escapes (\a \b \t \n \v \f
/// \r, \" and \\, and \ooo for the other control characters); any other
/// is shown as it is.
inline std::string Unquoted(const std::string& shown) {
  if (shown.size() < 2 || shown.front() != '"' || shown.back() != '"') return shown;
  static const std::string kLetters = "abtnvfr";
  static const char kCodes[] = {'\a', '\b', '\t', '\n', '\v', '\f', '\r'};
  const size_t end = shown.size() - 1;  // the closing quote
  std::string name;
  bool control = false;
  for (size_t i = 1; i < end; ++i) {
    char c = shown[i];
    if (c == '\\' && i + 1 < end) {
      char e = shown[++i];
      size_t letter = kLetters.find(e);
      if (letter != std::string::npos) {
        c = kCodes[letter];
      } else if (e >= '0' && e <= '7' && i + 2 < end) {
        c = static_cast<char>(((e - '0') << 6) | ((shown[i + 1] - '0') << 3) |
                              (shown[i + 2] - '0'));
        i += 2;
      } else {
        c = e;  // an escaped quote or backslash
      }
    }
    control = control || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    name += c;
  }
  return control ? name : shown;
}

/// The files of a batch: every file in the run folder that is not an input
/// must be an output the run reported, equal to a single run's translation,
/// or that output's record, a gzip member that holds it.
inline void CheckBatch(const std::vector<std::string>& args, const Files& inputs,
                       const Outcome& outcome) {
  // Names may hold any character but a line feed, a carriage return too.
  static const std::regex done(
      R"(^([\s\S]*) -> ([\s\S]*) \((\d+) marked lines?(, [1-9]\d* warnings?)?\)$)");
  static const std::regex summary(R"(^(\d+) of \d+ files? translated, (\d+) marked lines? left, )"
                                  R"(\d+ warnings?\.$)");
  Mode mode = ModeOf(args);
  std::map<std::string, std::string> reported;  // output path to source name
  std::set<std::string> records;                // the records of the outputs reported
  size_t translated = 0, marked = 0;
  std::string summed;
  std::istringstream lines(outcome.err);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, summary)) summed = line;
    if (!std::regex_match(line, match, done)) continue;
    std::string name = Unquoted(match[1]), shown = match[2];
    // The state words, if any, end what the line shows; a name that itself
    // ends in such words is taken whole when a file of that name exists.
    std::smatch state;
    if (!fs::is_regular_file(fs::path(Unquoted(shown))) &&
        std::regex_search(shown, state, kStateWords))
      shown.erase(state.position(0));
    shown = Unquoted(shown);
    fs::path path = fs::path(shown).lexically_normal();
    std::vector<std::string> single{"zanto"};
    if (mode.verbose) single.push_back("-v");
    single.push_back(name);
    Outcome alone = RunOnce(single);
    if (alone.status != 0) Fail(name + " translated in the batch but not alone", args, outcome);
    if (!fs::is_regular_file(path)) Fail("reported output " + shown + " is missing", args, outcome);
    if (ReadFile(path) != alone.out)
      Fail("output " + shown + " differs from the single run of " + name, args, outcome);
    const size_t markers = Markers(alone.out);
    if (std::to_string(markers) != match[3].str())
      Fail("wrong count of marked lines for " + name, args, outcome);
    std::optional<RecordBody> record;
    if (fs::is_regular_file(RecordOf(path)))
      if (std::optional<GzipMember> member = Gunzip(ReadFile(RecordOf(path))))
        record = RecordIn(*member);
    if (!record || record->text != alone.out)
      Fail("the record of " + shown + " is not the translation of " + name, args, outcome);
    reported[path.generic_string()] = name;
    records.insert(RecordOf(path).lexically_normal().generic_string());
    ++translated;
    marked += markers;
  }
  // The outputs of files not translated count too, as they stand: the
  // summary's figure is then at least the one of the files reported.
  bool failed = outcome.err.find(": not translated\n") != std::string::npos;
  if (mode.batch && !reported.empty()) {
    std::smatch match;
    if (!std::regex_match(summed, match, summary) || match[1] != std::to_string(translated) ||
        (failed ? std::strtoull(match[2].str().c_str(), nullptr, 10) < marked
                : match[2] != std::to_string(marked)))
      Fail("the summary does not count the " + Counted(translated, "file") +
               " reported and their " + Counted(marked, "marked line"),
           args, outcome);
  }
  for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_directory()) continue;
    std::string path = fs::relative(it->path(), ".").lexically_normal().generic_string();
    if (inputs.count(path) || reported.count(path) || records.count(path)) continue;
    // The record folder's note of the files whose run failed, when one did.
    if (failed && fs::path(path).filename() == ".zanto-failed" &&
        fs::path(path).parent_path().filename() == ".zanto")
      continue;
    Fail("file left behind: " + path, args, outcome);
  }
}

/// A preview, a status or an undo over a folder no batch wrote: no file
/// besides the inputs may be there afterwards, not even the folder.
inline void CheckNothingWritten(const std::vector<std::string>& args, const Files& inputs,
                                const Outcome& outcome) {
  for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator();
       ++it) {
    std::string path = fs::relative(it->path(), ".").lexically_normal().generic_string();
    if (inputs.count(path)) continue;
    // A folder holding an input was laid out with it.
    auto after = inputs.lower_bound(path + "/");
    if (it->is_directory() && after != inputs.end() && after->first.rfind(path + "/", 0) == 0)
      continue;
    Fail("a run that changes nothing left " + path, args, outcome);
  }
}

/// Runs the command line on the files twice, each time from the same files,
/// and checks both runs.
inline void CheckRun(const std::vector<std::string>& args, const Files& files) {
  LayOut(files);
  Outcome first = RunOnce(args);
  CheckOutcome(args, first);
  Mode mode = ModeOf(args);
  if (mode.batch && mode.writesNothing) CheckNothingWritten(args, files, first);
  if (mode.batch && !mode.writesNothing) CheckBatch(args, files, first);
  LayOut(files);
  Outcome second = RunOnce(args);
  if (second != first) Fail("a second run of the same input differs", args, second);
  fs::current_path(Home());
}

}  // namespace fuzz
