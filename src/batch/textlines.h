// Texts taken a line at a time: a line ends with a line feed, and a last
// line without one is a line too; an empty text has no line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

/// Calls `each(index, line)` for each line of the text in order, counted
/// from 0, the line without its line feed.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  for (size_t begin = 0, index = 0; begin < text.size(); ++index) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    each(index, text.substr(begin, end - begin));
    begin = end + 1;
  }
}

/// The text's lines, each with its line feed.
inline std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  const char* textEnd = text.data() + text.size();
  ForEachLine(text, [&](size_t, std::string_view line) {
    const char* lineEnd = line.data() + line.size();
    lines.emplace_back(line.data(), line.size() + (lineEnd != textEnd));
  });
  return lines;
}
