// The Markdown pieces the reference page is made of: code spans and code
// blocks that hold any text as it stands, and table cells that hold text of
// several lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The text as a code span, fenced with more backticks than any run of them
/// inside it.
std::string CodeSpan(std::string_view text);

/// The text as a fenced code block; "(nothing)" stands for an empty text.
std::string CodeBlock(std::string_view text);

/// Text of several lines as a table cell: each line a code span, the lines
/// parted by <br>, an empty line shown as "(empty line)", every "|" escaped;
/// "(nothing)" stands for an empty text.
std::string CodeCell(std::string_view text);

/// The items in a list of prose: "A", "A and B", "A, B and C".
std::string Listed(const std::vector<std::string>& items);
