// Command-line switches: a program describes its switches in a table, getargs
// takes them off the argument list and stores their values, and ShowUsage
// prints the usage text built from the same table and ends the run.
#pragma once

#include <string>

/// Switch types: the low four bits of Switch::kind.
constexpr unsigned char SW_NUM = 0;     ///< a number read with stol, into an int16_t
constexpr unsigned char SW_BOOL = 1;    ///< stores 1 in an int16_t
constexpr unsigned char SW_CHAR = 2;    ///< the next character's code, into an int16_t
constexpr unsigned char SW_STR = 3;     ///< the rest of the argument, into a const char*
constexpr unsigned char SW_FUNC = 4;    ///< calls a void (*)(const char*) with the rest
constexpr unsigned char SW_LETTER = 5;  ///< stores the letter itself in an int16_t
constexpr unsigned char SW_LONG = 6;    ///< a number read with stol, into an int32_t
constexpr unsigned char SW_TYPE = 0x0f;

/// Flag bits of Switch::kind.
constexpr unsigned char SW_NOTEXT = 0x20;    ///< SW_FUNC: no "<str>" in the usage line
constexpr unsigned char SW_PASS = 0x40;      ///< the argument is left to the program
constexpr unsigned char SW_REQUIRED = 0x80;  ///< must be given; cleared when applied

struct Switch {
  char letter;         ///< compared with its case; 0 ends the table
  unsigned char kind;  ///< type in the low four bits, flag bits above
  void* value;         ///< the variable, or the function for SW_FUNC
  const char* help;    ///< one line of help for the usage text
};

/// The program's switch table, ended by an entry whose letter is 0; null at
/// start. getargs clears the SW_REQUIRED bits in it, so it must be writable.
extern Switch* switches;
/// The argument summary printed after the program name in the usage line.
extern std::string usageStr;
/// An argument whose first character is this one holds switches; '-' at start.
extern char _switchChar;

/// Takes the switches out of argv[1] to argv[argc - 1], applies them and
/// returns the count of what is left (argv[0] included); the kept arguments
/// move down in order. A bad letter or a missing required switch ends the
/// run through ShowUsage.
int getargs(int argc, char** argv);

/// The usage text: the usage line with progName and usageStr, "switches:"
/// and one line for each entry of the switch table.
std::string UsageText();

/// Ends the run with the usage text (for the error stream, exit status 1).
[[noreturn]] void ShowUsage();

/// Puts progName and _switchChar back to their values at start.
void ResetArgs();
