// Command-line switches: a program describes its switches in a table, getargs
// takes them off the argument list and stores their values, and ShowUsage
// prints the usage text built from the same table and ends the run.
#pragma once

#include <string>

/// Switch types: the low four bits of Switch::kind.
constexpr unsigned char SW_NUM = 0;     ///< a number read with ReadLong, into an int16_t
constexpr unsigned char SW_BOOL = 1;    ///< stores 1 in an int16_t
constexpr unsigned char SW_CHAR = 2;    ///< the next character's code, into an int16_t
constexpr unsigned char SW_STR = 3;     ///< the rest of the argument, into a const char*
constexpr unsigned char SW_FUNC = 4;    ///< calls a SwitchFunc with the rest
constexpr unsigned char SW_LETTER = 5;  ///< stores the letter itself in an int16_t
constexpr unsigned char SW_LONG = 6;    ///< a number read with ReadLong, into an int32_t
constexpr unsigned char SW_TYPE = 0x0f;

/// Flag bits of Switch::kind.
constexpr unsigned char SW_NOTEXT = 0x20;    ///< SW_FUNC: no "<str>" in the usage line
constexpr unsigned char SW_PASS = 0x40;      ///< the argument is left to the program
constexpr unsigned char SW_REQUIRED = 0x80;  ///< must be given; cleared when applied

struct Switch {
  char letter;         ///< compared with its case; 0 ends the table
  unsigned char kind;  ///< type in the low four bits, flag bits above
  void* value;         ///< the variable, or the SwitchFunc for SW_FUNC
  const char* help;    ///< one line of help for the usage text
};

/// What an SW_FUNC switch calls: the text after its letter, and the context
/// of the command line being read.
using SwitchFunc = void (*)(const char* text, void* context);

/// One program's command line as getargs and the usage text see it: the
/// program's switches, its usage line and its name. Each caller makes its
/// own, so command lines read at the same time never meet.
struct CommandLine {
  /// The switch table, ended by an entry whose letter is 0; null means no
  /// switches. getargs clears the SW_REQUIRED bits in it, so it is writable.
  Switch* switches = nullptr;
  std::string usageStr{};   ///< the argument summary after the name in the usage line
  char switchChar = '-';    ///< an argument that begins with it holds switches
  std::string progName{};   ///< the program name shown in the usage line
  void* context = nullptr;  ///< handed to every SW_FUNC function
};

/// Takes the switches out of argv[1] to argv[argc - 1], applies them and
/// returns the count of what is left (argv[0] included); the kept arguments
/// move down in order. Sets line.progName from argv[0]. A bad letter or a
/// missing required switch ends the run through ShowUsage.
int getargs(CommandLine& line, int argc, char** argv);

/// The usage text: the usage line with line.progName and line.usageStr,
/// "switches:" and one line for each entry of the switch table.
std::string UsageText(const CommandLine& line);

/// Ends the run with the usage text (for the error stream, exit status 1).
[[noreturn]] void ShowUsage(const CommandLine& line);
