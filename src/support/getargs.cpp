// The switch reader and the usage text. getargs walks the arguments once,
// applying each switch letter through the table of the command line it is
// given; ShowUsage builds one line per table entry with the printf formats of
// the usage text.
#include "support/getargs.h"

#include <cstdint>
#include <cstring>

#include "support/eprintf.h"
#include "support/fatal.h"
#include "support/progname.h"
#include "support/readlong.h"

namespace {

Switch* FindSwitch(const CommandLine& line, char letter) {
  for (Switch* sw = line.switches; sw && sw->letter; ++sw)
    if (sw->letter == letter) return sw;
  return nullptr;
}

void StoreShort(const Switch& sw, long value) {
  if (sw.value) *static_cast<int16_t*>(sw.value) = static_cast<int16_t>(value & 0xffff);
}

/// Applies sw with the text that follows its letter (a function switch gets
/// the command line's context too); returns the position of the first
/// character the switch did not consume.
char* ApplySwitch(Switch& sw, char* text, void* context) {
  char* rest = text + std::strlen(text);
  switch (sw.kind & SW_TYPE) {
    case SW_NUM:
      StoreShort(sw, ReadLong(&text));
      break;
    case SW_BOOL:
      StoreShort(sw, 1);
      break;
    case SW_CHAR:
      StoreShort(sw, static_cast<signed char>(*text));
      if (*text) ++text;
      break;
    case SW_STR:
      if (sw.value) *static_cast<const char**>(sw.value) = text;
      text = rest;
      break;
    case SW_FUNC:
      if (sw.value) reinterpret_cast<SwitchFunc>(sw.value)(text, context);
      text = rest;
      break;
    case SW_LETTER:
      StoreShort(sw, static_cast<signed char>(sw.letter));
      break;
    case SW_LONG: {
      long value = ReadLong(&text);
      if (sw.value) *static_cast<int32_t*>(sw.value) = static_cast<int32_t>(value);
      break;
    }
    default:
      break;
  }
  sw.kind &= static_cast<unsigned char>(~SW_REQUIRED);
  return text;
}

/// Reads the switch letters of one argument (after the switch character);
/// returns true when a SW_PASS letter means the argument stays in the list.
bool ReadSwitches(const CommandLine& line, char* text) {
  while (*text) {
    Switch* sw = FindSwitch(line, *text);
    if (!sw) ShowUsage(line);
    if (sw->kind & SW_PASS) return true;
    text = ApplySwitch(*sw, text + 1, line.context);
  }
  return false;
}

int16_t ShortValue(const Switch& sw) {
  return sw.value ? *static_cast<int16_t*>(sw.value) : 0;
}

/// The closing part of a usage line: "<required>\n" or the given default.
std::string Tail(const Switch& sw, const std::string& orDefault) {
  return (sw.kind & SW_REQUIRED) ? "<required>\n" : orDefault;
}

std::string UsageLine(const Switch& sw) {
  int letter = sw.letter;
  const char* help = sw.help ? sw.help : "";
  switch (sw.kind & SW_TYPE) {
    case SW_NUM:
      return Format("\t-%c<num>  %-40s", letter, help) +
             Tail(sw, Format("<default is %d>\n", ShortValue(sw)));
    case SW_BOOL:
      return Format("\t-%c       %-40s\n", letter, help);
    case SW_CHAR:
      return Format("\t-%c<char> %-40s", letter, help) +
             Tail(sw, Format("<default is %c>\n", ShortValue(sw)));
    case SW_STR: {
      const char* text = sw.value ? *static_cast<const char**>(sw.value) : nullptr;
      return Format("\t-%c<str>  %-40s", letter, help) +
             Tail(sw, Format("<default is \"%-s\">\n", text ? text : ""));
    }
    case SW_FUNC:
      return Format("\t-%c%5s  %-40s", letter, (sw.kind & SW_NOTEXT) ? "" : "<str>", help) +
             Tail(sw, "\n");
    case SW_LETTER:
      return Format("\t-%c       %-40s\n", letter, help);
    case SW_LONG: {
      long value = sw.value ? *static_cast<int32_t*>(sw.value) : 0;
      return Format("\t-%c<num>  %-40s", letter, help) +
             Tail(sw, Format("<default is %ld>\n", value));
    }
    default:
      return "";
  }
}

}  // namespace

int getargs(CommandLine& line, int argc, char** argv) {
  line.progName = GetProgName(argc > 0 ? argv[0] : nullptr);
  int count = argc > 0 ? 1 : 0;
  for (int i = 1; i < argc; ++i) {
    char* arg = argv[i];
    if (!arg || arg[0] != line.switchChar) {
      argv[count++] = arg;
    } else if (arg[1] != '\0' && ReadSwitches(line, arg + 1)) {
      argv[count++] = arg;
    }
  }
  for (Switch* sw = line.switches; sw && sw->letter; ++sw)
    if (sw->kind & SW_REQUIRED) ShowUsage(line);
  return count;
}

std::string UsageText(const CommandLine& line) {
  std::string text =
      Format("usage: %s %s\nswitches:\n", line.progName.c_str(), line.usageStr.c_str());
  for (Switch* sw = line.switches; sw && sw->letter; ++sw) text += UsageLine(*sw);
  return text;
}

void ShowUsage(const CommandLine& line) {
  Fatal(UsageText(line));
}
