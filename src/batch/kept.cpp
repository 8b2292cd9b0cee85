// A kept generation is one gzip member whose data is a heading line, a line
// of the four pieces' lengths, and the pieces one after the other: the text
// before, the record's source, the record's text, the text after. The
// lengths must add up to the data exactly, so that a change shows.
#include "batch/kept.h"

#include <cstdint>
#include <vector>

#include "batch/lengthpieces.h"

namespace {

constexpr std::string_view KEPT_MAGIC = "zanto kept 1\n";
constexpr size_t KEPT_PIECES = 4;

}  // namespace

std::string EncodeKept(const KeptGeneration& kept) {
  const std::string* pieces[] = {&kept.before, &kept.record.source, &kept.record.text, &kept.after};
  std::string body(KEPT_MAGIC);
  for (const std::string* piece : pieces)
    body += std::to_string(piece->size()) + (piece == pieces[KEPT_PIECES - 1] ? "\n" : " ");
  for (const std::string* piece : pieces) body += *piece;
  return Gzip(body);
}

std::optional<KeptGeneration> DecodeKept(std::string_view bytes, size_t limit, std::string* why) {
  if (why) *why = "it fails its checks";
  if (!LooksGzipped(bytes)) return std::nullopt;
  Gunzipped member = Gunzip(bytes, limit);
  std::string_view body = member.data;
  if (why && member.error == GUNZIP_TOO_LARGE) *why = "it is too large";
  if (!member.error.empty()) return std::nullopt;
  // The journal of the merge, moved into place once the merge was written.
  if (std::optional<JournalEntry> entry = DecodeJournal(body, limit); entry && entry->keeps)
    return KeptGeneration{std::move(entry->before), std::move(entry->beforeRecord),
                          std::move(entry->out), entry->run};
  if (!body.starts_with(KEPT_MAGIC)) return std::nullopt;
  body.remove_prefix(KEPT_MAGIC.size());
  auto pieces = ReadPieces(body, {KEPT_PIECES});
  if (!pieces) return std::nullopt;
  return KeptGeneration{(*pieces)[0], {(*pieces)[2], (*pieces)[1]}, (*pieces)[3]};
}

KeptRead ReadKept(Disk& disk, const std::string& name) {
  KeptRead found;
  FileText file = disk.read(Where::Kept, name);
  if (!file.exists) return found;
  found.kind = file.errnum != 0 ? KeptRead::Unreadable : KeptRead::Damaged;
  if (!file.error.empty()) {
    found.error = file.error;
    return found;
  }
  std::optional<KeptGeneration> kept = DecodeKept(file.text, MAX_KEPT_BYTES, &found.error);
  if (!kept) return found;
  found.kind = KeptRead::Good;
  found.kept = std::move(*kept);
  return found;
}
