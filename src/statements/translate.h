// One source file translated whole: the script's frame around the main loop,
// and the frame of a run of it that starts from the initial state and turns a
// fatal error into its message. Single-file runs and batches both translate
// through TranslateOne.
#pragma once

#include <functional>
#include <ostream>
#include <string>

/// Translates one source file completely.
void Translate(const char* name);

/// What became of translating one file.
struct FileRun {
  int status = 0;     ///< 0, or 1 after a fatal error
  long warnings = 0;  ///< the warnings the translation gave
};

/// Translates one file from the program's initial state (the switches
/// aside) into outStream, with its messages on err; a fatal error's message is
/// written where it belongs.
FileRun TranslateOne(const std::string& name, std::ostream& outStream, std::ostream& err);

/// Sets back what one translation changes.
void ResetTranslation();

/// Runs the work; a fatal error's message goes where it belongs (the stream
/// it names: outStream or err), after what the translation wrote before it.
/// Returns the work's status, or 1 after a fatal error.
int Guarded(const std::function<int()>& work, std::ostream& outStream, std::ostream& err);
