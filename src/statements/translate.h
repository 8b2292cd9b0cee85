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

/// Translates one file in a translation of its own into outStream, with its
/// messages on err (verbose: -v was given; sharedFile: the two streams write
/// one file, whose order every message must keep); a fatal error's message is
/// written where it belongs, and running out of memory is one, "Can't
/// translate NAME: out of memory". With warningsSeen, a warning already in the set
/// (its place and text) is not given again; with places, the places of the
/// text written are noted there.
FileRun TranslateOne(const std::string& name, std::ostream& outStream, std::ostream& err,
                     int16_t verbose, bool sharedFile = true,
                     std::unordered_set<std::string>* warningsSeen = nullptr,
                     PlaceLog* places = nullptr);

/// Runs the work; a fatal error's message goes where it belongs (the stream
/// it names: outStream or err), after what the gate, when given, held of the
/// translation, and to `message` when given. Returns the work's status, or 1
/// after a fatal error.
int Guarded(const std::function<int()>& work, std::ostream& outStream, std::ostream& err,
            Output* gate = nullptr, std::string* message = nullptr);
