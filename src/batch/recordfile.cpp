// Records and the journal as gzip members, made with zlib at its fastest
// level: a record is written for every output the batch writes, and the form
// is there to keep text tools out and to show a change, not to save room.
#include "batch/recordfile.h"

#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <new>
#include <vector>

#include "batch/lengthpieces.h"
#include "batch/ownnames.h"

namespace {

/// gzip's own framing in zlib's window-bits convention.
constexpr int GZIP_WINDOW = 15 + 16;
/// The longest header comment read back: a path, far below this.
constexpr size_t MAX_COMMENT = 1 << 16;
constexpr std::string_view JOURNAL_MAGIC = "zanto journal 4\n";
/// The forms of earlier versions: with no source (1), with no generation to
/// keep (2), with the record's source and text as pieces of their own (3).
constexpr std::string_view JOURNAL_MAGIC_1 = "zanto journal 1\n";
constexpr std::string_view JOURNAL_MAGIC_2 = "zanto journal 2\n";
constexpr std::string_view JOURNAL_MAGIC_3 = "zanto journal 3\n";
/// The journal of a rename: a line of the two names' lengths, then the names.
constexpr std::string_view MOVE_JOURNAL_MAGIC = "zanto journal move 1\n";
/// The pieces of a journal: the name, the record's body, the text out; then,
/// for an update that keeps a generation, the text before and its record's
/// body.
constexpr size_t JOURNAL_PIECES = 3, KEEPING_JOURNAL_PIECES = 5;
/// The pieces of the journal of form 3: the name, the record's source and
/// text, the text out; then the text before and its record's source and text.
constexpr size_t JOURNAL_3_PIECES = 4, KEEPING_JOURNAL_3_PIECES = 7;

Bytef* Bytes(std::string_view text) {
  return reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
}

bool IsOutputName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

/// A deflate stream kept for the thread's next record: made once and reset
/// for each, since making one costs far more than compressing a small text.
class Deflater {
 public:
  Deflater() {
    ready_ =
        deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, GZIP_WINDOW, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ready_) deflateEnd(&z_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  /// The stream, reset; null when zlib could not make it.
  z_stream* fresh() { return ready_ && deflateReset(&z_) == Z_OK ? &z_ : nullptr; }

 private:
  z_stream z_{};
  bool ready_ = false;
};

/// The data's length as a gzip member's trailer gives it, in its last four
/// bytes: the length modulo 2^32. The true length is never less, so a member
/// claiming more than its bound is too large (or damaged) without inflating
/// it; one claiming less may still be too large, which inflating finds.
uint32_t ClaimedLength(std::string_view bytes) {
  if (bytes.size() < 4) return 0;
  const auto* end = reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size());
  return uint32_t{end[-4]} | uint32_t{end[-3]} << 8 | uint32_t{end[-2]} << 16 |
         uint32_t{end[-1]} << 24;
}

/// An inflate stream for one member, ended however the reading ends.
struct Inflater {
  Inflater() { ready = inflateInit2(&z, GZIP_WINDOW) == Z_OK; }
  ~Inflater() {
    if (ready) inflateEnd(&z);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream z{};
  bool ready = false;
};

/// Inflates the stream's input into `data`, setting zlib's last status;
/// false, with inflating stopped, when the data would pass `limit` bytes.
bool InflateAll(z_stream& z, size_t limit, std::string& data, int& status) {
  char block[1 << 16];
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(block);
    z.avail_out = sizeof block;
    status = inflate(&z, Z_NO_FLUSH);
    size_t got = sizeof block - z.avail_out;
    if (got > limit - data.size()) return false;
    data.append(block, got);
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  return true;
}

}  // namespace

std::string Gzip(std::string_view data) {
  return Gzip(std::vector<std::string_view>{data});
}

std::string Gzip(const std::vector<std::string_view>& pieces) {
  thread_local Deflater deflater;
  z_stream* z = deflater.fresh();
  if (!z) throw std::bad_alloc();
  gz_header header{};
  header.os = 3;    // written on a system of the Unix kind
  header.hcrc = 1;  // the header has a sum of its own
  deflateSetHeader(z, &header);
  // The pieces go through the stream one after the other, and what comes out
  // is gathered a block at a time: the data is never copied whole, nor is room
  // made for more than it compresses to.
  size_t total = 0;
  for (std::string_view piece : pieces) total += piece.size();
  std::string bytes;
  bytes.reserve(total / 3 + 64);
  char block[1 << 16];
  for (size_t i = 0; i < pieces.size() || i == 0; ++i) {
    std::string_view piece = i < pieces.size() ? pieces[i] : std::string_view();
    bool last = i + 1 >= pieces.size();
    z->next_in = Bytes(piece);
    z->avail_in = static_cast<uInt>(piece.size());
    int status = Z_OK;
    do {
      z->next_out = reinterpret_cast<Bytef*>(block);
      z->avail_out = sizeof block;
      status = deflate(z, last ? Z_FINISH : Z_NO_FLUSH);
      bytes.append(block, sizeof block - z->avail_out);
    } while (z->avail_out == 0 || (last && status == Z_OK));
  }
  return bytes;
}

bool LooksGzipped(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
         static_cast<unsigned char>(bytes[1]) == 0x8b;
}

Gunzipped Gunzip(std::string_view bytes, size_t limit) {
  Gunzipped result;
  uint32_t claimed = ClaimedLength(bytes);
  if (claimed > limit) return {"", "", GUNZIP_TOO_LARGE};
  Inflater inflater;
  z_stream& z = inflater.z;
  if (!inflater.ready) return {"", "", "out of memory"};
  std::string comment(MAX_COMMENT, '\0');
  gz_header header{};
  header.comment = Bytes(comment);
  header.comm_max = static_cast<uInt>(comment.size());
  inflateGetHeader(&z, &header);
  z.next_in = Bytes(bytes);
  z.avail_in = static_cast<uInt>(bytes.size());
  result.data.reserve(claimed);
  int status = Z_OK;
  if (!InflateAll(z, limit, result.data, status)) return {"", "", GUNZIP_TOO_LARGE};
  if (status != Z_STREAM_END)
    result.error = z.msg ? z.msg : "the data ends before the end of the gzip member";
  else if (z.avail_in != 0)
    result.error = "bytes follow the end of the gzip member";
  else if (header.done != 1)
    result.error = "no gzip header";
  else if (header.comment != Z_NULL)
    result.comment.assign(comment.c_str()), result.hasComment = true;
  return result;
}

std::string EncodeRecord(const RecordText& record) {
  std::string heading;
  return Gzip(BodyPieces(RecordRefOf(record), heading));
}

DecodedRecord DecodeRecord(std::string_view bytes, size_t limit) {
  if (!LooksGzipped(bytes)) return {{}, "it is not in gzip form"};
  // The body's places, source and lengths come on top of the text.
  Gunzipped member = Gunzip(bytes, limit + MAX_PLACES_BYTES + FILE_FRAME_BYTES);
  if (!member.error.empty()) return {{}, member.error};
  // The form of earlier versions: the text alone, its source in the comment.
  if (member.hasComment) {
    if (member.data.size() > limit) return {{}, GUNZIP_TOO_LARGE};
    return {{std::move(member.data), std::move(member.comment)}, "", true};
  }
  std::optional<RecordText> record = DecodeBody(member.data);
  if (!record) return {{}, "its body fails its checks"};
  if (record->text.size() > limit) return {{}, GUNZIP_TOO_LARGE};
  return {std::move(*record), ""};
}

std::string EncodeJournal(const JournalEntry& entry) {
  return EncodeJournalPieces(JournalPieces{entry.name, RecordRefOf(entry.record), entry.out,
                                           entry.keeps, entry.before,
                                           RecordRefOf(entry.beforeRecord), entry.run});
}

uint64_t RunStamp() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

namespace {

size_t TotalSize(const std::vector<std::string_view>& pieces) {
  size_t total = 0;
  for (std::string_view piece : pieces) total += piece.size();
  return total;
}

}  // namespace

std::string EncodeJournalPieces(const JournalPieces& entry) {
  std::string recordHeading, beforeHeading;
  std::vector<std::string_view> record = BodyPieces(entry.record, recordHeading);
  std::vector<std::string_view> pieces = {entry.name};
  std::vector<size_t> lengths = {entry.name.size(), TotalSize(record), entry.out.size()};
  pieces.insert(pieces.end(), record.begin(), record.end());
  pieces.push_back(entry.out);
  if (entry.keeps) {
    std::vector<std::string_view> before = BodyPieces(entry.beforeRecord, beforeHeading);
    lengths.insert(lengths.end(), {entry.before.size(), TotalSize(before)});
    pieces.push_back(entry.before);
    pieces.insert(pieces.end(), before.begin(), before.end());
  }
  std::string heading(JOURNAL_MAGIC);
  heading += std::to_string(entry.run) + '\n';
  for (size_t i = 0; i < lengths.size(); ++i)
    heading += std::to_string(lengths[i]) + (i + 1 == lengths.size() ? "\n" : " ");
  pieces.insert(pieces.begin(), heading);
  return Gzip(pieces);
}

namespace {

/// The journal's form: its version, 0 when it is none.
int JournalForm(std::string_view text) {
  if (text.starts_with(JOURNAL_MAGIC)) return 4;
  if (text.starts_with(JOURNAL_MAGIC_3)) return 3;
  if (text.starts_with(JOURNAL_MAGIC_2)) return 2;
  if (text.starts_with(JOURNAL_MAGIC_1)) return 1;
  return 0;
}

/// The entry of the pieces of a journal of form 4.
std::optional<JournalEntry> EntryOfBodies(std::vector<std::string>& p) {
  JournalEntry entry;
  entry.name = std::move(p[0]);
  std::optional<RecordText> record = DecodeBody(p[1]);
  if (!record) return std::nullopt;
  entry.record = std::move(*record);
  entry.out = std::move(p[2]);
  if (p.size() == KEEPING_JOURNAL_PIECES) {
    std::optional<RecordText> before = DecodeBody(p[4]);
    if (!before) return std::nullopt;
    entry.keeps = true;
    entry.before = std::move(p[3]);
    entry.beforeRecord = std::move(*before);
  }
  return entry;
}

/// The entry of the pieces of a journal of an earlier form, its record's
/// source and text pieces of their own.
JournalEntry EntryOfPieces(std::vector<std::string>& p) {
  JournalEntry entry;
  entry.name = std::move(p[0]);
  entry.record = {std::move(p[2]), std::move(p[1])};
  entry.out = std::move(p[3]);
  if (p.size() == KEEPING_JOURNAL_3_PIECES) {
    entry.keeps = true;
    entry.before = std::move(p[4]);
    entry.beforeRecord = {std::move(p[6]), std::move(p[5])};
  }
  return entry;
}

/// The pieces of a journal of the form given, after its heading.
std::optional<std::vector<std::string>> PiecesOfJournal(std::string_view text, int form) {
  if (form == 4) return ReadPieces(text, {JOURNAL_PIECES, KEEPING_JOURNAL_PIECES});
  if (form == 3) return ReadPieces(text, {JOURNAL_3_PIECES, KEEPING_JOURNAL_3_PIECES});
  return ReadPieces(text, {form == 1 ? JOURNAL_3_PIECES - 1 : JOURNAL_3_PIECES});
}

}  // namespace

std::optional<JournalEntry> DecodeJournal(std::string_view bytes, size_t limit) {
  std::string body;
  if (LooksGzipped(bytes)) {
    Gunzipped member = Gunzip(bytes, limit);
    if (!member.error.empty()) return std::nullopt;
    body = std::move(member.data);
  } else {
    body = bytes;  // the plain form of earlier versions
  }
  std::string_view text = body;
  int form = JournalForm(text);
  if (form == 0) return std::nullopt;
  text.remove_prefix(JOURNAL_MAGIC.size());
  uint64_t run = 0;
  if (form == 4) {
    size_t runEnd = text.find('\n');
    auto stamp = ReadNumbers(text.substr(0, runEnd), 1);
    if (runEnd == std::string_view::npos || !stamp) return std::nullopt;
    run = (*stamp)[0];
    text.remove_prefix(runEnd + 1);
  }
  auto pieces = PiecesOfJournal(text, form);
  if (!pieces) return std::nullopt;
  if (form == 1) pieces->insert(pieces->begin() + 1, "");
  std::optional<JournalEntry> entry =
      form == 4 ? EntryOfBodies(*pieces) : std::optional(EntryOfPieces(*pieces));
  if (!entry || !IsOutputName(entry->name)) return std::nullopt;
  entry->run = run;
  return entry;
}

namespace {

constexpr std::string_view FAILED_RUNS_MAGIC = "zanto failed 1\n";

}  // namespace

// The failed runs: a gzip member whose data is a heading, then for each run
// its output's name, its source and its message, each ended by a NUL (none
// holds one).
std::string EncodeFailedRuns(const std::vector<FailedRun>& runs) {
  std::string body(FAILED_RUNS_MAGIC);
  for (const FailedRun& run : runs)
    for (const std::string* piece : {&run.output, &run.source, &run.message}) {
      body += *piece;
      body += '\0';
    }
  return Gzip(body);
}

std::optional<std::vector<FailedRun>> DecodeFailedRuns(std::string_view bytes) {
  if (!LooksGzipped(bytes)) return std::nullopt;
  Gunzipped member = Gunzip(bytes, MAX_FILE_BYTES);
  if (!member.error.empty() || member.hasComment) return std::nullopt;
  std::string_view body = member.data;
  if (!body.starts_with(FAILED_RUNS_MAGIC)) return std::nullopt;
  body.remove_prefix(FAILED_RUNS_MAGIC.size());
  std::vector<FailedRun> runs;
  while (!body.empty()) {
    std::string pieces[3];
    for (std::string& piece : pieces) {
      size_t end = body.find('\0');
      if (end == std::string_view::npos) return std::nullopt;
      piece = body.substr(0, end);
      body.remove_prefix(end + 1);
    }
    if (!IsOutputName(pieces[0])) return std::nullopt;
    runs.push_back({std::move(pieces[0]), std::move(pieces[1]), std::move(pieces[2])});
  }
  return runs;
}

std::string EncodeMoveJournal(const JournalMove& move) {
  std::string heading(MOVE_JOURNAL_MAGIC);
  heading += std::to_string(move.from.size()) + ' ' + std::to_string(move.to.size()) + '\n';
  return Gzip(std::vector<std::string_view>{heading, move.from, move.to});
}

std::optional<JournalMove> DecodeMoveJournal(std::string_view bytes) {
  // Two names in a folder and a line of their lengths: far less than this.
  constexpr size_t LIMIT = 1 << 16;
  if (!LooksGzipped(bytes)) return std::nullopt;
  Gunzipped member = Gunzip(bytes, LIMIT);
  std::string_view text = member.data;
  if (!member.error.empty() || !text.starts_with(MOVE_JOURNAL_MAGIC)) return std::nullopt;
  text.remove_prefix(MOVE_JOURNAL_MAGIC.size());
  auto names = ReadPieces(text, {2});
  if (!names) return std::nullopt;
  for (const std::string& name : *names)
    if (!IsOutputName(name) || IsOwnName(name)) return std::nullopt;
  return JournalMove{std::move((*names)[0]), std::move((*names)[1])};
}
