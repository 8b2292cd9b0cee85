// One source file translated whole: the script's frame around the main loop,
// and a run of it that starts from a fresh translation and turns a fatal error
// into its message. Single-file runs and batches both translate through
// TranslateOne.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <unordered_set>

class Output;
class PlaceLog;
struct Translation;

/// Translates one source file completely.
void Translate(Translation& t, const char* name);

/// What became of translating one file.
struct FileRun {
  int status = 0;        ///< 0, or 1 after a fatal error
  long warnings = 0;     ///< the warnings the translation gave
  long markedLines = 0;  ///< the marked lines it wrote
  std::string fatal;     ///< the message of the error that ended it, if one did
};

/// How TranslateOne runs a file.
struct TranslateOptions {
  bool verbose = false;  ///< -v was given: included files are translated too
  /// The translation and the messages write one file, whose order every
  /// message must keep.
  bool sharedFile = true;
  /// When set, the warnings already given: a warning in the set (its place
  /// and text) is not given again.
  std::unordered_set<std::string>* warningsSeen = nullptr;
  PlaceLog* places = nullptr;  ///< when set, where the places of the text written are noted
};

/// Translates one file in a translation of its own into outStream, with its
/// messages on err; a fatal error's message is written where it belongs, and
/// running out of memory is one, "Can't translate NAME: out of memory".
FileRun TranslateOne(const std::string& name, std::ostream& outStream, std::ostream& err,
                     const TranslateOptions& options = {});

/// Runs the work; a fatal error's message goes where it belongs (the stream
/// it names: outStream or err), after what the gate, when given, held of the
/// translation, and to `message` when given. Returns the work's status, or 1
/// after a fatal error.
int Guarded(const std::function<int()>& work, std::ostream& outStream, std::ostream& err,
            Output* gate = nullptr, std::string* message = nullptr);
