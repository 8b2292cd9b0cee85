// Tests of getargs and ShowUsage: every switch kind and flag bit through a
// table of argument lists and the state they leave, the usage texts byte for
// byte, the translator's own one-switch table, negative defaults and the
// letters read after a number.
#include "support/getargs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "support/progname.h"
#include "test_util.h"

namespace {

// The program name in it comes from entry 0 of a getargs run, or from progName where a test calls
// ShowUsage directly.
const std::string kHead = "usage: zanto file_spec\nswitches:\n";

// Pads a help text to its column of 40 characters: "a number" has 8, so 32 blanks follow.
std::string Blanks(size_t count) {
  return std::string(count, ' ');
}

// Holds one variable for each switch and a table that points at them. A test that assigns a new
// table must set line.switches again, because the vector may move its entries to other storage:
// the twelve entries of the longest table here do not fit the room of the first ten.
class GetArgsTest : public ::testing::Test {
 protected:
  void SetUp() override { line.switches = table.data(); }

  /// Runs getargs on the program path followed by words and returns what it
  /// kept after entry 0 (a null entry as "(null)"). The words are kept alive
  /// for the test, since a string switch points into its argument.
  std::vector<std::string> Kept(const std::vector<const char*>& words) {
    std::vector<char*> argv{Keep("C:\\BIN\\ZANTO.EXE")};
    for (const char* word : words) argv.push_back(word ? Keep(word) : nullptr);
    // getargs moves the kept entries to the front of argv and returns their number with entry 0
    // included, hence the loop from 1.
    int count = getargs(line, static_cast<int>(argv.size()), argv.data());
    std::vector<std::string> kept;
    for (int i = 1; i < count; ++i) kept.push_back(argv[i] ? argv[i] : "(null)");
    return kept;
  }

  // A deque leaves its elements in place when it grows at the end, so pointers handed out earlier
  // stay valid. In a vector, growth could move the short strings and their characters with them.
  char* Keep(const char* word) { return argStore.emplace_back(word).data(); }

  /// The values of all the switch variables, in one line.
  std::string State() const {
    // Characters and letters appear as numbers, and a null string reads differently from an empty
    // one, which shows as [].
    return "n=" + std::to_string(num) + " b=" + std::to_string(flag) + " c=" + std::to_string(ch) +
           " s=" + (str ? "[" + std::string(str) + "]" : "null") + " f=" + funcArgs +
           " l=" + std::to_string(letter) + " L=" + std::to_string(lng) +
           " p=" + std::to_string(passed) + " x=" + std::to_string(inert);
  }

  /// The function switch: notes its text in the fixture, which the command
  /// line hands over as its context.
  static void Func(const char* text, void* context) {
    // The brackets make a call with empty text visible. The cast is valid because line stores this
    // same GetArgsTest pointer as its context, also when a derived fixture runs.
    static_cast<GetArgsTest*>(context)->funcArgs += "[" + std::string(text) + "]";
  }
  std::string funcArgs;
  std::deque<std::string> argStore;

  // The table keeps these addresses without their types, so each variable must have the width its
  // kind writes: 16 bits here, 32 for the long below.
  int16_t num = 0, flag = 0, ch = 0, letter = 0, passed = 0, inert = 0;
  const char* str = nullptr;
  int32_t lng = 0;
  // The entry with letter 0 ends the table. The x entry has a kind without a meaning: its letter
  // is accepted, changes nothing and gets no line in the usage.
  std::vector<Switch> table = {
      {'n', SW_NUM, &num, "a number"},
      {'b', SW_BOOL, &flag, "a flag"},
      {'c', SW_CHAR, &ch, "a character"},
      {'s', SW_STR, &str, "a string"},
      {'f', SW_FUNC, reinterpret_cast<void*>(&Func), "a function"},
      {'l', SW_LETTER, &letter, "the letter"},
      {'L', SW_LONG, &lng, "a long"},
      {'p', SW_BOOL | SW_PASS, &passed, "left to the program"},
      {'x', 7, &inert, "no type"},
      {0, 0, nullptr, nullptr},
  };
  CommandLine line{.usageStr = "file_spec", .context = this};
};

TEST_F(GetArgsTest, SwitchKindsAndKeptArguments) {
  struct Case {
    std::vector<const char*> words;
    std::vector<std::string> kept;
    std::string state;
  };
  const std::string zero = "n=0 b=0 c=0 s=null f= l=0 L=0 p=0 x=0";
  // Numbers wrap to the width of their variable: 70000 - 65536 = 4464, 40000 - 65536 = -25536, and
  // 4294967297 leaves 1 in 32 bits. After a number or a character, reading goes on in the same
  // word, so -cxb stores x (120) and then sets b, while -cb uses up the b as its character. A
  // string or function switch takes the whole rest, even if that is empty. A word with a passed
  // switch is kept whole, and the unknown q in -pq raises no error.
  const Case cases[] = {
      {{}, {}, zero},
      {{"-n12"}, {}, "n=12 b=0 c=0 s=null f= l=0 L=0 p=0 x=0"},
      {{"-n  -12b"}, {}, "n=-12 b=1 c=0 s=null f= l=0 L=0 p=0 x=0"},
      {{"-n0x1F"}, {}, "n=31 b=0 c=0 s=null f= l=0 L=0 p=0 x=0"},
      {{"-n70000"}, {}, "n=4464 b=0 c=0 s=null f= l=0 L=0 p=0 x=0"},
      {{"-n40000"}, {}, "n=-25536 b=0 c=0 s=null f= l=0 L=0 p=0 x=0"},
      {{"-nb"}, {}, "n=0 b=1 c=0 s=null f= l=0 L=0 p=0 x=0"},
      {{"-L4294967297"}, {}, "n=0 b=0 c=0 s=null f= l=0 L=1 p=0 x=0"},
      {{"-L0x80000000"}, {}, "n=0 b=0 c=0 s=null f= l=0 L=-2147483648 p=0 x=0"},
      {{"-L-5b"}, {}, "n=0 b=1 c=0 s=null f= l=0 L=-5 p=0 x=0"},
      {{"-bb"}, {}, "n=0 b=1 c=0 s=null f= l=0 L=0 p=0 x=0"},
      {{"-cxb"}, {}, "n=0 b=1 c=120 s=null f= l=0 L=0 p=0 x=0"},
      {{"-cb"}, {}, "n=0 b=0 c=98 s=null f= l=0 L=0 p=0 x=0"},
      {{"-c\xe9"}, {}, "n=0 b=0 c=-23 s=null f= l=0 L=0 p=0 x=0"},
      {{"-bc"}, {}, "n=0 b=1 c=0 s=null f= l=0 L=0 p=0 x=0"},
      {{"-shello"}, {}, "n=0 b=0 c=0 s=[hello] f= l=0 L=0 p=0 x=0"},
      {{"-bs"}, {}, "n=0 b=1 c=0 s=[] f= l=0 L=0 p=0 x=0"},
      {{"-s-b"}, {}, "n=0 b=0 c=0 s=[-b] f= l=0 L=0 p=0 x=0"},
      {{"-fabc", "-f", "-bfx y"}, {}, "n=0 b=1 c=0 s=null f=[abc][][x y] l=0 L=0 p=0 x=0"},
      {{"-l"}, {}, "n=0 b=0 c=0 s=null f= l=108 L=0 p=0 x=0"},
      {{"-x", "-xb"}, {}, "n=0 b=1 c=0 s=null f= l=0 L=0 p=0 x=0"},
      {{"-"}, {}, zero},
      {{"a.cg", "-b", "-", "b.cg"}, {"a.cg", "b.cg"}, "n=0 b=1 c=0 s=null f= l=0 L=0 p=0 x=0"},
      {{"x-b", "", "a", nullptr}, {"x-b", "", "a", "(null)"}, zero},
      {{"-p", "a", "-pq"}, {"-p", "a", "-pq"}, zero},
  };
  for (const Case& c : cases) {
    // The expected states count from zero, so whatever an earlier case stored has to go first.
    funcArgs.clear();
    num = flag = ch = letter = passed = inert = 0;
    str = nullptr;
    lng = 0;
    std::string words;
    for (const char* w : c.words) words += std::string(w ? w : "(null)") + " ";
    SCOPED_TRACE("arguments: " + words);
    EXPECT_EQ(Kept(c.words), c.kept);
    EXPECT_EQ(State(), c.state);
  }
}

TEST_F(GetArgsTest, LetterAboveAsciiIsSignExtended) {
  table = {{'\xe9', SW_LETTER, &letter, "e acute"}, {0, 0, nullptr, nullptr}};
  line.switches = table.data();
  EXPECT_EQ(Kept({"-\xe9"}), std::vector<std::string>{});
  // The byte 0xe9 is 233, which as a signed character is 233 - 256 = -23.
  EXPECT_EQ(letter, -23);
}

TEST_F(GetArgsTest, StringSwitchPointsIntoTheArgument) {
  Args args{"zanto", "-bsname", "file"};
  // Taken before the call, because getargs moves "file" down into entry 1.
  char* argument = args[1];
  EXPECT_EQ(getargs(line, args.argc(), args.argv()), 2);
  // The offset 3 skips the minus sign, b and s. The text is not copied, so the argument must live
  // as long as str is used.
  EXPECT_EQ(str, argument + 3);
  EXPECT_STREQ(args[1], "file");
}

TEST_F(GetArgsTest, SetsTheProgramName) {
  Kept({});
  EXPECT_EQ(line.progName, "zanto");
}

TEST_F(GetArgsTest, BadLettersShowTheUsage) {
  // Case counts in letters, and a good letter does not excuse a bad one after it. In -n012 a
  // leading zero without an x does not begin a longer number, and -L12z leaves the z over as an
  // unknown letter.
  for (const char* word : {"-q", "-B", "-bq", "-n012", "-L12z"}) {
    SCOPED_TRACE(word);
    FatalError error = CatchFatal([&, this] { Kept({"a.cg", word}); });
    EXPECT_EQ(error.stream, FatalStream::Error);
    // Just the head is compared, since the defaults further down show what the words have stored
    // so far, such as 12 after -L12z.
    EXPECT_EQ(error.message.substr(0, kHead.size()), kHead);
  }
}

TEST_F(GetArgsTest, UsageShowsTheCurrentDefaults) {
  num = -3;
  ch = 'q';
  str = "abc";
  lng = 100000;
  // ShowUsage runs here without getargs, which would otherwise have set the name.
  line.progName = GetProgName("C:\\BIN\\ZANTO.EXE");
  FatalError error = CatchFatal([this] { ShowUsage(line); });
  EXPECT_EQ(error.stream, FatalStream::Error);
  // The switch and its argument tag fill 9 characters, and the help text 40. Flags, functions,
  // letters and passed switches show no default, yet their lines keep the padding.
  EXPECT_EQ(error.message, kHead + "\t-n<num>  a number" + Blanks(32) + "<default is -3>\n" +
                               "\t-b       a flag" + Blanks(34) + "\n" + "\t-c<char> a character" +
                               Blanks(29) + "<default is q>\n" + "\t-s<str>  a string" +
                               Blanks(32) + "<default is \"abc\">\n" + "\t-f<str>  a function" +
                               Blanks(30) + "\n" + "\t-l       the letter" + Blanks(30) + "\n" +
                               "\t-L<num>  a long" + Blanks(34) + "<default is 100000>\n" +
                               "\t-p       left to the program" + Blanks(21) + "\n");
}

TEST_F(GetArgsTest, UsageOfEmptyStringAndCharacterDefaults) {
  table = {{'s', SW_STR, &str, "s"}, {'c', SW_CHAR, &ch, "c"}, {0, 0, nullptr, nullptr}};
  line.switches = table.data();
  line.progName = GetProgName("zanto");
  // A null string is shown as an empty one, and a zero character as a real NUL byte. The expected
  // text builds that byte with a count, since a NUL inside a literal would cut the string short.
  FatalError error = CatchFatal([this] { ShowUsage(line); });
  EXPECT_EQ(error.message, kHead + "\t-s<str>  s" + Blanks(39) + "<default is \"\">\n" +
                               "\t-c<char> c" + Blanks(39) + "<default is " + std::string(1, '\0') +
                               ">\n");
}

TEST_F(GetArgsTest, UsageOfRequiredSwitchesAndLongHelp) {
  const std::string longHelp = "a help text that is longer than forty columns";
  // The required mark takes the place of the default, but flags and letters never show it.
  // SW_NOTEXT removes the <str> tag from a function switch, and the unknown kind 15 gets no line
  // although it is required. Help text beyond 40 characters is neither cut nor padded.
  table = {
      {'n', SW_NUM | SW_REQUIRED, &num, "n"},
      {'b', SW_BOOL | SW_REQUIRED, &flag, "b"},
      {'c', SW_CHAR | SW_REQUIRED, &ch, "c"},
      {'s', SW_STR | SW_REQUIRED, &str, "s"},
      {'f', SW_FUNC | SW_REQUIRED, reinterpret_cast<void*>(&Func), "f"},
      {'g', SW_FUNC | SW_NOTEXT, reinterpret_cast<void*>(&Func), "g"},
      {'h', SW_FUNC | SW_NOTEXT | SW_REQUIRED, reinterpret_cast<void*>(&Func), "h"},
      {'l', SW_LETTER | SW_REQUIRED, &letter, "l"},
      {'L', SW_LONG | SW_REQUIRED, &lng, "L"},
      {'z', 15 | SW_REQUIRED, nullptr, "never shown"},
      {'w', SW_BOOL, &flag, longHelp.c_str()},
      {0, 0, nullptr, nullptr},
  };
  line.switches = table.data();
  // No words are given, so the required switches that are still open are what brings up the usage.
  FatalError error = CatchFatal([this] { Kept({}); });
  EXPECT_EQ(error.message, kHead + "\t-n<num>  n" + Blanks(39) + "<required>\n" + "\t-b       b" +
                               Blanks(39) + "\n" + "\t-c<char> c" + Blanks(39) + "<required>\n" +
                               "\t-s<str>  s" + Blanks(39) + "<required>\n" + "\t-f<str>  f" +
                               Blanks(39) + "<required>\n" + "\t-g       g" + Blanks(39) + "\n" +
                               "\t-h       h" + Blanks(39) + "<required>\n" + "\t-l       l" +
                               Blanks(39) + "\n" + "\t-L<num>  L" + Blanks(39) + "<required>\n" +
                               "\t-w       " + longHelp + "\n");
}

TEST_F(GetArgsTest, RequiredSwitchesAreClearedWhenApplied) {
  table = {{'r', SW_NUM | SW_REQUIRED, &num, "r"},
           {'p', SW_BOOL | SW_PASS, &passed, "p"},
           {0, 0, nullptr, nullptr}};
  line.switches = table.data();
  FatalError missing = CatchFatal([this] { Kept({"-p"}); });
  EXPECT_EQ(missing.message.substr(0, kHead.size()), kHead);
  // A run that fails leaves the bit of the missing switch set.
  EXPECT_EQ(table[0].kind, SW_NUM | SW_REQUIRED);

  // Applying r clears its bit in the table itself, so the later run without words passes with the
  // same table. The kept -p leaves its variable at 0.
  EXPECT_EQ(Kept({"-r5", "-p"}), std::vector<std::string>{"-p"});
  EXPECT_EQ(num, 5);
  EXPECT_EQ(passed, 0);
  EXPECT_EQ(table[0].kind, SW_NUM);
  EXPECT_EQ(Kept({}), std::vector<std::string>{});

  // A passed switch is never applied, so it never clears its bit.
  table[1].kind |= SW_REQUIRED;
  // The bit of r is already cleared, so p alone causes this usage: a switch both passed and
  // required cannot be satisfied.
  FatalError stillRequired = CatchFatal([this] { Kept({"-p"}); });
  EXPECT_EQ(stillRequired.message.substr(0, kHead.size()), kHead);
  EXPECT_EQ(table[1].kind, SW_BOOL | SW_PASS | SW_REQUIRED);
}

TEST_F(GetArgsTest, OtherSwitchCharacterAndNoTable) {
  line.switchChar = '/';
  // With another switch character, a word that begins with a minus sign is an ordinary argument
  // and is kept.
  EXPECT_EQ(Kept({"/b", "-b"}), std::vector<std::string>{"-b"});
  EXPECT_EQ(flag, 1);

  // A command line of its own reads '-' again, whatever another one reads.
  flag = 0;
  // Shares the table with line but leaves switchChar at its default, which shows that the
  // character belongs to the command line and not to the table.
  CommandLine plain{.switches = table.data()};
  Args args{"zanto", "/b", "-b"};
  EXPECT_EQ(getargs(plain, args.argc(), args.argv()), 2);
  EXPECT_STREQ(args[1], "/b");
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(line.switchChar, '/');

  line.switchChar = '-';
  line.switches = nullptr;
  EXPECT_EQ(Kept({"a"}), std::vector<std::string>{"a"});
  // Without a table every letter is unknown, and the usage ends after its "switches:" line.
  EXPECT_EQ(CatchFatal([this] { Kept({"-b"}); }).message, kHead);
}

class TranslatorSwitchTest : public GetArgsTest {
 protected:
  // Replaces the base SetUp without calling it, as all that one does is select the table this
  // fixture does not use.
  void SetUp() override { line.switches = own; }
  int16_t verbose = 0;
  Switch own[2] = {{'v', SW_BOOL, &verbose, "verbose output"}, {0, 0, nullptr, nullptr}};
};

TEST_F(TranslatorSwitchTest, VerboseSwitch) {
  EXPECT_EQ(Kept({"-v", "a.cg"}), std::vector<std::string>{"a.cg"});
  EXPECT_EQ(verbose, 1);
  verbose = 0;
  // A repeated flag sets 1 again; it neither toggles nor counts.
  EXPECT_EQ(Kept({"-vv"}), std::vector<std::string>{});
  EXPECT_EQ(verbose, 1);
}

TEST_F(TranslatorSwitchTest, UnknownOrMiscasedLetterShowsTheUsage) {
  // The 14 characters of the help text are padded to 40. In -vx the v has already been applied
  // when x fails, but a flag shows no default, so both words give the same text.
  const std::string usage = kHead + "\t-v       verbose output                          \n";
  for (const char* word : {"-vx", "-V"}) {
    FatalError error = CatchFatal([&, this] { Kept({word, "a.cg"}); });
    EXPECT_EQ(error.stream, FatalStream::Error);
    EXPECT_EQ(error.message, usage) << word;
  }
}

class NumberAndCharSwitchTest : public ::testing::Test {
 protected:
  int16_t num = 0, ch = 0;
  int32_t lng = 0;
  Switch table[4] = {{'n', SW_NUM, &num, "n"},
                     {'c', SW_CHAR, &ch, "c"},
                     {'L', SW_LONG, &lng, "L"},
                     {0, 0, nullptr, nullptr}};
  // The table is a member array whose address never changes, so it can be set here without a
  // SetUp. No function switch is present, hence no context.
  CommandLine line{.switches = table, .usageStr = "file_spec"};
};

TEST_F(NumberAndCharSwitchTest, UsageShowsNegativeDefaults) {
  num = -32768;
  ch = -23;
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negation would
  // not start from an int.
  lng = -2147483647 - 1;
  line.progName = GetProgName("ZANTO");
  FatalError error = CatchFatal([this] { ShowUsage(line); });
  const std::string pad(39, ' ');
  EXPECT_EQ(error.message, "usage: zanto file_spec\nswitches:\n\t-n<num>  n" + pad +
                               "<default is -32768>\n\t-c<char> c" + pad + "<default is \xe9>\n" +
                               "\t-L<num>  L" + pad + "<default is -2147483648>\n");
}

TEST_F(NumberAndCharSwitchTest, CharactersANumberLeavesAreSwitchLetters) {
  struct Case {
    const char* word;
    bool accepted;
    int16_t num;
    int16_t ch;
  };
  // In -n7cc the number stops at the first c, which is read as a switch and stores the second c.
  // In -c-n3 the minus sign is the stored character, and reading goes on with n.
  const Case cases[] = {
      {"-n", true, 0, 0},       // no digits: 0
      {"-n-", true, 0, 0},      // the minus sign is read, no digits follow
      {"-n7c", true, 7, 0},     // c at the end takes nothing
      {"-n7cc", true, 7, 'c'},  // c takes the next character, whatever it is
      {"-c-n3", true, 3, '-'},  // the character consumed is never a letter
      {"-n5 ", false, 5, 0},    // the blank after the number is no switch
      {"-n5-", false, 5, 0},    // nor is a minus sign after it
  };
  for (const Case& c : cases) {
    num = ch = 0;
    Args args{"zanto", c.word};
    if (c.accepted) {
      // The count of 1 is the program entry alone: the switch word has been removed.
      EXPECT_EQ(getargs(line, args.argc(), args.argv()), 1) << c.word;
    } else {
      FatalError error = CatchFatal([&, this] { getargs(line, args.argc(), args.argv()); });
      EXPECT_EQ(error.message.substr(0, 23), "usage: zanto file_spec\n") << c.word;
    }
    // Checked after a failure too: in "-n5 " the 5 is stored before the blank is refused, and it
    // stays.
    EXPECT_EQ(num, c.num) << c.word;
    EXPECT_EQ(ch, c.ch) << c.word;
  }
}

}  // namespace
