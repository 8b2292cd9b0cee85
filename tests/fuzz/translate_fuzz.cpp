// A coverage-guided fuzz target that runs whole translations in-process.
//
// The input is source text. When its first byte is 0x80 or above, that byte
// chooses the run and the text begins after it (otherwise the whole input is
// a room file translated plainly, so that plain source files serve as seeds):
//   bit 0  -v                        bit 3  the included files are named too
//   bit 1  -oout (batch mode)        bits 4-5  a further switch: none, the bad
//   bit 2  the main file is a           switch -x, --help, or -o with no folder
//          definition file main.h    bit 6  the main file is named RM1.CG
// The text is cut at NUL bytes: the first piece is the main file, the next
// up to four are the files it may include, each under a name of its own
// (defs.h, d.h, sub/Rooms.H, which "#include sub\rooms.h" finds without regard
// to case, and x.txt). Every run must pass the checks of fuzz_checks.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"

namespace {

/// The names the included pieces are written under, and how a command line
/// names each of them.
struct Include {
  const char* path;
  const char* named;
};
constexpr Include kIncludes[] = {
    {"defs.h", "defs.h"}, {"d.h", "d.h"}, {"sub/Rooms.H", "Sub\\rooms.h"}, {"x.txt", "x.txt"}};

const char* const kExtraSwitch[] = {nullptr, "-x", "--help", "-o"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  unsigned control = 0;
  if (!text.empty() && static_cast<unsigned char>(text[0]) >= 0x80) {
    control = static_cast<unsigned char>(text[0]) & 0x7f;
    text.erase(0, 1);
  }
  text = fuzz::Confined(text);

  std::vector<std::string> pieces;
  for (size_t start = 0; pieces.size() < 5;) {
    size_t cut = text.find('\0', start);
    pieces.push_back(text.substr(start, cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }

  std::string main = control & 0x40 ? "RM1.CG" : control & 0x04 ? "main.h" : "rm1.cg";
  fuzz::Files files{{main, pieces[0]}};
  for (size_t i = 1; i < pieces.size(); ++i) files[kIncludes[i - 1].path] = pieces[i];

  std::vector<std::string> args{"zanto"};
  if (control & 0x01) args.push_back("-v");
  if (control & 0x02) args.push_back("-oout");
  if (const char* extra = kExtraSwitch[(control >> 4) & 3]) args.push_back(extra);
  args.push_back(main);
  if (control & 0x08)
    for (size_t i = 1; i < pieces.size(); ++i) args.push_back(kIncludes[i - 1].named);

  fuzz::CheckRun(args, files);
  return 0;
}
