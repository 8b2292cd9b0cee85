// The driver: the program's start-up, the frame of a translation and the room
// header. A run takes the switches and command files off the command line,
// translates the first file named, and turns any fatal error into its message
// and exit status 1.
#include "driver/zanto.h"

#include <new>

#include "commands/action.h"
#include "driver/inout.h"
#include "driver/parse.h"
#include "reader/input.h"
#include "reader/token.h"
#include "support/eprintf.h"
#include "support/exargs.h"
#include "support/fatal.h"
#include "support/getargs.h"
#include "support/makename.h"
#include "support/progname.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

int16_t haveCode = 0;
std::string gameName;

namespace {

/// Sets every module back to its state at start-up.
void ResetAll() {
  ResetReader();
  ResetInput();
  ResetSymbols();
  ResetNesting();
  ResetArgs();
  fileDepth = 0;
  verbose = 0;
  haveCode = 0;
  gameName.clear();
  objStr.clear();
  switches = nullptr;
  usageStr.clear();
}

/// The program proper: the banner, the command line, the tables, the translation.
void Main(const std::vector<std::string>& args) {
  eprintf("ZANTO -- QEX to VYR source code translator\n");
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  Switch table[] = {{'v', SW_BOOL, &verbose, "verbose output"}, {0, 0, nullptr, nullptr}};
  switches = table;
  usageStr = "file_spec";
  int argc = getargs(static_cast<int>(args.size()), argv.data());
  if (argc <= 1) ShowUsage();
  std::vector<std::string> files = exargs(argc, argv.data());
  if (files.size() < 2) ShowUsage();

  SetUpSearchList();
  InstallBuiltins();
  Translate(files[1].c_str());
}

}  // namespace

void Translate(const char* name) {
  bool room = GetExt(std::string(name)) == ".cg";
  gameName = GetName(std::string(name));
  out << ";;; " << gameName << "\n\n\n";
  if (room) {
    out << "(script# " << (gameName.size() > 2 ? gameName.substr(2) : "") << ")\n\n";
    out << "(public " << gameName << " 0)\n\n\n";
  }
  OpenSourceFile(name);
  Parse();
  // The closing lines belong to the frame: they are written even when a stray
  // '}' in an included file ended the translation while that file was open.
  if (room) out.writeAt(1, ")\n)\n");
}

void RoomHeader() {
  haveCode = 1;
  out << "\n\n\n(instance " << gameName << " of Room\n\n";
  out << "(method (doit)\n";
}

void StatementHeader() {
  if (!haveCode && out.isOpen()) RoomHeader();
}

int Run(const std::vector<std::string>& args, std::ostream& outStream, std::ostream& err) {
  ResetAll();
  out.stream = &outStream;
  errStream = &err;
  int status = 0;
  try {
    Main(args);
  } catch (const FatalError& error) {
    (error.stream == FatalStream::Output ? outStream : err) << error.message;
    status = 1;
  } catch (const std::bad_alloc&) {
    err << "Out of memory\n";
    status = 1;
  }
  outStream.flush();
  if (!outStream) {
    err << "Can't write the translation to standard output\n";
    status = 1;
  }
  ResetAll();
  return status;
}
