// A record in the form of earlier versions, for the tests that show it is
// still read and takes the new form when next written.
#pragma once

#include <zlib.h>

#include <string>

/// A record of the form of earlier versions: the text alone, gzipped, the
/// source path in the header's comment.
inline std::string EarlierRecord(const std::string& text, std::string source) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  gz_header header{};
  header.comment = reinterpret_cast<Bytef*>(source.data());
  deflateSetHeader(&z, &header);
  std::string bytes(text.size() + source.size() + 256, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(bytes.data());
  z.avail_out = static_cast<uInt>(bytes.size());
  deflate(&z, Z_FINISH);
  bytes.resize(z.total_out);
  deflateEnd(&z);
  return bytes;
}
