// The samples' scratch folder and the runs in it. What a sample's own text
// becomes is told apart from the frame around it by translating the frame
// alone and by asking the translator for the room header it writes, so that
// no text of the frame is copied here.
#include "reference/samples.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "commands/handlers.h"
#include "conditions/testnodes.h"
#include "reader/translation.h"
#include "reference/declaration.h"
#include "reference/reference.h"
#include "statements/room.h"
#include "statements/translate.h"

const char* const EXAMPLE_DECLARATIONS =
    "#var candles 30\n"
    "#var steps 31\n"
    "#var ego.dir 6\n"
    "#var animation.interval 10\n"
    "#var memory.left 8\n"
    "#flag lampLit 13\n"
    "#flag have.match 4\n"
    "#define light lampLit\n";

namespace {

/// The name of every sample file: its translation's game name is "sample".
constexpr const char* SAMPLE_FILE = "sample.h";

/// Makes the current folder the given one while it lives.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& dir) : home_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InFolder() {
    std::error_code ignored;
    std::filesystem::current_path(home_, ignored);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path home_;
};

std::filesystem::path MakeScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zanto-reference-XXXXXX");
  if (!mkdtemp(pattern.data())) throw ReferenceError("can't make a scratch folder: " + pattern);
  return pattern;
}

/// The declarations of the sample arguments: vK, fK and message K for every place K.
std::string SampleArgumentDeclarations() {
  std::string text;
  for (int k = 1; k <= MAX_ARGUMENTS; ++k) {
    const std::string n = std::to_string(k);
    text += "#var " + SampleArgument("var", k) + " " + n + "\n";
    text += "#flag " + SampleArgument("flag", k) + " " + n + "\n";
    text += "#message " + n + " \"" + SampleMessage(k) + "\"\n";
  }
  return text;
}

/// Every command and test with its usual declaration.
std::string UsualDeclarations() {
  std::string text;
  for (int n = 0; n < COMMAND_COUNT; ++n)
    text += "#action " + std::string(CommandFor(n)->usual) + " " + std::to_string(n) + "\n";
  for (int n = 1; n <= TEST_COUNT; ++n)
    text += "#test " + std::string(UsualTest(n)) + " " + std::to_string(n) + "\n";
  return text;
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file.flush()) throw ReferenceError("can't write " + path.string());
}

/// The room header of the sample files, as the translator writes it.
std::string SampleRoomHeader() {
  std::ostringstream text, messages;
  Translation t(messages, &text, 0);
  t.gameName = std::filesystem::path(SAMPLE_FILE).stem().string();
  RoomHeader(t);
  t.out.flush();
  return text.str();
}

/// The messages, one a line, each without the sample file's place before it.
std::vector<std::string> Messages(const std::string& text) {
  const std::string place = std::string(SAMPLE_FILE) + ":";
  std::vector<std::string> messages;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t end = line.find(": ");
    if (line.starts_with(place) && end != std::string::npos) line.erase(0, end + 2);
    messages.push_back(line);
  }
  return messages;
}

/// The text after the prefix, which the translation must begin with.
std::string After(const std::string& prefix, const SampleRun& run, std::string_view qex) {
  if (!run.vyr.starts_with(prefix))
    throw ReferenceError("the translation of the sample\n" + std::string(qex) +
                         "\ndoes not begin with\n" + prefix + "\nbut is\n" + run.vyr);
  return run.vyr.substr(prefix.size());
}

}  // namespace

Samples::Samples() : dir_(MakeScratchFolder()) {
  try {
    WriteFile(dir_ / "defs.h", std::string(EXAMPLE_DECLARATIONS) + SampleArgumentDeclarations() +
                                   UsualDeclarations());
    WriteFile(dir_ / "lamp.h", "#var oil 40\n");
    const SampleRun frame = run("");
    if (frame.status != 0 || !frame.messages.empty())
      throw ReferenceError("the samples' definition file is refused or warned about: " +
                           (frame.messages.empty() ? std::string() : frame.messages.front()));
    frame_ = frame.vyr;
    header_ = SampleRoomHeader();
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    throw;
  }
}

Samples::~Samples() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

SampleRun Samples::run(std::string_view qex) {
  WriteFile(dir_ / SAMPLE_FILE, "#include defs.h\n" + std::string(qex) + "\n");
  std::ostringstream out, err;
  InFolder here(dir_);
  const FileRun file = TranslateOne(SAMPLE_FILE, out, err, {.sharedFile = false});
  return {file.status, out.str(), Messages(err.str())};
}

SampleRun Samples::statements(std::string_view qex) {
  SampleRun sample = run(qex);
  // A refused run may end before the room header, and what it wrote is not shown.
  if (sample.status == 0 || sample.vyr.starts_with(frame_ + header_))
    sample.vyr = After(frame_ + header_, sample, qex);
  else
    sample.vyr.clear();
  return sample;
}

SampleRun Samples::directives(std::string_view qex) {
  SampleRun sample = run(qex);
  sample.vyr = After(frame_, sample, qex);
  return sample;
}
