// The driver: the program proper. A run takes the switches and command files
// off the command line, translates the first file named (or, with -o, every
// file named, each into a file of its own), and turns any fatal error into its
// message and exit status 1.
#include "driver/zanto.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "batch/batch.h"
#include "batch/dryrundisk.h"
#include "batch/handdiff.h"
#include "batch/posixdisk.h"
#include "batch/preview.h"
#include "batch/rename.h"
#include "batch/report.h"
#include "batch/rerunall.h"
#include "batch/status.h"
#include "batch/undo.h"
#include "statements/translate.h"
#include "support/eprintf.h"
#include "support/exargs.h"
#include "support/fatal.h"
#include "support/getargs.h"
#include "support/progname.h"

namespace {

/// What the command line asks for.
struct Options {
  int16_t verbose = 0;             ///< -v: the gate stays open in included files
  std::string outDir;              ///< -o: the batch's folder; empty for a single run
  bool adopt = false;              ///< --adopt: outputs without a record are recorded
  int16_t preview = 0;             ///< -n: the run with nothing changed, its changes shown
  bool dryRun = false;             ///< --dry-run: the same as -n
  bool status = false;             ///< --status: where each output stands, nothing translated
  bool diff = false;               ///< --diff: the hand work in each output, as a diff
  bool undo = false;               ///< --undo: merged outputs put back as they were (-n: shown)
  bool rename = false;             ///< --rename: an output follows its renamed source
  bool report = false;             ///< --report: the port's state as an HTML page
  std::vector<std::string> files;  ///< the files named, command files and patterns expanded
  long unmatched = 0;              ///< the patterns that matched no file
  bool rerunAll = false;           ///< a batch with no file named: its records name them
};

/// The words that name a whole mode of the batch, each with its line of the
/// help text in the switch table's style (none for a word that the line of
/// its one-letter switch names).
struct LongSwitch {
  const char* word;
  bool Options::*flag;
  const char* help;
};
constexpr LongSwitch LONG_SWITCHES[] = {
    {"--adopt", &Options::adopt, "record outputs as they stand"},
    {"--status", &Options::status, "show where each output stands"},
    {"--report", &Options::report, "write the port's state as an HTML page"},
    {"--diff", &Options::diff, "show the hand work in outputs as a diff"},
    {"--undo", &Options::undo, "put merged outputs back as they were"},
    {"--rename", &Options::rename, "move OLD's output to renamed source NEW"},
    {"--dry-run", &Options::dryRun, nullptr},
};

/// The -o switch: batch mode into the folder written right after the letter.
void SetOutDir(const char* dir, void* options) {
  if (!*dir) Fatal("-o needs a folder written right after it, as in -ovyr\n");
  if (*dir == '=') Fatal("-o takes the folder right after it, as in -ovyr\n");
  static_cast<Options*>(options)->outDir = dir;
}

/// --help and --version, when one of them is among the arguments: the text
/// it prints on standard output. Nothing otherwise.
std::optional<std::string> LongOption(const std::vector<std::string>& args, CommandLine& line) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help") {
      line.progName = GetProgName(args[0].c_str());
      std::string text = UsageText(line);
      for (const LongSwitch& sw : LONG_SWITCHES)
        if (sw.help) text += Format("\t%-8s %-40s\n", sw.word, sw.help);
      return text;
    }
    if (args[i] == "--version") return std::string("zanto " ZANTO_VERSION "\n");
  }
  return std::nullopt;
}

/// The words the command line stands for. A command file that cannot be
/// opened is reported on standard output by a single run, and on the error
/// stream by a batch, whose standard output stays empty.
std::vector<std::string> ExpandArgs(int argc, char** argv, CommandLine& line, bool batch,
                                    std::ostream& err, long& unmatched) {
  try {
    return exargs(argc, argv, line.progName, err, &unmatched);
  } catch (FatalError& error) {
    if (batch) error.stream = FatalStream::Error;
    throw;
  }
}

/// Ends the run when a mode of the batch is asked for without a folder, or
/// with a mode it does not go with.
void CheckModes(const Options& options) {
  const std::pair<bool, const char*> modes[] = {
      {options.adopt, "--adopt"},    {options.status, "--status"}, {options.diff, "--diff"},
      {options.undo, "--undo"},      {options.rename, "--rename"}, {options.preview != 0, "-n"},
      {options.dryRun, "--dry-run"}, {options.report, "--report"}};
  for (const auto& [on, word] : modes)
    if (on && options.outDir.empty())
      Fatal(std::string(word) + " works on the outputs of a folder: name it with -oDIR\n");
  // The undo, like a run, can be previewed; the status and the diff change
  // nothing, and no mode but a run adopts.
  int alone = options.status + options.diff + options.undo;
  bool previews = options.dryRun || options.preview;
  bool shown = options.status || options.diff;
  if (options.rename && (alone > 0 || options.adopt || previews))
    Fatal("--rename goes alone, without --status, --diff, --undo, --adopt or -n\n");
  if (alone > 1 || (alone > 0 && options.adopt) || (shown && previews))
    Fatal("--status, --diff and --undo each go alone, without --adopt; only --undo takes -n\n");
  if (options.report && (alone > 0 || options.rename || options.adopt || previews))
    Fatal("--report goes alone, without --status, --diff, --undo, --rename, --adopt or -n\n");
}

/// Ends the run: the word is no option of zanto's.
[[noreturn]] void UnknownOption(const std::string& word, CommandLine& line,
                                const std::string& program) {
  line.progName = GetProgName(program.c_str());
  Fatal("Unknown option " + word + ": zanto --help lists every mode\n" + UsageText(line));
}

/// Reads the switches, then the files named, into options; ends the run with
/// the usage text when no file is named (a batch may name none).
void ReadCommandLine(const std::vector<std::string>& args, CommandLine& line, Options& options,
                     std::ostream& err) {
  std::vector<std::string> words;
  for (const std::string& arg : args) {
    auto sw = std::find_if(std::begin(LONG_SWITCHES), std::end(LONG_SWITCHES),
                           [&arg](const LongSwitch& s) { return arg == s.word; });
    if (sw != std::end(LONG_SWITCHES))
      options.*(sw->flag) = true;
    else if (&arg != &args[0] && arg.size() > 2 && arg.starts_with("--"))
      UnknownOption(arg, line, args[0]);
    else
      words.push_back(arg);
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int argc = getargs(line, static_cast<int>(words.size()), argv.data());
  // Status, report, diff and undo look at the folder's outputs, and a batch with no
  // file named translates again the sources its folder's records name: the
  // files are optional. A rename says itself that it takes two names.
  options.rerunAll = argc <= 1 && !options.outDir.empty() && !options.status && !options.diff &&
                     !options.undo && !options.rename && !options.report;
  bool filesOptional = options.status || options.diff || options.undo || options.rerunAll ||
                       options.rename || options.report;
  if (argc <= 1 && !filesOptional) ShowUsage(line);
  CheckModes(options);
  options.dryRun = options.dryRun || options.preview;
  options.files =
      ExpandArgs(argc, argv.data(), line, !options.outDir.empty(), err, options.unmatched);
  if (options.files.size() < 2 && !filesOptional) ShowUsage(line);
  options.files.erase(options.files.begin());
}

/// The program proper: the banner, the command line, then the translation of
/// the first file named, or of every file named in batch mode. Returns the
/// exit status.
int Main(const std::vector<std::string>& args, std::ostream& outStream, std::ostream& err,
         bool sharedFile) {
  eprintf(err, "ZANTO -- QEX to VYR source code translator\n");
  Options options;
  Switch table[] = {
      {'v', SW_BOOL, &options.verbose, "verbose output"},
      {'o', SW_FUNC, reinterpret_cast<void*>(SetOutDir), "translate every file into this folder"},
      {'n', SW_BOOL, &options.preview, "show the run's changes (also --dry-run)"},
      {0, 0, nullptr, nullptr}};
  CommandLine line{.switches = table, .usageStr = "file_spec", .context = &options};
  if (auto text = LongOption(args, line)) {
    outStream << *text;
    return 0;
  }
  ReadCommandLine(args, line, options, err);
  const std::vector<std::string>& files = options.files;

  if (!options.outDir.empty()) {
    BatchOptions batch{files, options.outDir, options.verbose, options.adopt, options.unmatched};
    if (options.status || options.report || options.diff) {
      DryRunDisk reader;  // these modes read the folder and write nothing
      if (options.status) return ShowStatus(batch, reader, outStream, err);
      if (options.report) return WriteReport(batch, reader, outStream, err);
      return ShowHandWork(batch, reader, outStream, err);
    }
    if (options.undo) {
      if (options.dryRun) return PreviewUndo(batch, outStream, err);
      PosixDisk disk;
      return PutBackMerges(batch, disk, err);
    }
    if (options.rename) {
      if (files.size() != 2)
        Fatal("--rename takes two source names, the old and the new: zanto --rename -o" +
              options.outDir + " OLD NEW\n");
      PosixDisk disk;
      return RenameSource(batch, disk, err);
    }
    if (options.rerunAll) batch.files = RecordedSources(batch, err);
    if (options.dryRun) return PreviewRun(batch, outStream, err);
    PosixDisk disk;
    return TranslateAll(batch, disk, err);
  }
  if (files.size() > 1)
    eprintf(err,
            "Only %s is translated; the other files named are left alone (use -oDIR to "
            "translate each).\n",
            files[0].c_str());
  return TranslateOne(files[0], outStream, err,
                      {.verbose = options.verbose != 0, .sharedFile = sharedFile})
      .status;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& outStream, std::ostream& err,
        bool sharedFile) {
  int status = Guarded([&] { return Main(args, outStream, err, sharedFile); }, outStream, err);
  if (!outStream.flush()) {
    err << "Can't write the translation to standard output\n";
    status = 1;
  }
  return status;
}
