#include "batch/translationplaces.h"

#include <cstring>

namespace {

/// Calls `line` with the offset where each line of the text begins.
template <typename Line>
void EachLineStart(std::string_view text, Line line) {
  for (size_t at = 0; at < text.size();) {
    line(at);
    const void* feed = std::memchr(text.data() + at, '\n', text.size() - at);
    if (!feed) break;
    at = static_cast<size_t>(static_cast<const char*>(feed) - text.data()) + 1;
  }
}

/// The lines (counted from 1) on which the words at the offsets given, in
/// the order written, stand, each line once.
std::vector<uint32_t> LinesAt(std::string_view text, const std::vector<size_t>& offsets) {
  std::vector<uint32_t> lines;
  size_t counted = 0;  // the text before this offset is counted
  uint32_t line = 1;
  for (size_t offset : offsets) {
    if (offset >= text.size()) break;
    for (; counted < offset; ++counted) line += text[counted] == '\n';
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  }
  return lines;
}

}  // namespace

Places PlacesOf(std::string_view text, const PlaceLog& log,
                const std::function<std::string(const std::string&)>& fromFolder) {
  Places places;
  for (const std::string& file : log.files()) places.files.push_back(fromFolder(file));
  const std::vector<PlaceMark>& marks = log.marks();
  size_t next = 0;
  LinePlace current;
  EachLineStart(text, [&](size_t start) {
    for (; next < marks.size() && marks[next].offset <= start; ++next)
      current = {marks[next].file + 1, marks[next].line};
    places.lines.push_back(current);
  });
  places.unknown = LinesAt(text, log.unknown());
  return places;
}
