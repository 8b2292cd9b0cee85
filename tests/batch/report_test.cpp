// The report's page of a port in every state: its numbers are the status's,
// each line left for a person sits beside the QEX line it came from, linked
// to that line in the source shown further down, and no file's name or
// content adds markup or script to the page.
#include "batch/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "../support/test_util.h"
#include "batch/dryrundisk.h"
#include "batch/sizecap.h"
#include "folder_snapshot.h"
#include "forwarding_disk.h"
#include "report_page.h"
#include "run_zanto.h"
#include "statements/translate.h"

namespace fs = std::filesystem;

namespace {

/// A name that is markup, and one that holds an escape sequence.
const std::string MARKUP_NAME = "<script>x&\"q'.h";
const std::string ESCAPE_NAME = "e\x1b[31m.h";

/// A room whose comment is markup with a control character in it, whose
/// label (marked) carries markup in its comment, with a goto (marked) and
/// an unknown command (unknown words), on lines 4, 6 and 8.
constexpr const char* ROOM1 =
    "#include defs.h\n"
    "[ </p><script>alert(\"x\")</script> & 'q' \x1b[31m\n"
    "score = 2;\n"
    ":top [ <b>loop</b> & \"top\"\n"
    "if (score == 2) {\n"
    "    goto top;\n"
    "}\n"
    "flicker.lantern(3);\n";

/// A port in every state: rm1 marked and with unknown words, rm2 finished,
/// rm3 changed by hand (a line changed, one added), rm4 in conflict, rm5 out
/// of date (marked), rm6 failed on its first run, rm7 gone (marked), rm8
/// with a damaged record, and two definition files with hostile names.
class ReportTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    Write("defs.h", "#var score 3\n");
    Write("rm1.cg", ROOM1);
    Write("rm2.cg", "#include defs.h\nscore = 1;\n");
    Write("rm3.cg", "#include defs.h\nscore = 3;\nscore = 4;\n");
    Write("rm4.cg", "#include defs.h\nscore = 5;\n");
    Write("rm5.cg", "#include defs.h\n:here\nscore = 6;\n");
    Write("rm6.cg", "#include defs.h\nif (score == 1 {\n");
    Write("rm7.cg", "#include defs.h\n:gone\nscore = 7;\n");
    Write("rm8.cg", "#include defs.h\nscore = 8;\n");
    Write(MARKUP_NAME, "#var hx 3\n");
    Write(ESCAPE_NAME, "#var e 3\n");
    std::string out, err;
    ASSERT_EQ(RunZantoWith({"-ovyr", "rm1.cg", "rm2.cg", "rm3.cg", "rm4.cg", "rm5.cg", "rm6.cg",
                            "rm7.cg", "rm8.cg", "defs.h", MARKUP_NAME, ESCAPE_NAME},
                           out, err),
              1)
        << err;
    Replace("vyr/rm3.vyr", "(= _score 4)\n", "(= _score 4) ; by hand\n(Print \"added\")\n");
    Replace("vyr/rm4.vyr", "(= _score 5)\n", "(= _score 50) ; by hand\n");
    Write("rm4.cg", "#include defs.h\nscore = 55;\n");
    ASSERT_EQ(RunZantoWith({"-ovyr", "rm4.cg"}, out, err), 1) << err;
    ASSERT_NE(err.find("with 1 conflict to resolve"), std::string::npos) << err;
    Write("rm5.cg", "#include defs.h\n:here\nscore = 66;\n");
    fs::remove("rm7.cg");
    Write("vyr/.zanto/rm8.vyr", "\x1f\x8b\x08 not a record");
  }
  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    Write(file, text.replace(at, from.size(), to));
  }
  /// The status and the page of the folder, each with its exit status.
  void Both(std::vector<std::string> files = {}) {
    std::string err;
    std::vector<std::string> args = {"--status", "-ovyr"};
    args.insert(args.end(), files.begin(), files.end());
    statusExit_ = RunZantoWith(args, status_, err);
    args[0] = "--report";
    reportExit_ = RunZantoWith(args, page_, err);
  }
  std::string status_, page_;
  int statusExit_ = -1, reportExit_ = -1;
};

/// The row of the table of outputs for the output, its cells as text.
std::vector<std::string> RowOf(const std::string& page, const std::string& shown) {
  for (const std::vector<std::string>& row : TableRows(page))
    if (!row.empty() && PageText(row[0]) == shown) {
      std::vector<std::string> cells;
      for (const std::string& cell : row) cells.push_back(PageText(cell));
      return cells;
    }
  ADD_FAILURE() << "no row for " << shown;
  return std::vector<std::string>(7);
}

/// The id of the output's section, as the table links to it: "o3".
std::string SectionOf(const std::string& page, const std::string& shown) {
  for (const std::vector<std::string>& row : TableRows(page))
    if (!row.empty() && PageText(row[0]) == shown) return std::string(Between(row[0], "#", "\""));
  ADD_FAILURE() << "no row for " << shown;
  return "";
}

TEST_F(ReportTest, ItsNumbersStatesAndNotesAreTheStatus) {
  const auto before = Snapshot(".");
  Both();
  EXPECT_EQ(Snapshot("."), before) << "the report changed the folder";
  EXPECT_EQ(statusExit_, 1);
  EXPECT_EQ(reportExit_, statusExit_);
  EXPECT_EQ(StatusSummary(status_),
            "6 of 11 outputs finished (4 marked lines left, 1 unknown word to check, 1 conflict, "
            "1 out of date).");
  EXPECT_EQ(PageText(Between(page_, "<p class=\"summary\">", "</p>")), StatusSummary(status_));

  const std::vector<StatusOutput> outputs = StatusOutputs(status_);
  ASSERT_EQ(outputs.size(), 11u) << status_;
  ASSERT_EQ(TableRows(page_).size(), outputs.size());
  long conflicts = 0;
  for (const StatusOutput& output : outputs) {
    std::vector<std::string> row = RowOf(page_, output.shown);
    EXPECT_EQ(row[1], output.stateAndNotes) << output.shown;
    EXPECT_EQ(row[2], std::to_string(output.marked)) << output.shown;
    EXPECT_EQ(row[3], std::to_string(output.unknown)) << output.shown;
    conflicts += std::stol(row[4]);
  }
  EXPECT_EQ(conflicts, 1);

  // Sorted by the work left, most first; then not finished before
  // finished; else by name.
  std::vector<std::string> order;
  for (const std::vector<std::string>& row : TableRows(page_)) order.push_back(PageText(row[0]));
  EXPECT_EQ(order, (std::vector<std::string>{"vyr/rm1.vyr", "vyr/rm4.vyr", "vyr/rm5.vyr",
                                             "vyr/rm7.vyr", "vyr/rm6.vyr", "vyr/" + MARKUP_NAME,
                                             "vyr/defs.h", "\"vyr/e\\033[31m.h\"", "vyr/rm2.vyr",
                                             "vyr/rm3.vyr", "vyr/rm8.vyr"}));
  EXPECT_EQ(RowOf(page_, "vyr/rm1.vyr")[5], "3");

  // The bars count each kind of line, in words.
  EXPECT_EQ(RowOf(page_, "vyr/rm1.vyr")[6],
            " 26 lines: 23 as translated, 2 marked, 1 with unknown words");
  EXPECT_EQ(RowOf(page_, "vyr/rm3.vyr")[6], " 20 lines: 18 as translated, 2 changed by hand");
  // The hunk: its four markers, the hand side's line, the base's, the new.
  EXPECT_EQ(RowOf(page_, "vyr/rm4.vyr")[6], " 24 lines: 17 as translated, 7 in conflict");
  EXPECT_EQ(RowOf(page_, "vyr/rm8.vyr")[6], " 18 lines: 18 not compared");
  EXPECT_EQ(RowOf(page_, "vyr/rm6.vyr")[6], "not written");
}

TEST_F(ReportTest, EachLineLeftSitsBesideItsSourceLineLinkedFurtherDown) {
  Both();
  std::vector<std::string> listed;
  StatusOutputs(status_, &listed);
  ASSERT_EQ(listed.size(), 9u) << status_;
  for (const std::string& line : listed) {
    // OUT:N: TEXT, then " (from SRC:M)" or " (unknown words from SRC:M)".
    size_t colon = line.find(':', line.find(".vyr"));
    std::string shown = line.substr(0, colon);
    std::string number = line.substr(colon + 1, line.find(':', colon + 1) - colon - 1);
    std::string text = line.substr(colon + number.size() + 3);
    size_t from = text.find(" (from ");
    if (from == std::string::npos) from = text.find(" (unknown words from ");
    std::string place;
    if (from != std::string::npos) {
      place = text.substr(text.find("from ", from) + 5);
      place.pop_back();
      text.resize(from);
    }
    std::string id = SectionOf(page_, shown) + "-" + number;
    std::string_view element = ElementWithId(page_, id);
    ASSERT_FALSE(element.empty()) << line;
    std::string shownText = PageText(element);
    const std::string word = text.starts_with(";=")      ? "marked"
                             : from != std::string::npos ? "unknown"
                                                         : "conflict";
    EXPECT_TRUE(shownText.starts_with(number + word + text)) << line << "\n" << shownText;
    if (place.empty()) {
      EXPECT_EQ(shownText.find("from"), std::string::npos) << line;
      continue;
    }
    std::string source = place.substr(0, place.find(':'));
    long sourceLine = std::stol(place.substr(place.find(':') + 1));
    EXPECT_NE(shownText.find("from " + place), std::string::npos) << line << "\n" << shownText;
    std::string target(Between(element, "<span class=\"from\">from <a href=\"#", "\""));
    if (!fs::exists(source)) {
      EXPECT_NE(shownText.find(place + ": the source is gone"), std::string::npos) << shownText;
      // The link goes to the source's section, which says it is gone.
      std::string section(Between(page_, "<section id=\"" + target + "\"", "</section>"));
      EXPECT_NE(PageText(section).find(source + " QEX source\n" + source + " is gone"),
                std::string::npos)
          << section;
      continue;
    }
    // The line the link points at holds the source's line and links back.
    std::string sourceText = Read(source), wanted;
    for (long n = 1, at = 0; n <= sourceLine; ++n) {
      size_t end = sourceText.find('\n', at);
      wanted = sourceText.substr(at, end - at);
      at = static_cast<long>(end) + 1;
    }
    EXPECT_NE(shownText.find(place + ": " + wanted), std::string::npos) << shownText;
    std::string pointed = PageText(ElementWithId(page_, target));
    EXPECT_TRUE(pointed.starts_with(std::to_string(sourceLine) + word + wanted + "at " + shown +
                                    ":" + number))
        << pointed;
  }
  // Checked by hand: the marked label of rm1 and the QEX line it came from,
  // markup and all, as text.
  EXPECT_EQ(PageText(ElementWithId(page_, SectionOf(page_, "vyr/rm1.vyr") + "-18")),
            "18marked;============ label :topfrom rm1.cg:4: :top [ <b>loop</b> & \"top\"");
  // A source changed since the last run, or gone, says so beside its lines
  // and where it is shown.
  std::string rm5 = PageText(ElementWithId(page_, SectionOf(page_, "vyr/rm5.vyr") + "-16"));
  EXPECT_NE(rm5.find("from rm5.cg:2: :here (changed since the last run: the line may have moved)"),
            std::string::npos)
      << rm5;
  const std::string text = PageText(page_);
  EXPECT_NE(text.find("rm5.cg changed since the last run of an output that came from it"),
            std::string::npos);
  EXPECT_NE(text.find("rm7.cg is gone: its lines cannot be shown."), std::string::npos);
}

TEST_F(ReportTest, NoNameOrContentAddsMarkupOrScript) {
  Both();
  // The one script is the page's own, at its end; every tag is one the page
  // writes.
  size_t script = page_.find("<script");
  ASSERT_NE(script, std::string::npos);
  EXPECT_EQ(page_.find("<script", script + 1), std::string::npos);
  EXPECT_TRUE(page_.ends_with("</script>\n</body>\n</html>\n"));
  const std::set<std::string> tags = {"!DOCTYPE", "html", "head", "meta",    "title", "style",
                                      "body",     "h1",   "h2",   "small",   "p",     "span",
                                      "a",        "i",    "code", "table",   "thead", "tbody",
                                      "tr",       "th",   "td",   "section", "div",   "script"};
  std::string_view markup = std::string_view(page_).substr(0, script);
  for (size_t at = markup.find('<'); at != std::string_view::npos; at = markup.find('<', at + 1)) {
    size_t end = markup.find_first_of(" >", at);
    std::string tag(markup.substr(at + 1, end - at - 1));
    if (tag.starts_with("/")) tag.erase(0, 1);
    EXPECT_TRUE(tags.count(tag)) << "<" << tag << " in: " << markup.substr(at, 80);
  }
  // No control character but the line feed and the tab.
  for (char c : page_)
    EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7f)
        << "control character " << int(c);
  // The names and the contents read as they are, the escape as its sign.
  EXPECT_NE(page_.find("vyr/&lt;script&gt;x&amp;&quot;q&#39;.h"), std::string::npos);
  const std::string text = PageText(page_);
  EXPECT_NE(text.find("vyr/" + MARKUP_NAME), std::string::npos);
  EXPECT_NE(text.find("\"vyr/e\\033[31m.h\""), std::string::npos);
  EXPECT_NE(text.find(";[ </p><script>alert(\"x\")</script> & 'q' \xe2\x90\x9b[31m\n"),
            std::string::npos);
  EXPECT_NE(text.find("from rm1.cg:4: :top [ <b>loop</b> & \"top\""), std::string::npos);
}

TEST_F(ReportTest, FilesNamedAreTheOnesShownAnOutputWithoutRecordIsNotCompared) {
  Write("vyr/rm9.vyr", ";;; rm9 by hand\n;============ finish me\n");
  Both({"rm9.cg", "rm1.cg"});
  EXPECT_EQ(reportExit_, statusExit_);
  EXPECT_EQ(PageText(Between(page_, "<p class=\"summary\">", "</p>")), StatusSummary(status_));
  std::vector<std::string> order;
  for (const std::vector<std::string>& row : TableRows(page_)) order.push_back(PageText(row[0]));
  EXPECT_EQ(order, (std::vector<std::string>{"vyr/rm1.vyr", "vyr/rm9.vyr"}));
  std::vector<std::string> rm9 = RowOf(page_, "vyr/rm9.vyr");
  EXPECT_EQ(rm9[1], "no record");
  EXPECT_EQ(rm9[6], " 2 lines: 1 marked, 1 not compared");
  // A marked line with no record has no source line beside it.
  EXPECT_EQ(PageText(ElementWithId(page_, SectionOf(page_, "vyr/rm9.vyr") + "-2")),
            "2marked;============ finish me");
}

TEST_F(ReportTest, AnOutputThatCannotBeReadIsNamedOnTheErrorStreamAndFirstInTheTable) {
  fs::resize_file("vyr/rm2.vyr", MAX_FILE_BYTES + 1);  // sparse: nothing is held in memory
  Both();
  EXPECT_EQ(reportExit_, 1);
  EXPECT_EQ(PageText(Between(page_, "<p class=\"summary\">", "</p>")), StatusSummary(status_));
  std::string out, err;
  RunZantoWith({"--report", "-ovyr"}, out, err);
  EXPECT_NE(err.find("Can't read vyr/rm2.vyr: it is larger than 256 MB, the most zanto reads\n"),
            std::string::npos)
      << err;
  std::vector<std::vector<std::string>> rows = TableRows(page_);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(PageText(rows[0][0]), "vyr/rm2.vyr");
  EXPECT_EQ(PageText(rows[0][1]), "can't be read: it is larger than 256 MB, the most zanto reads");
}

/// The report of vyr through the disk given.
int ReportOn(Disk& disk, std::string& out, std::string& err) {
  return RunModeOn([](const BatchOptions& options, Disk& on, std::ostream& o,
                      std::ostream& e) { return WriteReport(options, on, o, e); },
                   disk, out, err);
}

// Every read fails in turn, as the system fails one: the run says which file
// it could not read and why, ends with status 1, and writes no page, not
// even half of one.
TEST_F(ReportTest, AReadThatFailsAtAnyStepEndsTheRunBeforeThePageBegins) {
  DryRunDisk plain;
  ForwardingDisk counting(plain);
  std::string want, out, err;
  ASSERT_EQ(ReportOn(counting, want, err), 1) << err;
  ASSERT_TRUE(want.ends_with("</html>\n"));
  const std::vector<std::string> steps = counting.asked;
  // The folder, its lock, the record folder and journal, and for each of
  // the 11 outputs at least the output and its record.
  ASSERT_GT(steps.size(), 25u);
  FailEachStep(steps, ReportOn,
               [&](const std::string& step, const std::string& op, int status,
                   const std::string& out, const std::string& err) {
                 if (op == "lockShared") {
                   // Refused at once, the run waits, then reads the folder whole.
                   EXPECT_EQ(out, want) << step;
                   return;
                 }
                 EXPECT_EQ(status, 1) << step;
                 EXPECT_NE(err.find(": Input/output error\n"), std::string::npos) << step << "\n"
                                                                                  << err;
                 EXPECT_EQ(out, "") << step;
               });
}

TEST_F(ReportTest, GoesAloneAndNeedsAFolder) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--report", "--status", "-ovyr"},
        {"--report", "-n", "-ovyr"},
        {"--report", "--adopt", "-ovyr", "rm1.cg"},
        {"--undo", "--report", "-ovyr"},
        {"--report", "--rename", "-ovyr", "rm1.cg", "rm9.cg"}}) {
    std::string out, err;
    EXPECT_EQ(RunZantoWith(args, out, err), 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(
        err.find(
            "--report goes alone, without --status, --diff, --undo, --rename, --adopt or -n\n"),
        std::string::npos)
        << err;
  }
  std::string out, err;
  EXPECT_EQ(RunZantoWith({"--report", "rm1.cg"}, out, err), 1);
  EXPECT_NE(err.find("--report works on the outputs of a folder: name it with -oDIR\n"),
            std::string::npos)
      << err;
}

/// The page's script as the content security policy names it: its SHA-256
/// in base64, as python3 computes it; empty when python3 is not there.
std::string ScriptHash(const std::string& script) {
  ScratchDir::Write("script.js", script);
  FILE* pipe = popen(
      "python3 -c 'import base64,hashlib,sys; "
      "print(base64.b64encode(hashlib.sha256(open(\"script.js\",\"rb\").read()).digest())."
      "decode())' 2>/dev/null",
      "r");
  if (!pipe) return "";
  char buffer[128] = {};
  std::string hash = fgets(buffer, sizeof buffer, pipe) ? buffer : "";
  pclose(pipe);
  if (!hash.empty() && hash.back() == '\n') hash.pop_back();
  return hash;
}

TEST_F(ReportTest, ThePolicyLetsThePagesOwnScriptRunAndNoOther) {
  Both();
  std::string policy(Between(page_, "Content-Security-Policy\" content=\"", "\""));
  EXPECT_TRUE(
      policy.starts_with("default-src 'none'; style-src 'unsafe-inline'; script-src "
                         "'sha256-"))
      << policy;
  std::string hash = ScriptHash(std::string(Between(page_, "<script>", "</script>")));
  if (hash.empty()) GTEST_SKIP() << "no python3 here to hash the script";
  EXPECT_NE(policy.find("'sha256-" + hash + "'"), std::string::npos)
      << "the script changed: put sha256-" << hash << " in the policy";
}

}  // namespace
