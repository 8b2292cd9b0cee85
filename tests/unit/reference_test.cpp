// The QEX reference page: the page in docs/ is the page the program makes,
// and the checks that keep the page true refuse a usual declaration whose
// arguments are not those the handler reads, and an example whose run is not
// what the page says of it. Also the Markdown forms that hold translator
// output as it is.
#include "reference/reference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "reference/declaration.h"
#include "reference/examples.h"
#include "reference/markdown.h"
#include "reference/samples.h"
#include "reference/sections.h"

namespace {

std::string ReadFile(const char* path) {
  // Binary mode keeps the line ends as they are stored, so the comparison is exact. A file that
  // cannot be opened gives an empty text, which then counts as a page that is out of date.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The first line at which the two texts differ, with both versions of it.
std::string FirstDifference(const std::string& kept, const std::string& made) {
  std::istringstream a(kept), b(made);
  std::string lineA, lineB;
  for (int n = 1;; ++n) {
    // Both texts are read in each round before either result is tested, which keeps the two in
    // step. A line that could not be read is not shown, as the string may still hold the line
    // before it.
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    // Both texts ended in the same round without a differing line, so only the last line feed can
    // differ: "a" with and without one both read as the single line a.
    if (!moreA && !moreB) return "the texts differ in their last line end";
    if (!moreA || !moreB || lineA != lineB)
      return "line " + std::to_string(n) + " is\n  " + (moreA ? lineA : "(no line)") +
             "\nand should be\n  " + (moreB ? lineB : "(no line)");
  }
}

TEST(QexReference, PageIsUpToDate) {
  const std::string kept = ReadFile(REFERENCE_PAGE);
  std::string made;
  try {
    made = QexReference();
  } catch (const ReferenceError& error) {
    FAIL() << "The page cannot be made, as the translator does not bear out what it says: "
           << error.what() << "\nCorrect the text in src/reference that says it.";
  }
  // The texts are compared to a plain true or false so that a failure does not print two whole
  // pages; the first differing line is given instead.
  EXPECT_TRUE(kept == made) << REFERENCE_PAGE
                            << " is out of date: make it again with `cmake --build build "
                               "--target reference` and commit it. Its "
                            << FirstDifference(kept, made);
}

/// Runs f and gives the message of the ReferenceError it throws, or "" when
/// it throws none.
template <typename F>
std::string Refusal(F f) {
  try {
    f();
  } catch (const ReferenceError& error) {
    return error.what();
  }
  return "";
}

class ReferenceChecks : public testing::Test {
 protected:
  // The samples are made once and shared by the tests of this suite, so a test that changed them
  // would affect those that run after it.
  static void SetUpTestSuite() { samples_ = new Samples; }
  static void TearDownTestSuite() {
    delete samples_;
    samples_ = nullptr;
  }
  static Samples* samples_;
};
Samples* ReferenceChecks::samples_ = nullptr;

TEST_F(ReferenceChecks, CommandDeclarationsThatTheHandlerDoesNotBearOutAreRefused) {
  // Sample arguments take their value from their place, which explains the messages. A first num
  // is 10, so print(num) becomes print(10) and asks for message 10, which does not exist. In
  // display the third argument is 30 and is refused as a message in the same way. The other rows
  // have too few or too many arguments, or do not show the text of their message.
  const struct {
    int number;
    const char* usual;
    const char* refusal;
  } rows[] = {
      {37, "position(obj, num)", "command 37 does not read the arguments of position(obj, num)"},
      {37, "position(obj, num, num, num)", "command 37 does not read the arguments"},
      {4, "assignv(var, var)", "command 4 does not read the arguments"},
      {27, "discard.pic()", "command 27 does not read the arguments"},
      {101, "print(num)", "Unknown message: 10"},
      {102, "print.v(msg)", "does not write the text of message 1"},
      {103, "display(msg, num, num)", "Unknown message: 30"},
  };
  for (const auto& row : rows) {
    const std::string refusal = Refusal([&] { CommandVyr(*samples_, row.number, row.usual); });
    // Only part of the refusal has to match, so its wording around that part is free. When nothing
    // is thrown Refusal gives an empty text, which holds none of the expected parts, and the row
    // fails.
    EXPECT_NE(refusal.find(row.refusal), std::string::npos)
        << row.number << " " << row.usual << ": " << refusal;
  }
}

TEST_F(ReferenceChecks, MarkedCommandsTakeAnyArguments) {
  // This command is written out as a comment line with its arguments, so one argument passes as
  // well as four and no count is checked. Each argument is followed by a blank, including the
  // last, hence the blank before the parenthesis.
  EXPECT_EQ(CommandVyr(*samples_, 105, "clear.lines(num)"), ";============ clear.lines(10 )\n");
  EXPECT_EQ(CommandVyr(*samples_, 105, "clear.lines(var, var, var, var)"),
            ";============ clear.lines(v1 v2 v3 v4 )\n");
}

TEST_F(ReferenceChecks, TestDeclarationsThatTheReaderDoesNotBearOutAreRefused) {
  // The first row leaves out an operand and the second adds one. Each refusal must name the number
  // of the test, so an error raised for some other reason does not pass.
  const struct {
    int number;
    const char* usual;
  } rows[] = {{1, "equaln(var)"},
              {7, "isset(flag, flag)"},
              {13, "have.key(var)"},
              {11, "posn(obj, num, num, num)"}};
  for (const auto& row : rows)
    EXPECT_NE(Refusal([&] {
                TestVyr(*samples_, row.number, row.usual, false);
              }).find("test " + std::to_string(row.number) + " does not read the operands"),
              std::string::npos)
        << row.usual;
}

TEST_F(ReferenceChecks, TestsAreShownPlainAndNegated) {
  EXPECT_EQ(TestVyr(*samples_, 9, "has(item)", false), "(ego has: _i1)");
  EXPECT_EQ(TestVyr(*samples_, 9, "has(item)", true), "(not\n(ego has: _i1)\n)");
  // Negation takes two forms: has is wrapped in a not, while lessn turns into the opposite
  // comparison, >=. The number is 20 because it is the second argument.
  EXPECT_EQ(TestVyr(*samples_, 3, "lessn(var, num)", true), "(>= _v1 20)");
}

TEST_F(ReferenceChecks, ExamplesWhoseRunDiffersFromTheirOutcomeAreRefused) {
  // Each row disagrees with its run in the outcome, in the message or in both. The fourth has the
  // right outcome but the wrong word: the run says lamp, not lantern. An outcome alone is
  // therefore not enough for an example to pass.
  const Example wrong[] = {
      {"candles = 5", Outcome::Refused, "Expected closing parenthesis."},
      {"candles = 5", Outcome::Warned, "Unknown token: 5"},
      {"if (lamp) {}", Outcome::Translated},
      {"if (lamp) {}", Outcome::Refused, "Bad test! : lantern"},
      {"candles lampLit", Outcome::Translated},
      {"candles lampLit", Outcome::Warned, "Unknown token: lampLit"},
  };
  for (const Example& example : wrong)
    EXPECT_NE(Refusal([&] { ShowExample(*samples_, example); }).find("not what the page says"),
              std::string::npos)
        << example.qex;
}

TEST_F(ReferenceChecks, ExamplesShowTheVyrAfterTheRoomHeaderAndMessagesWithoutTheirPlace) {
  EXPECT_EQ(ShowExample(*samples_,
                        {"candles lampLit", Outcome::Warned, "Not an assignment: candles lampLit"}),
            "```\ncandles lampLit\n```\n\nbecomes\n\n```\n;============ candles lampLit\n```\n\n"
            "with the warnings\n\n- `Not an assignment: candles lampLit`\n\n");
  // A refused example shows only its message in the text, with no block of translated code after
  // it.
  EXPECT_EQ(ShowExample(*samples_, {"if (lamp) {}", Outcome::Refused, "Bad test! : lamp"}),
            "```\nif (lamp) {}\n```\n\nis refused: `Bad test! : lamp`\n\n");
}

TEST_F(ReferenceChecks, ARunLeavesTheCurrentFolderAsItWas) {
  const std::filesystem::path before = std::filesystem::current_path();
  // The first statement is one the translator refuses, so the folder has to be restored after a
  // run that ends in an error too.
  samples_->statements("if (lamp) {}");
  samples_->statements("candles = 5");
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(Declarations, AreReadIntoTheWordAndTheKindsOfItsArguments) {
  const Declaration position = ReadDeclaration("position(obj, num, num)");
  EXPECT_EQ(position.word, "position");
  EXPECT_EQ(position.kinds, (std::vector<std::string>{"obj", "num", "num"}));
  // An argument's place sets its sample: the first obj is o1, and a num is ten times its place, so
  // the second and third are 20 and 30. A msg is its place alone, as the 2 in get.string shows.
  EXPECT_EQ(SampleCall(position), "position(o1, 20, 30)");
  EXPECT_TRUE(ReadDeclaration("return()").kinds.empty());
  EXPECT_EQ(SampleCall(ReadDeclaration("get.string(str, msg, num)")), "get.string(s1, 2, 30)");
}

TEST(Declarations, OfAnyOtherShapeAreRefused) {
  // The rows lack a parenthesis or the word, name an unknown kind, leave out the blank after a
  // comma, or list eight arguments.
  for (const char* text :
       {"position", "position(obj", "(obj)", "position(thing)", "position(obj,num)",
        "add.to.pic(num, num, num, num, num, num, num, num)"})
    EXPECT_NE(Refusal([&] { ReadDeclaration(text); }), "") << text;
}

TEST(Markdown, CodeHoldsTranslatorOutputAsItIs) {
  // The fence must be longer than a run of backticks inside it, or the span would close early.
  // Blanks are added where the text starts with a backtick or a blank, since Markdown strips one
  // blank from each end of such a span.
  const std::pair<std::string, std::string> spans[] = {
      {"(Print _v1)", "`(Print _v1)`"},
      {"a`b", "``a`b``"},
      {"`a", "`` `a ``"},
      {" a", "`  a `"},
  };
  for (const auto& [text, span] : spans) EXPECT_EQ(CodeSpan(text), span) << text;

  // A bare vertical bar would end the table cell, so bars are escaped, and line breaks become tags
  // because a cell has to stay on one source line.
  EXPECT_EQ(CodeCell("(or\n(OneSet _a) || x\n)\n\n"),
            "`(or`<br>`(OneSet _a) \\|\\| x`<br>`)`<br>(empty line)");
  EXPECT_EQ(CodeCell("\n"), "(empty line)");
  EXPECT_EQ(CodeCell(""), "(nothing)");
  EXPECT_EQ(CodeBlock("a\n```\n"), "````\na\n```\n````\n");
  EXPECT_EQ(CodeBlock("a"), "```\na\n```\n");
  EXPECT_EQ(CodeBlock(""), "(nothing)\n");
}

}  // namespace
