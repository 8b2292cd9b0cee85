// QEX text run through the translator for the reference page. Each text is
// translated in-process, as a definition file of its own that includes the
// samples' definition file, in a scratch folder made the current folder for
// the length of the run (as #include names are taken from it).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// What translating one sample gave.
struct SampleRun {
  int status = 0;                     ///< 0, or 1 when the translation was refused
  std::string vyr;                    ///< what the sample's own text became
  std::vector<std::string> messages;  ///< the warnings and the error, each without its place
};

/// The declarations of the names the page's examples use, as the samples'
/// definition file holds them.
extern const char* const EXAMPLE_DECLARATIONS;

/// A scratch folder holding the samples' definition file, defs.h: the example
/// names, a variable, a flag and a message for each place of a sample
/// argument, and every command and test with its usual declaration. The
/// folder goes with the object.
class Samples {
 public:
  Samples();
  ~Samples();
  Samples(const Samples&) = delete;
  Samples& operator=(const Samples&) = delete;

  /// Translates the statements: what they become after the room header
  /// (empty when they are refused before it). The translation of a run that
  /// is not refused must begin with the room header: a ReferenceError if not.
  SampleRun statements(std::string_view qex);
  /// Translates the directives: what they become, which must come before
  /// any room header.
  SampleRun directives(std::string_view qex);

 private:
  /// Translates "#include defs.h" and the text; the whole translation.
  SampleRun run(std::string_view qex);

  std::filesystem::path dir_;
  std::string frame_;   ///< what a sample of no text of its own becomes
  std::string header_;  ///< the room header written before its first statement
};
