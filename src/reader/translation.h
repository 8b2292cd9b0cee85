// The state of one translation: everything that translating a file reads and
// changes, in one object that each translation makes afresh and hands to
// every part of the translator. Nothing else changes while a file is
// translated, so translations in several threads at once never meet. The
// state comes in parts: the input, the output gate, the token reader's
// tokens, the symbol tables, the statements' own state and the messages.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_set>

#include "output/output.h"
#include "reader/input.h"
#include "support/textbuffer.h"
#include "symbols/symbol.h"

/// How many characters of warnings a translation holds back before it hands
/// them on to a stream apart from the translation: enough that a run warning
/// about every word of a large file spends little of its time in writes.
inline constexpr size_t HELD_WARNINGS_BLOCK = 65536;

/// A token as the reader delivers it.
struct Token {
  TokenKind kind{};   ///< a character code, or a kind such as T_WORD
  int16_t value = 0;  ///< the value of the last number token read
  int16_t depth = 0;  ///< the file depth of the source it came from
  TextBuffer text;    ///< its text
};

/// The messages of a translation: where its warnings go, how many there were,
/// and the warnings held back until they are handed on.
struct MessageState {
  explicit MessageState(std::ostream& err) : err(err) {}

  /// Hands the warnings held back to err.
  void handOn() {
    if (held.empty()) return;
    err.rdbuf()->sputn(held.data(), static_cast<std::streamsize>(held.size()));
    held.clear();
  }

  std::ostream& err;  ///< where warnings go
  /// The translation and the messages share one file: each message waits for
  /// the text written before it.
  bool keepOrder = true;
  long warningCount = 0;  ///< the warnings given so far
  /// When set, the warnings already given by the translations of a batch: a
  /// warning with the same place and text (one of a definition file every
  /// room includes) is given once.
  std::unordered_set<std::string>* warningsSeen = nullptr;
  /// The warning being written; to a stream apart from the translation, also
  /// the warnings before it that are not yet handed on.
  TextBuffer held;
  std::string place;             ///< "name:line: " of the last warning
  unsigned long placeStack = 0;  ///< the input stack's changes when it was made
  int placeLine = -1;            ///< the line it names; -1 when it names none
};

struct Translation {
  /// A translation with the built-in words installed, whose messages go to
  /// err and whose output to the sink given (none: the text is dropped).
  Translation(std::ostream& err, std::ostream* sink, bool verbose);
  Translation(const Translation&) = delete;
  Translation& operator=(const Translation&) = delete;
  ~Translation() { messages.handOn(); }

  /// The input: the open sources, the line last read and the count of open
  /// source files, which the output gate reads (so it comes first).
  Sources input;
  /// The output gate, with the -v switch.
  Output out{input.fileDepth};

  // The token reader.
  Token tok;                ///< the current token
  Token prev;               ///< the token read before it
  bool pushedBack = false;  ///< the next read gives the current token again

  /// The symbol tables and their search list.
  SymbolTables tables;

  // The statements.
  int nestLevel = 0;         ///< how deep blocks and condition groups nest now
  bool haveCode = false;     ///< the room header has been written
  std::string gameName;      ///< the base name of the source file
  std::string objStr;        ///< the object reference of the command being translated
  TextBuffer conditionText;  ///< the condition being written, its room kept for the next

  /// Where the warnings go, and those held back.
  MessageState messages;
};
