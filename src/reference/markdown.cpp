// Markdown for the reference page. The texts it holds are translator output,
// which may hold backticks, pipes and blank lines: each form escapes what its
// place needs and nothing else, so that the page shows the output as it is.
#include "reference/markdown.h"

#include <algorithm>

namespace {

/// The longest run of backticks in the text.
std::size_t LongestBacktickRun(std::string_view text) {
  std::size_t longest = 0, run = 0;
  for (char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

/// Takes the first line off the text: a line end closes a line, and a text
/// that does not end with one has a last line without it.
std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

}  // namespace

std::string CodeSpan(std::string_view text) {
  const std::string fence(LongestBacktickRun(text) + 1, '`');
  // A span that begins or ends with a backtick or a blank gets a blank inside
  // its fence at both ends, which Markdown takes away again.
  const auto edge = [](char c) { return c == '`' || c == ' '; };
  const bool pad = !text.empty() && (edge(text.front()) || edge(text.back()));
  const std::string inner = pad ? " " + std::string(text) + " " : std::string(text);
  return fence + inner + fence;
}

std::string CodeBlock(std::string_view text) {
  const std::string fence(std::max<std::size_t>(3, LongestBacktickRun(text) + 1), '`');
  if (text.empty()) return "(nothing)\n";
  std::string block = fence + "\n" + std::string(text);
  if (text.back() != '\n') block += '\n';
  return block + fence + "\n";
}

std::string CodeCell(std::string_view text) {
  if (text.empty()) return "(nothing)";
  std::string cell;
  while (!text.empty()) {
    const std::string_view line = NextLine(text);
    if (!cell.empty()) cell += "<br>";
    cell += line.empty() ? "(empty line)" : CodeSpan(line);
  }
  std::string escaped;
  for (char c : cell) {
    if (c == '|') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string Listed(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i)
    list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return list;
}
