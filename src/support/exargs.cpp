// The argument expander. One recursive walk collects the words in the order
// they are met: a pattern yields its matches from the directory search, a
// command file is read as DOS text in pieces of at most 254 characters, each
// piece is split into words and every word is expanded in its turn. The walk
// as a whole is bounded: command files that fan out to one another end the
// run once they have been opened too often or have given too many words.
#include "support/exargs.h"

#include <cctype>
#include <optional>

#include "support/dosfs.h"
#include "support/eprintf.h"
#include "support/fatal.h"
#include "support/hostnames.h"
#include "support/makename.h"
#include "support/progname.h"

namespace {

/// The most characters one read of a command file takes (its line buffer holds
/// 256 characters: the piece, a newline and the terminator).
constexpr size_t CMD_PIECE_LEN = 254;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

/// True when the entry holds a "*" or "?" that no backslash makes ordinary.
/// Entries that are empty or begin with a quote never do.
bool HasWildcard(const std::string& entry) {
  if (entry.empty() || entry[0] == '"' || entry[0] == '\'') return false;
  for (size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == '\\')
      ++i;
    else if (entry[i] == '*' || entry[i] == '?')
      return true;
  }
  return false;
}

/// Cuts a command file's text as reads of a line at a time give it: each
/// piece ends after a newline or after CMD_PIECE_LEN characters. A piece ends
/// at a NUL character, as the line buffer's string does.
std::vector<std::string> CutPieces(const std::string& text) {
  std::vector<std::string> pieces;
  for (size_t start = 0; start < text.size();) {
    size_t newline = text.find('\n', start);
    size_t end = newline == std::string::npos ? text.size() : newline + 1;
    if (end - start > CMD_PIECE_LEN) end = start + CMD_PIECE_LEN;
    std::string piece = text.substr(start, end - start);
    pieces.push_back(piece.substr(0, piece.find('\0')));
    start = end;
  }
  return pieces;
}

/// The end of a quoted word that begins at start: the position of its closing
/// quote, or line.size() when there is none. A backslash escapes the next
/// character.
size_t ClosingQuote(const std::string& line, size_t start) {
  size_t i = start + 1;
  while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
  return i < line.size() ? i : line.size();
}

/// Splits one piece of a command file into its words. A quoted word keeps
/// both quotes and the character after its closing quote is dropped; without
/// a closing quote it runs to the end of the line, the newline left out.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    size_t start = i;
    if (line[i] == '"') {
      size_t close = ClosingQuote(line, start);
      if (close < line.size()) {
        words.push_back(line.substr(start, close + 1 - start));
        i = close + 2;
        continue;
      }
      size_t end = line.back() == '\n' ? line.size() - 1 : line.size();
      words.push_back(line.substr(start, end - start));
      break;
    }
    while (i < line.size() && !IsBlank(line[i])) ++i;
    words.push_back(line.substr(start, i - start));
    ++i;
  }
  return words;
}

/// The name a quoted word stands for: the text between its quotes (the
/// closing one found as a command file's words are cut), or all after the
/// opening quote when there is no closing one. The quotes group blanks into
/// one name and keep '*' and '?' from making it a pattern.
std::string Unquoted(const std::string& word) {
  return word.substr(1, ClosingQuote(word, 0) - 1);
}

class Expander {
 public:
  /// An expander whose messages about patterns without a match go to err.
  explicit Expander(std::ostream& err) : err_(err) {}

  std::vector<std::string> words;
  long unmatched = 0;  ///< the patterns that matched no file

  void Entry(const std::string& entry) {
    if (!entry.empty() && entry[0] == '"')
      Yield(Unquoted(entry));
    else if (HasWildcard(entry))
      Pattern(entry);
    else if (!entry.empty() && entry[0] == '@')
      CommandFile(entry);
    else
      Yield(entry);
  }

 private:
  std::ostream& err_;
  int depth_ = 0;
  long opens_ = 0;       ///< command files opened so far in this run
  long cmdWords_ = 0;    ///< words the command files have given so far
  std::string reading_;  ///< the entry of the command file being read

  /// Adds a word to the list; a word that a command file gives, directly or
  /// through a pattern it holds, counts against MAX_CMD_WORDS.
  void Yield(const std::string& word) {
    if (depth_ > 0) CountCommandWord();
    words.push_back(word);
  }

  void CountCommandWord() {
    if (++cmdWords_ > MAX_CMD_WORDS)
      Fatal("Command files give more than " + std::to_string(MAX_CMD_WORDS) +
            " words: " + reading_ + "\n");
  }

  void Pattern(const std::string& pattern) {
    std::vector<std::string> found = FindDosFiles(pattern);
    if (found.empty()) {
      eprintf(err_, "No file matches %s\n", pattern.c_str());
      ++unmatched;
    }
    for (const std::string& name : found) Yield(Lower(MakeName(pattern, name, name)));
  }

  void CommandFile(const std::string& entry) {
    if (depth_ >= MAX_CMD_DEPTH)
      Fatal("Command files nested more than " + std::to_string(MAX_CMD_DEPTH) +
            " levels deep: " + entry + "\n");
    if (++opens_ > MAX_CMD_OPENS)
      Fatal("Command files opened more than " + std::to_string(MAX_CMD_OPENS) + " times: " + entry +
            "\n");
    std::optional<std::string> text = ReadDosText(entry.substr(1));
    if (!text) FatalToOutput("Can't open command file " + entry + "\n");
    std::string outer = reading_;
    reading_ = entry;
    ++depth_;
    for (const std::string& piece : CutPieces(*text))
      for (const std::string& word : SplitWords(piece)) {
        // A word that is itself a pattern or a reference counts too, so a file
        // of patterns that match nothing is bounded as well.
        if (HasWildcard(word) || word.front() == '@') CountCommandWord();
        Entry(word);
      }
    --depth_;
    reading_ = outer;
  }
};

}  // namespace

std::vector<std::string> exargs(int argc, char** argv, std::string& progName, std::ostream& err,
                                long* unmatched) {
  Expander expander(err);
  for (int i = 0; i < argc; ++i)
    if (argv[i]) expander.Entry(argv[i]);
  if (unmatched) *unmatched = expander.unmatched;
  progName = GetProgName(expander.words.empty() ? nullptr : expander.words[0].c_str());
  return std::move(expander.words);
}
