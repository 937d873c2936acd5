// The built tiding-show, and the Windows build's under wine, on real files: the example's
// bulletins and news file as plain text and as a web page, the same from both builds, the
// default file of the current directory, and failed writes to the standard streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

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

std::vector<std::string> Listing(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The page takes the place of the old one in one step, or not at all.
TEST_P(ShowProgram, APageThatCannotBeMadeLeavesTheOldOneAsItWas) {
  directory_.Write("notes.txt", "just some text\r\n");
  directory_.Write("page.html", "the old page");
  const std::vector<std::string> before = Listing(directory_.Path());
  ProgramResult result = testing::RunRedirectedIn(
      directory_.Path(), GetParam(), {"--html", "-o", "page.html", "notes.txt"}, "> /dev/null");
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput,
            "tiding-show: notes.txt is no bulletin, and tiding stops on it as a news file "
            "(tiding-check notes.txt says where): Input past end of file; page.html is "
            "unchanged\n");
  EXPECT_EQ(directory_.Read("page.html"), "the old page");
  EXPECT_EQ(Listing(directory_.Path()), before);

  std::filesystem::remove(directory_ / "page.html");
  result = testing::RunRedirectedIn(directory_.Path(), GetParam(),
                                    {"--html", "-o", "page.html", "notes.txt"}, "> /dev/null");
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_TRUE(result.StandardOutput.ends_with("; page.html is not made\n"))
      << result.StandardOutput;
  EXPECT_FALSE(std::filesystem::exists(directory_ / "page.html"));
}

// The file shown under another name: a symbolic link to it, and a hard link.
TEST_P(ShowProgram, APageIsNeverWrittenOverTheFileShown) {
  const std::string bulletin = directory_.Read("newsltr.bbs");
  std::filesystem::create_symlink("newsltr.bbs", directory_ / "link.bbs");
  std::filesystem::create_hard_link(directory_ / "newsltr.bbs", directory_ / "same.bbs");
  const std::vector<std::string> before = Listing(directory_.Path());
  for (const char* page : {"newsltr.bbs", "link.bbs", "same.bbs"}) {
    ProgramResult result = testing::RunRedirectedIn(
        directory_.Path(), GetParam(), {"--html", "-o", page, "newsltr.bbs"}, "> /dev/null");
    EXPECT_EQ(result.ExitCode, 2) << page;
    EXPECT_EQ(result.StandardOutput, "tiding-show: -o " + std::string(page) +
                                         " names the file shown, newsltr.bbs: the page would "
                                         "take its place; name another file\n");
    EXPECT_EQ(directory_.Read("newsltr.bbs"), bulletin) << page;
    EXPECT_EQ(Listing(directory_.Path()), before) << page;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(directory_ / "link.bbs"));
}

// A link that points to no file holds the page's name: the page does not take its place, and
// the message says why rather than that something changed.
TEST_P(ShowProgram, APageNamedByALinkToNoFileIsRefusedAsSuch) {
  if (GetParam().Name == "Windows") GTEST_SKIP() << "wine takes a link to no file for no file";
  std::filesystem::create_symlink("missing.html", directory_ / "page.html");
  const std::vector<std::string> before = Listing(directory_.Path());
  ProgramResult result = testing::RunRedirectedIn(
      directory_.Path(), GetParam(), {"--html", "-o", "page.html", "newsltr.bbs"}, "> /dev/null");
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput,
            "tiding-show: cannot write page.html: it is a link that points to no file; name that "
            "file or another; page.html is left as it is\n");
  EXPECT_TRUE(std::filesystem::is_symlink(directory_ / "page.html"));
  EXPECT_EQ(Listing(directory_.Path()), before);
}

class ShowPageFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(testing::SourceFile("tests/golden/newsltr.bbs"),
                               directory_ / "newsltr.bbs");
    directory_.Write("page.html", "the old page");
  }

  // The built program, with the command given before it.
  ProgramResult Show(const std::vector<std::string>& wrapper) {
    testing::BuiltProgram program = testing::NativeCompanion("tiding-show");
    program.Command.insert(program.Command.begin(), wrapper.begin(), wrapper.end());
    return testing::RunRedirectedIn(directory_.Path(), program,
                                    {"--html", "-o", "page.html", "newsltr.bbs"}, "> /dev/null");
  }

  testing::ScratchDirectory directory_;
};

// A file-size limit makes the disk take only part of a write, as a full disk does.
TEST_F(ShowPageFaults, AFullDiskLeavesTheOldPage) {
  if (!testing::HasCommand("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  ProgramResult result = Show({"prlimit", "--fsize=4096"});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput,
            "tiding-show: cannot write page.html: No space left on device; page.html is "
            "unchanged\n");
  EXPECT_EQ(directory_.Read("page.html"), "the old page");
  EXPECT_EQ(Listing(directory_.Path()), (std::vector<std::string>{"newsltr.bbs", "page.html"}));
}

// Each allocation of a run made to fail in turn: the run makes the new page, or says it is out
// of memory and leaves the old page and nothing else.
TEST_F(ShowPageFaults, AFailedAllocationLeavesTheOldPageOrMakesTheNewOne) {
  if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime has its own allocator";
  const std::string preload = "LD_PRELOAD=" + std::string(TIDING_FAILING_ALLOCATION);
  const std::string count_file = (directory_ / "allocations").string();
  ASSERT_EQ(Show({"env", preload, "ALLOCATION_COUNT_FILE=" + count_file}).ExitCode, 0);
  const std::string page = directory_.Read("page.html");
  ASSERT_TRUE(page.starts_with("<!DOCTYPE html>"));
  long count = std::stol(directory_.Read("allocations"));
  std::filesystem::remove(directory_ / "allocations");
  int failed = 0;
  for (long nth = 2; nth <= count; ++nth) {
    directory_.Write("page.html", "the old page");
    ProgramResult result = Show({"env", preload, "FAIL_ALLOCATION=" + std::to_string(nth)});
    std::string what = "allocation " + std::to_string(nth) + " of " + std::to_string(count);
    ASSERT_TRUE(result.ExitCode == 0 || result.ExitCode == 2) << what;
    EXPECT_EQ(Listing(directory_.Path()), (std::vector<std::string>{"newsltr.bbs", "page.html"}))
        << what;
    if (result.ExitCode == 0) {
      EXPECT_EQ(directory_.Read("page.html"), page) << what;
      continue;
    }
    ++failed;
    EXPECT_EQ(directory_.Read("page.html"), "the old page") << what;
    EXPECT_TRUE(result.StandardOutput == "tiding-show: out of memory\n" ||
                result.StandardOutput == "tiding-show: out of memory; page.html is unchanged\n")
        << what << ": " << result.StandardOutput;
  }
  EXPECT_GT(failed, 0);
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

// Shows the news file of the FIFO in a real terminal through less, and waits for its first
// screen; false when it does not come.
bool ShowsTheFirstItemsInLess(testing::NewsFifo& news, testing::TmuxPane& pane) {
  return news.Write(Items(10)) &&
         testing::Eventually([&] { return pane.ShowsText("Item 0 of the board's news"); });
}

std::string ShowCommand(const std::string& arguments) {
  return testing::ShellQuote(testing::NativeCompanion("tiding-show").Command[0]) + " " + arguments;
}

// The sysop quits less while the news file still comes, as it would forever: tiding-show makes
// no more of the text and ends with 0 at its next write to the pager.
TEST(ShowPager, QuittingThePagerEndsTheShowAtOnce) {
  for (const char* tool : {"tmux", "less"}) {
    if (!testing::HasCommand(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  testing::ScratchDirectory directory;
  testing::NewsFifo news(directory.Path());
  testing::TmuxPane pane(directory.Path(), "env -u PAGER -u LESS " + ShowCommand("TIDING.TXT"));
  ASSERT_TRUE(ShowsTheFirstItemsInLess(news, pane));
  pane.SendKeys({"q"});
  int item = 10;
  EXPECT_TRUE(testing::Eventually([&] {
    news.Write(Items(100, item));
    item += 100;
    return pane.ExitStatus().has_value();
  }));
  EXPECT_EQ(pane.ExitStatus(), 0);
}

// Ctrl-C is less's while it runs; once it has ended, and tiding-show waits for more of the news
// file, Ctrl-C ends tiding-show as it ends any program.
TEST(ShowPager, CtrlCEndsTheShowOnceThePagerHasEnded) {
  for (const char* tool : {"tmux", "less"}) {
    if (!testing::HasCommand(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  testing::ScratchDirectory directory;
  testing::NewsFifo news(directory.Path());
  testing::TmuxPane pane(directory.Path(), "env -u PAGER -u LESS " + ShowCommand("TIDING.TXT"));
  ASSERT_TRUE(ShowsTheFirstItemsInLess(news, pane));
  pane.SendKeys({"C-c"});
  EXPECT_TRUE(pane.ShowsText("Item 0 of the board's news"));
  pane.SendKeys({"q"});
  ASSERT_TRUE(testing::Eventually([&] { return !pane.ShowsText("Item 0 of the board's news"); }));
  EXPECT_FALSE(pane.ExitStatus().has_value()) << "it waits for the news file";
  pane.SendKeys({"C-c"});
  ASSERT_TRUE(testing::Eventually([&] { return pane.ExitStatus().has_value(); }));
  EXPECT_EQ(pane.ExitStatus(), 128 + SIGINT);
}

// less without -R shows the colours' codes as text: where LESS is unset, the pager gets LESS=R,
// and a LESS of the user's own stays as it is.
TEST(ShowPager, LessShowsTheColoursHoweverPagerNamesIt) {
  for (const char* tool : {"tmux", "less"}) {
    if (!testing::HasCommand(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  for (const auto& [less, codes_shown] : {std::pair("-u LESS", false), std::pair("LESS=", true)}) {
    testing::ScratchDirectory directory;
    std::filesystem::copy_file(testing::SourceFile("tests/golden/newsltr.bbs"),
                               directory / "newsltr.bbs");
    testing::TmuxPane pane(
        directory.Path(), "env " + std::string(less) + " PAGER=less " + ShowCommand("newsltr.bbs"));
    ASSERT_TRUE(testing::Eventually([&] { return pane.ShowsText("Newslist generated"); })) << less;
    EXPECT_EQ(pane.ShowsText("ESC["), codes_shown) << less;
    if (!codes_shown) {
      testing::ScreenRows cells = pane.Cells();
      ASSERT_FALSE(cells.empty() || cells[0].empty());
      const testing::ScreenCell& first = cells[0][0];
      EXPECT_EQ(first.Background, 44) << "yellow on blue";
    }
    pane.SendKeys({"q"});
    EXPECT_TRUE(testing::Eventually([&] { return pane.ExitStatus().has_value(); }));
  }
}

// A terminal whose TERM is empty is taken for one without colours, as an unset one or dumb.
TEST(ShowColour, AnEmptyTermIsATerminalWithoutColours) {
  if (!testing::HasCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
  for (const auto& [term, coloured] :
       {std::pair("TERM=xterm", true), std::pair("TERM=", false), std::pair("TERM=dumb", false),
        std::pair("-u TERM", false)}) {
    testing::ScratchDirectory directory;
    directory.Write("tiding.ans", "\x1b[0;1;44;33mNews\r\n");
    testing::TmuxPane pane(directory.Path(),
                           "env " + std::string(term) + " " + ShowCommand("tiding.ans"));
    ASSERT_TRUE(testing::Eventually([&] { return pane.ExitStatus().has_value(); })) << term;
    testing::ScreenRows cells = pane.Cells();
    ASSERT_FALSE(cells.empty() || cells[0].empty());
    const testing::ScreenCell& first = cells[0][0];
    EXPECT_EQ(first.Glyph, "N");
    EXPECT_EQ(first.Background == 44, coloured) << term;
  }
}

// A pager that shows nothing is not taken for one that showed the bulletin.
TEST(ShowPager, APagerThatDidNotShowTheBulletinIsReported) {
  if (!testing::HasCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
  const std::pair<std::string, std::string> pagers[] = {
      {"nonexistent-pager", "tiding-show: the pager 'nonexistent-pager' could not be run"},
      {"false", "tiding-show: the pager 'false' ended with exit status 1"},
      {"'kill -TERM $$'", "tiding-show: the pager 'kill -TERM $$' was ended by signal 15"}};
  for (const auto& [pager, says] : pagers) {
    testing::ScratchDirectory directory;
    std::filesystem::copy_file(testing::SourceFile("tests/golden/newsltr.bbs"),
                               directory / "newsltr.bbs");
    testing::TmuxPane pane(directory.Path(), "PAGER=" + pager + " " + ShowCommand("newsltr.bbs"));
    ASSERT_TRUE(testing::Eventually([&] { return pane.ExitStatus().has_value(); })) << pager;
    EXPECT_EQ(pane.ExitStatus(), 2) << pager;
    EXPECT_TRUE(pane.ShowsText(says)) << pager << "\n" << ::testing::PrintToString(pane.Rows());
  }
}

// In a real terminal, the word that the bulletin is older than the news file comes before the
// pager takes the terminal: the pager's first act finds it written.
TEST(ShowPager, AStaleBulletinIsSaidBeforeThePagerStarts) {
  if (!testing::HasCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
  testing::ScratchDirectory directory;
  std::filesystem::copy_file(testing::SourceFile("tests/golden/newsltr.bbs"),
                             directory / "newsltr.bbs");
  std::filesystem::copy_file(testing::SourceFile("examples/TIDING.TXT"), directory / "TIDING.TXT");
  auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(directory / "newsltr.bbs", now - std::chrono::hours(1));
  testing::TmuxPane pane(directory.Path(), "PAGER='echo pager >>order.txt; cat >/dev/null' " +
                                               ShowCommand("") + " 2>>order.txt");
  ASSERT_TRUE(testing::Eventually([&] { return pane.ExitStatus().has_value(); }));
  EXPECT_EQ(pane.ExitStatus(), 0);
  EXPECT_EQ(directory.Read("order.txt"),
            "tiding-show: showing newsltr.bbs, which is older than TIDING.TXT: the news as it is "
            "now shows with 'tiding-show TIDING.TXT', and tiding writes newsltr.bbs anew\n"
            "pager\n");
}

// Memory that runs out is no fault of the news file's, which tiding converts.
TEST(ShowMemory, NoMemoryForAnItemIsSaidSo) {
  if (TIDING_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime needs far more address space";
  if (!testing::HasCommand("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  testing::ScratchDirectory directory;
  // An item of 999 lines of 32,000 bytes, in 40 MB of address space.
  std::string item = "01-01\r\nA huge item\r\n";
  for (int line = 0; line < 999; ++line) item += std::string(32000, 'x') + "\r\n";
  directory.Write("TIDING.TXT", Items(3) + item + "/***/\r\n");
  testing::BuiltProgram show = testing::NativeCompanion("tiding-show");
  show.Command.insert(show.Command.begin(), {"prlimit", "--as=41943040"});
  ProgramResult result =
      testing::RunRedirectedIn(directory.Path(), show, {"TIDING.TXT"}, "> /dev/null");
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput, "tiding-show: out of memory\n");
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

// `tiding-show big.bbs | head -c 1`: the first write that finds the reader gone ends the run.
TEST_P(ShowProgram, AReaderOfStandardOutputThatHasGoneEndsTheRun) {
  std::string rows = "@07@";
  for (int row = 0; row < 200000; ++row) rows += "row " + std::to_string(row) + "\r\n";
  directory_.Write("big.bbs", rows);
  std::vector<std::string> command = {
      "sh", "-c", R"({ "$@" 2> errors.txt; echo $? > status.txt; } | head -c 1 > /dev/null)", "sh"};
  command.insert(command.end(), GetParam().Command.begin(), GetParam().Command.end());
  command.emplace_back("big.bbs");
  ASSERT_EQ(testing::RunCommandIn(directory_.Path(), command).ExitCode, 0);
  EXPECT_EQ(directory_.Read("status.txt"), "2\n");
  EXPECT_EQ(
      directory_.Read("errors.txt"),
      "tiding-show: write error: " +
          std::string(GetParam().Name == "Windows" ? "Pipe not connected\r\n" : "Broken pipe\n"));
}

// The same with a news file that never ends: the run ends at once, and reads no more of it.
TEST(ShowOutput, AReaderOfStandardOutputThatHasGoneEndsTheRunAtOnce) {
  testing::ScratchDirectory directory;
  testing::NewsFifo news(directory.Path());
  testing::RunningProgram program(
      directory.Path(), {"sh", "-c", R"(exec "$@" 2> errors.txt)", "sh",
                         testing::NativeCompanion("tiding-show").Command[0], "TIDING.TXT"});
  // Less than the FIFO holds, and more than a piece of the text.
  ASSERT_TRUE(news.Write(Items(400)));
  EXPECT_EQ(program.ReadOutput(1).size(), 1U);
  program.CloseOutput();
  // A write to the FIFO fails once the program has gone.
  EXPECT_TRUE(testing::Eventually([&] { return !news.Write(Items(100)); }));
  EXPECT_EQ(program.Finish().ExitCode, 2);
  EXPECT_EQ(directory.Read("errors.txt"), "tiding-show: write error: Broken pipe\n");
}

TEST_P(ShowProgram, AWriteToStandardErrorThatFailsIsTrouble) {
  // The file shown by default is named on standard error.
  ProgramResult result =
      testing::RunRedirectedIn(directory_.Path(), GetParam(), {}, "> /dev/null 2> /dev/full");
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(testing::RunRedirectedIn(directory_.Path(), GetParam(), {}, "> /dev/null").ExitCode, 0);
}

// "-" is standard input: a bulletin or a news file from a pipe shows as the file itself does.
TEST_P(ShowProgram, ADashReadsStandardInput) {
  for (const char* file : {"newsltr.bbs", "tiding.ans", "TIDING.TXT"}) {
    std::vector<std::string> command = {"sh", "-c", std::string("cat ") + file + " | \"$@\" -",
                                        "sh"};
    command.insert(command.end(), GetParam().Command.begin(), GetParam().Command.end());
    ProgramResult piped =
        testing::AsNativeText(GetParam(), testing::RunCommandIn(directory_.Path(), command));
    ProgramResult named = Show(GetParam(), directory_.Path(), {file});
    EXPECT_EQ(piped.ExitCode, 0) << file;
    EXPECT_EQ(piped.StandardOutput, named.StandardOutput) << file;
  }
}

// A bulletin older than the news file beside it is said so, on standard error alone: the text
// on standard output is the bulletin's as it stands.
TEST_P(ShowProgram, ABulletinOlderThanTheNewsFileIsSaidSoOnStandardError) {
  auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(directory_ / "TIDING.TXT", now);
  std::filesystem::last_write_time(directory_ / "newsltr.bbs", now - std::chrono::hours(1));
  ProgramResult said = testing::RunRedirectedIn(directory_.Path(), GetParam(), {}, "> page.txt");
  EXPECT_EQ(said.ExitCode, 0);
  EXPECT_EQ(said.StandardOutput,
            "tiding-show: showing newsltr.bbs, which is older than TIDING.TXT: the news as it is "
            "now shows with 'tiding-show TIDING.TXT', and tiding writes newsltr.bbs anew\n");
  EXPECT_EQ(testing::AsNativeText(GetParam(), directory_.Read("page.txt")),
            Show(GetParam(), directory_.Path(), {"newsltr.bbs"}).StandardOutput);

  std::filesystem::last_write_time(directory_ / "newsltr.bbs", now + std::chrono::hours(1));
  said = testing::RunRedirectedIn(directory_.Path(), GetParam(), {}, "> page.txt");
  EXPECT_EQ(said.StandardOutput, "tiding-show: showing newsltr.bbs\n");
}

// An ANSI bulletin shown for want of a Wildcat! one names the commands of its own style, and they
// do what the note says: one shows the news as it is now, the other writes the bulletin anew.
TEST_P(ShowProgram, AStaleAnsiBulletinNamesTheCommandsOfItsStyle) {
  std::filesystem::remove(directory_ / "newsltr.bbs");
  directory_.Write("tiding.ans", "\x1b[0mAn old bulletin\r\n");
  auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(directory_ / "TIDING.TXT", now);
  std::filesystem::last_write_time(directory_ / "tiding.ans", now - std::chrono::hours(1));
  ProgramResult said = testing::RunRedirectedIn(directory_.Path(), GetParam(), {}, "> page.txt");
  EXPECT_EQ(said.ExitCode, 0);
  EXPECT_EQ(said.StandardOutput,
            "tiding-show: showing tiding.ans, which is older than TIDING.TXT: the news as it is "
            "now shows with 'tiding-show --style ansi TIDING.TXT', and 'tiding ansi' writes "
            "tiding.ans anew\n");

  ProgramResult now_shown = Show(GetParam(), directory_.Path(), {"--style", "ansi", "TIDING.TXT"});
  BuiltProgram tiding =
      GetParam().Name == "Windows" ? testing::WindowsTiding() : testing::NativeTiding();
  ASSERT_EQ(testing::RunBuiltIn(directory_.Path(), tiding, {"ansi"}).ExitCode, 0);
  EXPECT_EQ(directory_.Read("tiding.ans"),
            testing::ReadFile(testing::SourceFile("tests/golden/tiding.ans")));
  EXPECT_EQ(Show(GetParam(), directory_.Path(), {"tiding.ans"}).StandardOutput,
            now_shown.StandardOutput);
}

// What tiding-check says of the @-codes in a news file is what tiding-show draws of the bulletins
// tiding writes of it: the Wildcat! one acts on them, the ANSI one shows them as text.
TEST_P(ShowProgram, TheCheckersWordOnAtCodesIsWhatTheBulletinsShow) {
  directory_.Write("TIDING.TXT",
                   "07-03-2027\r\nBoard news\r\nMail me at @0C@ sysop@example.org or type "
                   "@CLS@.\r\n/***/\r\n");
  BuiltProgram tiding =
      GetParam().Name == "Windows" ? testing::WindowsTiding() : testing::NativeTiding();
  BuiltProgram check = GetParam().Name == "Windows" ? testing::WindowsCompanion("tiding-check")
                                                    : testing::NativeCompanion("tiding-check");
  ProgramResult said = testing::RunBuiltIn(directory_.Path(), check, {});
  EXPECT_EQ(said.ExitCode, 0);
  EXPECT_NE(said.StandardOutput.find(
                "TIDING.TXT:3:12: warning: \"@0C@\" makes the rest of the line light red on black "
                "for Wildcat! callers; the ANSI bulletin shows it as the text \"@0C@\""),
            std::string::npos)
      << said.StandardOutput;
  EXPECT_NE(said.StandardOutput.find("TIDING.TXT:3:43: warning: \"@CLS@\" clears the Wildcat! "
                                     "callers' screen here, in the middle of the item"),
            std::string::npos)
      << said.StandardOutput;
  EXPECT_EQ(testing::RunBuiltIn(directory_.Path(), check, {"--strict"}).ExitCode, 1);
  EXPECT_EQ(
      testing::RunBuiltIn(directory_.Path(), check, {"--strict", "--ignore", "at-code"}).ExitCode,
      0);

  ASSERT_EQ(testing::RunTidingIn(directory_.Path(), {.Program = tiding}).ExitCode, 0);
  ASSERT_EQ(
      testing::RunTidingIn(directory_.Path(), {.Arguments = {"ansi"}, .Program = tiding}).ExitCode,
      0);
  std::string wildcat =
      Show(GetParam(), directory_.Path(), {"newsltr.bbs", "--color=always"}).StandardOutput;
  EXPECT_NE(wildcat.find("Mail me at \x1b[0;91;40m sysop@example.org or type\x1b[0m\n"
                         "── the screen is cleared here ──"),
            std::string::npos)
      << wildcat;
  std::string ansi = Show(GetParam(), directory_.Path(), {"tiding.ans"}).StandardOutput;
  EXPECT_NE(ansi.find("Mail me at @0C@ sysop@example.org or type @CLS@."), std::string::npos)
      << ansi;
}

INSTANTIATE_TEST_SUITE_P(Builds, ShowProgram,
                         ::testing::Values(testing::NativeCompanion("tiding-show"),
                                           testing::WindowsCompanion("tiding-show")),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace tiding
