// The record's body. After the heading come the lengths of the four pieces
// and the pieces: the source's path, the text, the places, the inputs. The places are
// written as text too: a line of counts (files, lines with unknown words,
// runs), the files' paths each ended by a NUL (no path holds one), the
// numbers of the lines with unknown words, then the lines' places in runs:
// "FILE STEP COUNT", COUNT lines of that file, each STEP lines below the one
// before it (the first below line 0). A translation mostly goes down its
// source a line or two at a time, so its places take a few runs.
#include "batch/recordbody.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {

constexpr std::string_view BODY_HEADING = "zanto record 2\n";
constexpr size_t BODY_PIECES = 4;

/// Reads the numbers of a text one at a time, each followed by the
/// separator given.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  template <typename Int>
  bool read(Int& n, char separator, int base = 10) {
    const char* end = text_.data() + text_.size();
    auto [next, ec] = std::from_chars(text_.data(), end, n, base);
    if (ec != std::errc() || next == text_.data() || next == end || *next != separator)
      return false;
    text_.remove_prefix(static_cast<size_t>(next - text_.data()) + 1);
    return true;
  }
  bool readHex(uint64_t& n, char separator) { return read(n, separator, 16); }
  /// The text up to the separator, which is passed.
  bool cut(std::string_view& piece, char separator) {
    size_t at = text_.find(separator);
    if (at == std::string_view::npos) return false;
    piece = text_.substr(0, at);
    text_.remove_prefix(at + 1);
    return true;
  }
  std::string_view rest() const { return text_; }

 private:
  std::string_view text_;
};

/// The runs of the places' lines.
struct Run {
  uint32_t file = 0;
  int64_t step = 0;
  uint64_t count = 0;
};

void AppendRun(std::string& out, const Run& run) {
  out += std::to_string(run.file);
  out += ' ';
  out += std::to_string(run.step);
  out += ' ';
  out += std::to_string(run.count);
  out += '\n';
}

/// Reads the runs into the places' lines; false when they fail a check.
bool ReadRuns(NumberReader& reader, uint64_t runs, size_t lines, Places& places) {
  places.lines.reserve(lines);
  int64_t line = 0;
  for (uint64_t r = 0; r < runs; ++r) {
    Run run;
    if (!reader.read(run.file, ' ') || !reader.read(run.step, ' ') || !reader.read(run.count, '\n'))
      return false;
    if (run.file > places.files.size() || run.count == 0 || run.count > lines - places.lines.size())
      return false;
    for (uint64_t i = 0; i < run.count; ++i) {
      line += run.step;
      if (line < 0 || line > std::numeric_limits<uint32_t>::max()) return false;
      places.lines.push_back({run.file, static_cast<uint32_t>(line)});
    }
  }
  return places.lines.size() == lines;
}

}  // namespace

std::vector<std::string_view> BodyPieces(const RecordRef& record, std::string& heading) {
  heading = BODY_HEADING;
  heading += std::to_string(record.source.size()) + ' ' + std::to_string(record.text.size()) + ' ' +
             std::to_string(record.places.size()) + ' ' + std::to_string(record.inputs.size()) +
             '\n';
  return {heading, record.source, record.text, record.places, record.inputs};
}

bool LooksLikeBody(std::string_view data) {
  return data.starts_with(BODY_HEADING);
}

std::optional<RecordText> DecodeBody(std::string_view body) {
  if (!LooksLikeBody(body)) return std::nullopt;
  NumberReader reader(body.substr(BODY_HEADING.size()));
  uint64_t lengths[BODY_PIECES];
  for (size_t i = 0; i < BODY_PIECES; ++i)
    if (!reader.read(lengths[i], i + 1 == BODY_PIECES ? '\n' : ' ')) return std::nullopt;
  std::string_view rest = reader.rest();
  std::string_view pieces[BODY_PIECES];
  for (size_t i = 0; i < BODY_PIECES; ++i) {
    if (lengths[i] > rest.size()) return std::nullopt;
    pieces[i] = rest.substr(0, lengths[i]);
    rest.remove_prefix(lengths[i]);
  }
  if (!rest.empty()) return std::nullopt;
  RecordText record{std::string(pieces[1]), std::string(pieces[0]), std::string(pieces[2]),
                    std::string(pieces[3])};
  if (!record.places.empty() && !DecodePlaces(record.places, LinesOf(record.text)))
    return std::nullopt;
  if (!record.inputs.empty() && !DecodeInputs(record.inputs)) return std::nullopt;
  return record;
}

size_t LinesOf(std::string_view text) {
  size_t feeds = 0;
  for (const char *at = text.data(), *end = at + text.size();
       (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)))); ++at)
    ++feeds;
  return feeds + (!text.empty() && text.back() != '\n');
}

std::string EncodePlaces(const Places& places) {
  std::string runs;
  Run run;
  uint32_t last = 0;
  for (const LinePlace& place : places.lines) {
    const int64_t step = int64_t{place.line} - int64_t{last};
    last = place.line;
    if (run.count > 0 && run.file == place.file && run.step == step) {
      ++run.count;
      continue;
    }
    if (run.count > 0) AppendRun(runs, run);
    run = {place.file, step, 1};
  }
  if (run.count > 0) AppendRun(runs, run);
  size_t runCount = 0;
  for (char c : runs) runCount += c == '\n';
  std::string out = std::to_string(places.files.size()) + ' ' +
                    std::to_string(places.unknown.size()) + ' ' + std::to_string(runCount) + '\n';
  for (const std::string& file : places.files) {
    out += file;
    out += '\0';
  }
  for (uint32_t line : places.unknown) out += std::to_string(line) + '\n';
  return out + runs;
}

std::optional<Places> DecodePlaces(std::string_view encoded, size_t lines) {
  NumberReader reader(encoded);
  uint64_t files = 0, unknown = 0, runs = 0;
  if (!reader.read(files, ' ') || !reader.read(unknown, ' ') || !reader.read(runs, '\n'))
    return std::nullopt;
  // Each file, unknown line and run takes a byte at least.
  if (files > encoded.size() || unknown > encoded.size() || runs > encoded.size())
    return std::nullopt;
  Places places;
  for (uint64_t i = 0; i < files; ++i) {
    std::string_view file;
    if (!reader.cut(file, '\0')) return std::nullopt;
    places.files.emplace_back(file);
  }
  for (uint64_t i = 0; i < unknown; ++i) {
    uint32_t line = 0;
    if (!reader.read(line, '\n') || line == 0 || line > lines ||
        (!places.unknown.empty() && line <= places.unknown.back()))
      return std::nullopt;
    places.unknown.push_back(line);
  }
  if (!ReadRuns(reader, runs, lines, places) || !reader.rest().empty()) return std::nullopt;
  return places;
}

// The inputs: a line with their count, then for each its path ended by a
// NUL, its size and its hash in hexadecimal, and a line feed.
std::string EncodeInputs(const std::vector<SourceInput>& inputs) {
  std::string out = std::to_string(inputs.size()) + '\n';
  char hash[17];
  for (const SourceInput& input : inputs) {
    out += input.path;
    out += '\0';
    out += std::to_string(input.size);
    out += ' ';
    auto end = std::to_chars(hash, hash + 16, input.hash, 16).ptr;
    out.append(hash, end);
    out += '\n';
  }
  return out;
}

std::optional<std::vector<SourceInput>> DecodeInputs(std::string_view encoded) {
  NumberReader reader(encoded);
  uint64_t count = 0;
  if (!reader.read(count, '\n') || count > encoded.size()) return std::nullopt;
  std::vector<SourceInput> inputs;
  for (uint64_t i = 0; i < count; ++i) {
    SourceInput input;
    std::string_view path;
    if (!reader.cut(path, '\0') || !reader.read(input.size, ' ') ||
        !reader.readHex(input.hash, '\n'))
      return std::nullopt;
    input.path = path;
    inputs.push_back(std::move(input));
  }
  if (!reader.rest().empty()) return std::nullopt;
  return inputs;
}
