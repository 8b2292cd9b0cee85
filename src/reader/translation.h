// The state of one translation: everything that translating a file reads and
// changes, in one object that each translation makes afresh and hands to
// every part of the translator. Nothing else changes while a file is
// translated, so translations in several threads at once never meet.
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
/// them on to a stream apart from the translation.
inline constexpr size_t HELD_WARNINGS_BLOCK = 8192;

struct Translation : SymbolTables {
  /// A translation with the built-in words installed, whose messages go to
  /// err and whose output to the sink given (none: the text is dropped).
  Translation(std::ostream& err, std::ostream* sink, int16_t verbose);
  Translation(const Translation&) = delete;
  Translation& operator=(const Translation&) = delete;
  ~Translation() { handOnWarnings(); }

  /// Hands the warnings held back to err.
  void handOnWarnings() {
    if (heldWarnings.empty()) return;
    err.rdbuf()->sputn(heldWarnings.data(), static_cast<std::streamsize>(heldWarnings.size()));
    heldWarnings.clear();
  }

  // The output gate, with the count of open source files and the -v switch.
  Output out;

  // The input: the stack of open sources and the line last read.
  InputStack is;
  int curLine = 0;             ///< the line number of the line last read from a file
  std::string curFile;         ///< the name of the file that line came from
  unsigned lastSerial = 0;     ///< the serial number given to the last source opened
  unsigned curFileSerial = 0;  ///< the serial number of the source curFile names

  // The token reader.
  TextBuffer token;         ///< the current token's text
  TextBuffer prevToken;     ///< the text of the token read before it
  int16_t tokType = 0;      ///< a character code, or a type code such as T_WORD
  int16_t tokVal = 0;       ///< the value of the last number token
  int16_t tokDepth = 0;     ///< the file depth of the source the current token came from
  bool pushedBack = false;  ///< the next read gives the current token again
  int16_t savedType = 0;    ///< the type, value and depth that a push-back gives again
  int16_t savedVal = 0;
  int16_t savedDepth = 0;

  // The statements.
  int nestLevel = 0;         ///< how deep blocks and condition groups nest now
  int16_t haveCode = 0;      ///< 1 once the room header has been written
  std::string gameName;      ///< the base name of the source file
  std::string objStr;        ///< the object reference of the command being translated
  TextBuffer conditionText;  ///< the condition being written, its room kept for the next

  // The messages.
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
  TextBuffer heldWarnings;
  std::string warningPlace;             ///< "name:line: " of the last warning
  unsigned long warningPlaceStack = 0;  ///< the input stack's changes when it was made
  int warningPlaceLine = -1;            ///< the line it names; -1 when it names none
};
