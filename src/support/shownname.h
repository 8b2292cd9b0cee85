// Names as messages and reports show them. A name read from the disk (a
// folder's listing, a record's source path, a file a pattern matched) may
// hold any byte but '/' and NUL: printed raw, a line feed in it forges a line
// of its own (one in the FILE:LINE: form that editors jump to), and an escape
// sequence drives the terminal. Such a name is shown quoted, with its control
// characters escaped, as version control tools show paths.
#pragma once

#include <string>
#include <string_view>

/// The name as it is when it holds no control character (a byte below 0x20,
/// or 0x7f); otherwise in double quotes, with \a \b \t \n \v \f \r for those
/// characters, \ooo (three octal digits) for the other control characters,
/// and \" and \\ for the quote and the backslash. Bytes from 0x80 on stay as
/// they are.
std::string ShownName(std::string_view name);
