// The frame of a translation: the script's opening and closing lines around
// the main loop, and a run of it in a fresh translation that turns a fatal
// error into its message.
#include "statements/translate.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "output/output.h"
#include "reader/input.h"
#include "reader/token.h"
#include "reader/translation.h"
#include "statements/parse.h"
#include "statements/room.h"
#include "support/fatal.h"
#include "support/makename.h"
#include "support/shownname.h"
#include "symbols/symbol.h"

int Guarded(const std::function<int()>& work, std::ostream& outStream, std::ostream& err,
            Output* gate, std::string* message) {
  try {
    return work();
  } catch (const FatalError& error) {
    if (gate) gate->flush();
    (error.stream == FatalStream::Output ? outStream : err) << error.message;
    if (message) *message = error.message;
  } catch (const std::bad_alloc&) {
    if (gate) gate->flush();
    err << "Out of memory\n";
    if (message) *message = "Out of memory\n";
  }
  return 1;
}

FileRun TranslateOne(const std::string& name, std::ostream& outStream, std::ostream& err,
                     const TranslateOptions& options) {
  Translation t(err, &outStream, options.verbose);
  t.messages.keepOrder = options.sharedFile;
  t.messages.warningsSeen = options.warningsSeen;
  t.out.places = options.places;
  FileRun run;
  run.status = Guarded(
      [&] {
        // The warnings held back go before what follows them: the end of the
        // run, or the message of an error that ends it.
        struct HandOnAtExit {
          Translation& t;
          ~HandOnAtExit() { t.messages.handOn(); }
        } handOn{t};
        try {
          Translate(t, name.c_str());
          t.out.flush();
        } catch (const std::bad_alloc&) {
          // The file failed, not the program: a batch goes on with the next.
          Fatal("Can't translate " + ShownName(name) + ": out of memory\n");
        }
        return 0;
      },
      outStream, err, &t.out, &run.fatal);
  run.warnings = t.messages.warningCount;
  run.markedLines = t.out.markedLines;
  return run;
}

namespace {

/// True when the text is a script number: one or more of the digits 0 to 9.
bool IsScriptNumber(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void Translate(Translation& t, const char* name) {
  std::string ext = OwnExtension(name);
  bool room = ext == ".cg";
  if (!room && ext.size() == 3 && ext[0] == '.' && std::tolower(ext[1]) == 'c' &&
      std::tolower(ext[2]) == 'g')
    Warn(t, std::string(name) +
                " is translated as a definition file: only a lower-case .cg extension marks a room "
                "file.\n");
  t.gameName = GetName(std::string(name));
  const std::string scriptNumber = t.gameName.size() > 2 ? t.gameName.substr(2) : "";
  if (room && !IsScriptNumber(scriptNumber))
    Warn(t, {name, ": the script number \"", scriptNumber,
             "\" is not a number (room files are named like rm12.cg).\n"});
  t.out << ";;; " << t.gameName << "\n\n\n";
  if (room) {
    t.out << "(script# " << scriptNumber << ")\n\n";
    t.out << "(public " << t.gameName << " 0)\n\n\n";
  }
  OpenSourceFile(t, name);
  Parse(t);
  if (t.tok.kind == '}')
    Warn(t, "Unmatched closing brace: the rest of the file is not translated.\n");
  // The closing lines belong to the frame: they are written even when a stray
  // '}' in an included file ended the translation while that file was open.
  if (room) t.out.writeAt(MAIN_FILE_DEPTH, ")\n)\n");
}
