// The built tiding-show, and the Windows build's under wine, on real files: the example's
// bulletins and news file as plain text and as a web page, the same from both builds, the
// default file of the current directory, and failed writes to the standard streams.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/eventually.h"
#include "support/news_fifo.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/tmux_pane.h"

namespace tiding {
namespace {

using testing::BuiltProgram;
using testing::ProgramResult;

class ShowProgram : public ::testing::TestWithParam<BuiltProgram> {
 protected:
  void SetUp() override {
    if (!GetParam().Missing.empty()) GTEST_SKIP() << GetParam().Missing;
    std::filesystem::copy_file(testing::SourceFile("examples/TIDING.TXT"),
                               directory_ / "TIDING.TXT");
    for (const char* bulletin : {"newsltr.bbs", "tiding.ans"}) {
      std::filesystem::copy_file(testing::SourceFile(std::string("tests/golden/") + bulletin),
                                 directory_ / bulletin);
    }
  }

  static ProgramResult Show(const BuiltProgram& program, const std::filesystem::path& directory,
                            const std::vector<std::string>& arguments) {
    return testing::RunBuiltIn(directory, program, arguments);
  }

  testing::ScratchDirectory directory_;
};

TEST_P(ShowProgram, ShowsWhatTheNativeBuildShows) {
  BuiltProgram native = testing::NativeCompanion("tiding-show");
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"newsltr.bbs"},
                                             {"tiding.ans"},
                                             {"TIDING.TXT", "--style", "ansi"},
                                             {},
                                             {"tiding.ans", "--html", "--title", "News"}}) {
    ProgramResult shown = Show(GetParam(), directory_.Path(), arguments);
    ProgramResult expected = Show(native, directory_.Path(), arguments);
    EXPECT_EQ(shown.ExitCode, 0) << ::testing::PrintToString(arguments);
    EXPECT_EQ(shown.StandardOutput, expected.StandardOutput) << ::testing::PrintToString(arguments);
  }
}

TEST_P(ShowProgram, ShowsTheBoxesOfTheExample) {
  ProgramResult shown = Show(GetParam(), directory_.Path(), {"newsltr.bbs"});
  EXPECT_NE(shown.StandardOutput.find(
                "      ╓──────────────────────────────────────────────────────╖\n"
                " ─────╢ January 04.  Two more nodes on line for the new year ╟─────────────────\n"
                "      ╙──────────────────────────────────────────────────────╜\n"),
            std::string::npos)
      << shown.StandardOutput;
}

// The example's bulletin as the terminal and the web page show it, reviewed by hand.
TEST_P(ShowProgram, ShowsTheExampleAsReviewed) {
  ProgramResult shown = Show(GetParam(), directory_.Path(), {"newsltr.bbs", "--color=always"});
  EXPECT_EQ(shown.ExitCode, 0);
  EXPECT_EQ(shown.StandardOutput,
            testing::ReadFile(testing::SourceFile("tests/golden/newsltr.bbs.shown")));
  ProgramResult page = Show(GetParam(), directory_.Path(), {"newsltr.bbs", "--html"});
  EXPECT_EQ(page.ExitCode, 0);
  EXPECT_EQ(page.StandardOutput,
            testing::ReadFile(testing::SourceFile("tests/golden/newsltr.bbs.html")));
}

TEST_P(ShowProgram, WritesThePageToAFile) {
  ProgramResult shown = Show(GetParam(), directory_.Path(), {"--html", "-o", "news.html"});
  EXPECT_EQ(shown.ExitCode, 0);
  EXPECT_EQ(shown.StandardOutput, "");
  std::string page = directory_.Read("news.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(page.find("<title>newsltr.bbs</title>"), std::string::npos);
}

// Ordinary items, of a few lines each, numbered from `first`.
std::string Items(int count, int first = 0) {
  std::string items;
  for (int item = first; item < first + count; ++item) {
    items += "07-03-2027\r\nItem " + std::to_string(item) +
             " of the board's news\r\nThe nodes are up again tonight.\r\nSee you "
             "online.\r\n/***/\r\n";
  }
  return items;
}

// Large files shown in far less address space than they take: the bulletin is read in blocks,
// a news file converted an item at a time, and the screen holds its rows alone.
TEST(ShowMemory, StaysFlatHoweverLargeTheFile) {
  if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime needs far more address space";
  if (!testing::HasCommand("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  testing::ScratchDirectory directory;
  directory.Write("TIDING.TXT", Items(200'000));  // 20 MB
  ASSERT_EQ(testing::RunTidingIn(directory.Path()).ExitCode, 0);
  std::string short_rows = "@07@";
  for (int row = 0; row < 4'000'000; ++row) short_rows += "ab\r\n";  // 16 MB
  directory.Write("short.bbs", short_rows);
  short_rows.clear();

  const std::string show = testing::NativeCompanion("tiding-show").Command[0];
  const std::string limit = "--as=" + std::to_string(8 << 20);
  const std::pair<std::vector<std::string>, std::string> runs[] = {
      {{"newsltr.bbs"}, "bulletin.txt"},
      {{"short.bbs"}, "short.txt"},
      {{"TIDING.TXT", "--html", "-o", "page.html"}, "nothing.txt"}};
  for (const auto& [arguments, output] : runs) {
    std::vector<std::string> command = {"prlimit", limit, show};
    command.insert(command.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(testing::RunCommandIn(directory.Path(), command, directory / output).ExitCode, 0)
        << ::testing::PrintToString(arguments);
  }
  std::string bulletin = directory.Read("bulletin.txt");
  std::string end = bulletin.substr(bulletin.size() - std::min<std::size_t>(bulletin.size(), 400));
  EXPECT_NE(end.find("╢ March 07.  Item 199999 of the board's news ╟"), std::string::npos) << end;
  EXPECT_TRUE(end.ends_with("\nThe nodes are up again tonight.\nSee you online.\n")) << end;
  std::string short_rows_shown = directory.Read("short.txt");
  EXPECT_EQ(std::count(short_rows_shown.begin(), short_rows_shown.end(), '\n'), 4'000'000);
  EXPECT_EQ(short_rows_shown.find_first_not_of("ab\n"), std::string::npos);
  EXPECT_EQ(directory.Read("nothing.txt"), "");
  std::string page = directory.Read("page.html");
  EXPECT_TRUE(page.ends_with("</pre>\n</body>\n</html>\n"));
  EXPECT_NE(page.find("Item 199999 of the board"), std::string::npos);
}

// A news file taller than the terminal, in a real one: it goes through less, and streams there,
// so that less shows its first screen while the news file is still being written. Ctrl-C is the
// pager's and does not end tiding-show under it.
TEST(ShowPager, ATallBulletinStreamsThroughLess) {
  for (const char* tool : {"tmux", "less"}) {
    if (!testing::HasCommand(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  testing::ScratchDirectory directory;
  testing::NewsFifo news(directory.Path());
  testing::TmuxPane pane(
      directory.Path(),
      "env -u PAGER -u LESS " +
          testing::ShellQuote(testing::NativeCompanion("tiding-show").Command[0]) + " TIDING.TXT");
  ASSERT_TRUE(news.Write(Items(10)));
  ASSERT_TRUE(testing::Eventually([&] { return pane.ShowsText("Item 0 of the board's news"); }));
  EXPECT_TRUE(pane.Rows()[0].starts_with("Newslist generated by Tiding 1.0")) << pane.Rows()[0];
  EXPECT_FALSE(pane.ExitStatus().has_value());
  pane.SendKeys({"C-c"});
  ASSERT_TRUE(news.Write(Items(390, 10)));
  news.Close();
  pane.SendKeys({"G"});  // to the end
  ASSERT_TRUE(testing::Eventually([&] { return pane.ShowsText("See you online."); }));
  EXPECT_TRUE(testing::Eventually([&] { return pane.ShowsText("Item 399 of the board's news"); }));
  EXPECT_FALSE(pane.ExitStatus().has_value());
  pane.SendKeys({"q"});
  ASSERT_TRUE(testing::Eventually([&] { return pane.ExitStatus().has_value(); }));
  EXPECT_EQ(pane.ExitStatus(), 0);
}

TEST_P(ShowProgram, AWriteToStandardOutputThatFailsIsReported) {
  for (const testing::StandardOutputFault& fault : testing::kStandardOutputFaults) {
    // The page is written block by block, the version line at the end.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"newsltr.bbs", "--html"}, {"tiding.ans"}, {"--version"}}) {
      std::string what = fault.Redirection + " " + ::testing::PrintToString(arguments);
      ProgramResult result =
          testing::RunRedirectedIn(directory_.Path(), GetParam(), arguments, fault.Redirection);
      EXPECT_EQ(result.ExitCode, 2) << what;
      EXPECT_EQ(result.StandardOutput,
                "tiding-show: write error: " + fault.WordsOf(GetParam()) + "\n")
          << what;
    }
  }
}

TEST_P(ShowProgram, AWriteToStandardErrorThatFailsIsTrouble) {
  // The file shown by default is named on standard error.
  ProgramResult result =
      testing::RunRedirectedIn(directory_.Path(), GetParam(), {}, "> /dev/null 2> /dev/full");
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(testing::RunRedirectedIn(directory_.Path(), GetParam(), {}, "> /dev/null").ExitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, ShowProgram,
                         ::testing::Values(testing::NativeCompanion("tiding-show"),
                                           testing::WindowsCompanion("tiding-show")),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace tiding
