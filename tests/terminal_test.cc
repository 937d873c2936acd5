// The built program in a real terminal: a tmux pane of 80 columns and 25 rows.
#include <gtest/gtest.h>

#include <thread>

#include "support/news_fifo.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/styles.h"
#include "support/tmux_pane.h"

namespace tiding {
namespace {

using namespace std::chrono_literals;
using testing::Eventually;
using testing::NewsFifo;
using testing::ShellQuote;
using testing::Style;
using testing::TmuxPane;

const std::string kItem = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";
const std::string kPrompt = "Hit any key to return to system";

std::string Tiding(const Style& style = testing::kWildcat) {
  std::string command = ShellQuote(testing::TidingProgram().string());
  for (const std::string& argument : style.Arguments) command += " " + ShellQuote(argument);
  return command;
}

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HasCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
  }

  static bool Exits(TmuxPane& pane) {
    return Eventually([&] { return pane.ExitStatus().has_value(); });
  }

  testing::ScratchDirectory directory_;
};

TEST_F(Terminal, TheScreenAfterANormalRun) {
  for (const Style& style : testing::kStyles) {
    directory_.Write("TIDING.TXT", kItem);
    std::filesystem::remove(directory_ / "exit-status");
    TmuxPane pane(directory_.Path(), "echo left over from before; " + Tiding(style));
    ASSERT_TRUE(Exits(pane));
    EXPECT_EQ(pane.ExitStatus(), 0);

    std::vector<std::string> expected = testing::NormalRunScreen(style, "■");
    std::vector<std::string> rows = pane.Rows();
    ASSERT_EQ(rows.size(), 25U);
    for (std::size_t row = 0; row < rows.size(); ++row) {
      EXPECT_EQ(rows[row], row < expected.size() ? expected[row] : "") << "row " << row + 1;
    }
    EXPECT_EQ(pane.Cursor(), std::pair(8, 1));

    testing::ScreenRows cells = pane.Cells();
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(cells[row][0].Glyph, "■");
      EXPECT_EQ(ShownForeground(cells[row][0]), 97) << "bullets bright white";
      EXPECT_EQ(ShownForeground(cells[row][2]), row == 0 ? 94 : 93) << "row " << row + 1;
      EXPECT_EQ(cells[row][2].Background, 40);
    }
    for (int row : {4, 6}) {
      EXPECT_EQ(ShownForeground(cells[row][0]), 37) << "light grey, row " << row + 1;
      EXPECT_EQ(cells[row][0].Background, 40);
    }
  }
}

TEST_F(Terminal, AFailureAsksForAKeyAndTheFirstKeyAfterThePromptEndsIt) {
  TmuxPane pane(directory_.Path(), Tiding());
  ASSERT_TRUE(Eventually([&] { return pane.ShowsText(kPrompt); }));
  std::vector<std::string> rows = pane.Rows();
  auto prompt = std::find(rows.begin(), rows.end(), kPrompt);
  ASSERT_GE(prompt - rows.begin(), 2);
  // The report's line, then the prompt after a line end of its own.
  EXPECT_TRUE(prompt[-2].starts_with("File not found in module TIDING   at address "))
      << prompt[-2];
  EXPECT_EQ(prompt[-1], "");
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(pane.ExitStatus().has_value()) << "it ended without a key";
  pane.SendKeys({"-l", "q"});
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 255);
  EXPECT_FALSE(pane.ShowsText("q")) << "the key was echoed";
}

TEST_F(Terminal, AKeyTypedBeforeThePromptDoesNotAnswerIt) {
  NewsFifo news(directory_.Path());
  TmuxPane pane(directory_.Path(), Tiding());
  ASSERT_TRUE(Eventually([&] { return pane.ShowsText("Generating WC5 output"); }));
  pane.SendKeys({"-l", "k"});  // the program is waiting for the news file
  ASSERT_TRUE(news.Write("01-01\r\nA headline without its text\r\n"));
  news.Close();
  ASSERT_TRUE(Eventually([&] { return pane.ShowsText(kPrompt); }));
  EXPECT_TRUE(pane.ShowsText("Input past end of file in module TIDING"));
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(pane.ExitStatus().has_value()) << "the key typed before the prompt answered it";
  pane.SendKeys({"-l", "x"});
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 255);
}

TEST_F(Terminal, CtrlCAsTheKeyEndsTheStopAndRestoresTheTerminal) {
  TmuxPane pane(directory_.Path(), "stty -g > mode-before; " + Tiding() +
                                       "; status=$?; stty -g > mode-after; (exit $status)");
  ASSERT_TRUE(Eventually([&] { return pane.ShowsText(kPrompt); }));
  std::this_thread::sleep_for(500ms);
  pane.SendKeys({"C-c"});
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 255) << "Ctrl-C is just a key here";
  EXPECT_EQ(directory_.Read("mode-after"), directory_.Read("mode-before"));
}

TEST_F(Terminal, RedirectedInputMeansNoPrompt) {
  TmuxPane pane(directory_.Path(), Tiding() + " < /dev/null");
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 255);
  EXPECT_TRUE(pane.ShowsText("File not found in module TIDING   at address "));
  EXPECT_FALSE(pane.ShowsText(kPrompt));
}

TEST_F(Terminal, RedirectedOutputGetsTheLinesAloneAndTheScreenIsStillCleared) {
  directory_.Write("TIDING.TXT", kItem);
  TmuxPane pane(directory_.Path(), "echo left over from before; " + Tiding() + " > output");
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 0);
  std::string expected;
  for (const std::string& line : testing::NormalRunLines(testing::kWildcat))
    expected += line + "\r\n";
  EXPECT_EQ(directory_.Read("output"), expected);
  EXPECT_FALSE(pane.ShowsText("left over")) << "the screen was not cleared";
}

TEST_F(Terminal, CtrlCDuringARunDoesNotStopIt) {
  std::string items;
  for (int item = 0; item < 20000; ++item) items += kItem;
  NewsFifo news(directory_.Path());
  TmuxPane pane(directory_.Path(), Tiding());
  ASSERT_TRUE(news.Write(items));  // the program is reading while the pipe takes these
  pane.SendKeys({"C-c"});
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(news.Write(items));
  news.Close();
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 0);
  std::string bulletin = directory_.Read("newsltr.bbs");
  EXPECT_TRUE(bulletin.ends_with("@ENTER@\r\n@CLS@\r\n"));
  std::size_t boxes = 0;
  for (std::size_t at = 0; (at = bulletin.find('\xD6', at)) != std::string::npos; ++at) ++boxes;
  EXPECT_EQ(boxes, 40000U);
}

}  // namespace
}  // namespace tiding
