// Expanding the argument list: file-name patterns with "*" or "?" become the
// names of the matching files, and an argument "@name" becomes the words of
// the command file name, which may itself hold patterns and "@" references.
#pragma once

#include <ostream>
#include <string>
#include <vector>

/// Command files may refer to one another this many levels deep; one more
/// ends the run (so a file that names itself cannot loop for ever).
constexpr int MAX_CMD_DEPTH = 16;

/// Command files may be opened this many times in one run, all references
/// counted; one more ends the run (files that name one another several times
/// over would otherwise fan out without end).
constexpr long MAX_CMD_OPENS = 10000;

/// Command files may give this many words in one run (a pattern or reference
/// read from a command file counts, and so does every name a pattern there
/// yields); one more ends the run.
constexpr long MAX_CMD_WORDS = 1000000;

/// The expanded copy of argv[0] to argv[argc - 1] (null entries skipped, the
/// program path expanded like every other entry). Sets progName again, to
/// the program name (GetProgName) of the first word, or empty when no word is
/// left. A pattern that matches no file yields nothing and writes "No file
/// matches PATTERN" to err. A command file that cannot be opened ends the run
/// with a message for standard output. When `unmatched` is given, it counts
/// the patterns that matched no file.
std::vector<std::string> exargs(int argc, char** argv, std::string& progName, std::ostream& err,
                                long* unmatched = nullptr);
