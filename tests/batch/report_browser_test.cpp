// The report of the example game in a real browser, headless Chromium: the
// page loads from a file:// address with no message on the console (its
// script allowed by the page's policy, and run to its end), and the page as
// the browser holds it shows the status's numbers. A screenshot of it is
// kept in the build folder as an artifact of the run. Skipped where Chromium
// is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "../support/test_util.h"
#include "report_page.h"
#include "run_zanto.h"

namespace fs = std::filesystem;

namespace {

/// The Chromium program on the PATH; empty when there is none.
std::string Chromium() {
  for (const char* name : {"chromium", "chromium-browser"})
    if (std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0)
      return name;
  return "";
}

class ReportBrowserTest : public ScratchDir {};

TEST_F(ReportBrowserTest, TheExampleGamesPageLoadsCleanlyAndShowsTheStatusNumbers) {
  const std::string chromium = Chromium();
  if (chromium.empty()) GTEST_SKIP() << "no Chromium here (Debian: apt-get install chromium)";
  fs::copy(EXAMPLES_DIR, ".", fs::copy_options::recursive);
  std::string status, page, err;
  ASSERT_EQ(RunZantoWith({"-ovyr", "*.cg", "defs.h"}, status, err), 0) << err;
  // A change by hand, so that the page shows one.
  std::string rm2 = Read("vyr/rm2.vyr");
  rm2.replace(rm2.find("(script# 2)\n"), 11, "(script# 2) ; the lighthouse door");
  Write("vyr/rm2.vyr", rm2);
  ASSERT_EQ(RunZantoWith({"--status", "-ovyr"}, status, err), 0) << err;
  ASSERT_EQ(RunZantoWith({"--report", "-ovyr"}, page, err), 0) << err;
  Write("port.html", page);

  const std::string browse =
      "timeout 120 " + chromium +
      " --headless --disable-gpu --no-sandbox --user-data-dir=" + (dir_ / "profile").string() +
      " --enable-logging=stderr --v=0 ";
  const std::string address = "file://" + (dir_ / "port.html").string();
  ASSERT_EQ(std::system((browse + "--dump-dom " + address + " >dom.html 2>console.log").c_str()), 0)
      << Read("console.log");
  const std::string dom = Read("dom.html"), log = Read("console.log");
  // The browser logs every console message, an error, an uncaught exception
  // or a script the policy refused, as "...:CONSOLE:LINE] MESSAGE".
  EXPECT_EQ(log.find(":CONSOLE"), std::string::npos) << log;
  EXPECT_NE(dom.find("data-script=\"ready\""), std::string::npos)
      << "the page's script did not run to its end";

  EXPECT_EQ(PageText(Between(dom, "<p class=\"summary\">", "</p>")), StatusSummary(status));
  const std::vector<StatusOutput> outputs = StatusOutputs(status);
  ASSERT_EQ(TableRows(dom).size(), outputs.size()) << dom;
  for (const StatusOutput& output : outputs) {
    bool found = false;
    for (const std::vector<std::string>& row : TableRows(dom)) {
      if (PageText(row[0]) != output.shown) continue;
      found = true;
      EXPECT_EQ(PageText(row[1]), output.stateAndNotes);
      EXPECT_EQ(PageText(row[2]), std::to_string(output.marked)) << output.shown;
      EXPECT_EQ(PageText(row[3]), std::to_string(output.unknown)) << output.shown;
    }
    EXPECT_TRUE(found) << output.shown;
  }

  const fs::path shot = fs::path(ARTIFACT_DIR) / "report-example.png";
  fs::remove(shot);
  ASSERT_EQ(std::system((browse + "--window-size=1280,1800 --screenshot=" + shot.string() + " " +
                         address + " >/dev/null 2>&1")
                            .c_str()),
            0);
  EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 10000u) << shot;
}

}  // namespace
