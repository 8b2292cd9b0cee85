// The frame of a translation: the script's opening and closing lines around
// the main loop, and the state every translation starts from.
#include "statements/translate.h"

#include <cctype>
#include <new>

#include "commands/action.h"
#include "output/output.h"
#include "reader/expect.h"
#include "reader/input.h"
#include "reader/token.h"
#include "statements/parse.h"
#include "statements/room.h"
#include "support/fatal.h"
#include "support/makename.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

void ResetTranslation() {
  ResetReader();
  ResetInput();
  ResetSymbols();
  ResetNesting();
  fileDepth = 0;
  haveCode = 0;
  gameName.clear();
  objStr.clear();
}

int Guarded(const std::function<int()>& work, std::ostream& outStream, std::ostream& err) {
  try {
    return work();
  } catch (const FatalError& error) {
    out.flush();
    (error.stream == FatalStream::Output ? outStream : err) << error.message;
  } catch (const std::bad_alloc&) {
    out.flush();
    err << "Out of memory\n";
  }
  return 1;
}

FileRun TranslateOne(const std::string& name, std::ostream& outStream, std::ostream& err) {
  ResetTranslation();
  out.setSink(&outStream);
  FileRun run;
  run.status = Guarded(
      [&] {
        SetUpSearchList();
        InstallBuiltins();
        Translate(name.c_str());
        out.flush();
        return 0;
      },
      outStream, err);
  run.warnings = warningCount;
  return run;
}

void Translate(const char* name) {
  std::string ext = OwnExtension(name);
  bool room = ext == ".cg";
  if (!room && ext.size() == 3 && ext[0] == '.' && std::tolower(ext[1]) == 'c' &&
      std::tolower(ext[2]) == 'g')
    Warn(std::string(name) +
         " is translated as a definition file: only a lower-case .cg extension marks a room "
         "file.\n");
  gameName = GetName(std::string(name));
  out << ";;; " << gameName << "\n\n\n";
  if (room) {
    out << "(script# " << (gameName.size() > 2 ? gameName.substr(2) : "") << ")\n\n";
    out << "(public " << gameName << " 0)\n\n\n";
  }
  OpenSourceFile(name);
  Parse();
  if (tokType == '}') Warn("Unmatched closing brace: the rest of the file is not translated.\n");
  // The closing lines belong to the frame: they are written even when a stray
  // '}' in an included file ended the translation while that file was open.
  if (room) out.writeAt(1, ")\n)\n");
}
