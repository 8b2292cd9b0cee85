// A coverage-guided fuzz target for the command line: switches, file names,
// patterns and command files, run in-process on a small game folder.
//
// The input is cut at NUL bytes: the first piece is the command line (its
// words split at blanks, at most 16, the program name put in front), the
// second is the command file "list" and the third the command file
// "sub/More.LST" (named @list and @sub\more.lst). The folder holds rooms,
// definition files in either case, a name with a blank, a hidden file, a
// folder whose name looks like a room file, a room that fails, and rooms that
// use the tests 15 to 18. Every run must pass the checks of fuzz_checks.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"

namespace {

constexpr size_t MAX_WORDS = 16;

const char* const kDefs =
    "#var score 3\n#var count 20\n#flag doorOpen 12\n#object key 1\n#object ego 0\n"
    "#message 1 \"Hello there\"\n#action get(item) 92\n#action print(msg) 101\n"
    "#test has(item) 9\n#test isset(flag) 7\n#test equaln(var num) 1\n"
    "#test compare.strings(a b) 15\n#test obj.in.box(o x1 y1 x2 y2) 16\n"
    "#test center.posn(o x1 y1 x2 y2) 17\n#test right.posn(o x1 y1 x2 y2) 18\n";

/// The game folder, the same for every run (base names differ without regard
/// to case, so that no output of a batch takes the place of an input).
fuzz::Files GameFolder() {
  return {
      {"rm1.cg", ":one\n"},
      {"rm2.cg",
       "#include defs.h\nif (has(key) && !isset(doorOpen)) {\n  get(key);\n} else {\n"
       "  print(1);\n}\nscore += 2;\n"},
      {"RM3.CG", ":three\ngoto three;\n"},
      {"defs.h", kDefs},
      {"rm5.cg",
       "#include defs.h\nif ((compare.strings(s1 s2) || obj.in.box(ego 1 2 3 4))) {\n"
       "  count++;\n}\nif (!center.posn(ego 10 20 30 40) && right.posn(key 0 0 "
       "159 167)) {\n  get(key);\n}\n"},
      {"sub/rm4.cg", "#include defs.h\n:four\nequaln(count 4);\n"},
      {"sub/Other.H", "#var other 7\n#flag otherFlag 9\n"},
      {"a b.cg", ":blank\n"},
      {".z.cg", ":hidden\n"},
      {"x.cg/inner.cg", ":inner\n"},
      {"empty.cg", ""},
      {"bad.cg", "#include defs.h\nif (has(key) {\n"},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces = fuzz::SplitAtNul(text, 3);
  pieces.resize(3);

  std::vector<std::string> args{"zanto"};
  const std::string& line = pieces[0];
  for (size_t i = 0; i < line.size() && args.size() <= MAX_WORDS;) {
    size_t end = line.find_first_of(" \t\n", i);
    if (end == std::string::npos) end = line.size();
    if (end > i) args.push_back(fuzz::Confined(line.substr(i, end - i), true));
    i = end + 1;
  }

  fuzz::Files files = GameFolder();
  files["list"] = fuzz::Confined(pieces[1]);
  files["sub/More.LST"] = fuzz::Confined(pieces[2]);
  fuzz::CheckRun(args, files);
  return 0;
}
