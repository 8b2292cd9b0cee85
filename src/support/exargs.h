// Expanding the argument list: file-name patterns with "*" or "?" become the
// names of the matching files, and an argument "@name" becomes the words of
// the command file name, which may itself hold patterns and "@" references.
#pragma once

#include <string>
#include <vector>

/// Command files may refer to one another this many levels deep; one more
/// ends the run (so a file that names itself cannot loop for ever).
constexpr int MAX_CMD_DEPTH = 16;

/// The expanded copy of argv[0] to argv[argc - 1] (null entries skipped, the
/// program path expanded like every other entry). Sets progName again from
/// the first word. A command file that cannot be opened ends the run with a
/// message for standard output.
std::vector<std::string> exargs(int argc, char** argv);
