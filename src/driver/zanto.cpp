// The driver: the program proper. A run takes the switches and command files
// off the command line, translates the first file named (or, with -o, every
// file named, each into a file of its own), and turns any fatal error into its
// message and exit status 1.
#include "driver/zanto.h"

#include <optional>

#include "driver/batch.h"
#include "output/output.h"
#include "statements/translate.h"
#include "support/eprintf.h"
#include "support/exargs.h"
#include "support/fatal.h"
#include "support/getargs.h"
#include "support/progname.h"

namespace {

/// The folder named by -o; empty when each run translates one file.
std::string outDir;

/// The -o switch: batch mode into the folder written right after the letter.
void SetOutDir(const char* dir) {
  if (!*dir) Fatal("-o needs a folder written right after it, as in -ovyr\n");
  outDir = dir;
}

/// Sets every module back to its state at start-up.
void ResetAll() {
  ResetTranslation();
  ResetArgs();
  verbose = 0;
  outDir.clear();
  switches = nullptr;
  usageStr.clear();
}

/// --help and --version, when one of them is among the arguments: the text
/// it prints on standard output. Nothing otherwise.
std::optional<std::string> LongOption(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help") {
      GetProgName(args[0].c_str());
      return UsageText();
    }
    if (args[i] == "--version") return std::string("zanto " ZANTO_VERSION "\n");
  }
  return std::nullopt;
}

/// The words the command line stands for. A command file that cannot be
/// opened is reported on standard output by a single run, and on the error
/// stream by a batch, whose standard output stays empty.
std::vector<std::string> ExpandArgs(int argc, char** argv) {
  try {
    return exargs(argc, argv);
  } catch (FatalError& error) {
    if (!outDir.empty()) error.stream = FatalStream::Error;
    throw;
  }
}

/// The program proper: the banner, the command line, then the translation of
/// the first file named, or of every file named in batch mode. Returns the
/// exit status.
int Main(const std::vector<std::string>& args, std::ostream& outStream, std::ostream& err) {
  eprintf("ZANTO -- QEX to VYR source code translator\n");
  Switch table[] = {
      {'v', SW_BOOL, &verbose, "verbose output"},
      {'o', SW_FUNC, reinterpret_cast<void*>(SetOutDir), "translate every file into this folder"},
      {0, 0, nullptr, nullptr}};
  switches = table;
  usageStr = "file_spec";
  if (auto text = LongOption(args)) {
    outStream << *text;
    return 0;
  }
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int argc = getargs(static_cast<int>(args.size()), argv.data());
  if (argc <= 1) ShowUsage();
  std::vector<std::string> files = ExpandArgs(argc, argv.data());
  if (files.size() < 2) ShowUsage();
  files.erase(files.begin());

  if (!outDir.empty()) {
    int status = TranslateAll(files, outDir, err);
    out.setSink(&outStream);  // the last file's stream is gone
    return status;
  }
  if (files.size() > 1)
    eprintf(
        "Only %s is translated; the other files named are left alone (use -oDIR to "
        "translate each).\n",
        files[0].c_str());
  return TranslateOne(files[0], outStream, err).status;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& outStream, std::ostream& err) {
  ResetAll();
  out.setSink(&outStream);
  errStream = &err;
  int status = Guarded([&] { return Main(args, outStream, err); }, outStream, err);
  if (!out.flush()) {
    err << "Can't write the translation to standard output\n";
    status = 1;
  }
  ResetAll();
  return status;
}
