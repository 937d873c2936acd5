// The built program in a real terminal: a tmux pane of 80 columns and 25 rows. Every test runs
// the program built here and, where it has been built, the Windows build under wine, whose
// console draws on the same terminal.
#include <gtest/gtest.h>

#include <optional>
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

// A build of the program and what its console does on this terminal. The POSIX host sets light
// grey on black; wine's console shows them as the terminal's own colours, and draws nothing on
// the terminal while standard output is redirected, and hands a key typed after the program
// wrote to the console over only seconds later, so that a key typed before the prompt may reach
// the program after the prompt has discarded the keys typed so far. A FIFO serves as a news file
// that holds the program at a known point; Windows has no FIFOs, and wine reads one as an empty
// file.
struct Build {
  const testing::BuiltProgram& Program;
  int LightGrey;
  int Black;
  bool DrawsWhileRedirected;
  bool ReadsFifos;
  bool HandsOverKeysAtOnce;
};

void PrintTo(const Build& build, std::ostream* out) { *out << build.Program.Name; }

class Terminal : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    if (!testing::HasCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
    if (!GetParam().Program.Missing.empty()) GTEST_SKIP() << GetParam().Program.Missing;
  }

  // Keeps the program busy converting while the test types: with a FIFO that the test fills
  // only afterwards, or else with a news file long enough to take a few seconds. `rest` is what
  // the news file holds after the busy part.
  class BusyNews {
   public:
    BusyNews(const testing::ScratchDirectory& directory, const std::string& rest) : rest_(rest) {
      if (GetParam().ReadsFifos) {
        fifo_.emplace(directory.Path());
        return;
      }
      std::string items;
      for (int item = 0; item < 1'000'000; ++item) items += kItem;
      directory.Write("TIDING.TXT", items + rest);
    }
    // Lets the program read the rest of the news file.
    bool Finish() {
      if (!fifo_) return true;
      bool written = fifo_->Write(rest_);
      fifo_->Close();
      return written;
    }

   private:
    std::string rest_;
    std::optional<NewsFifo> fifo_;
  };

  static std::string Tiding(const Style& style = testing::kWildcat) {
    std::string command;
    for (const std::string& word : GetParam().Program.Command) command += ShellQuote(word) + " ";
    for (const std::string& argument : style.Arguments) command += ShellQuote(argument) + " ";
    return command;
  }

  static bool Exits(TmuxPane& pane) {
    return Eventually([&] { return pane.ExitStatus().has_value(); });
  }

  testing::ScratchDirectory directory_;
};

TEST_P(Terminal, TheScreenAfterANormalRun) {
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
      EXPECT_EQ(cells[row][2].Background, GetParam().Black);
    }
    for (int row : {4, 6}) {
      EXPECT_EQ(ShownForeground(cells[row][0]), GetParam().LightGrey) << "row " << row + 1;
      EXPECT_EQ(cells[row][0].Background, GetParam().Black);
    }
  }
}

TEST_P(Terminal, AFailureAsksForAKeyAndTheFirstKeyAfterThePromptEndsIt) {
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

TEST_P(Terminal, AKeyTypedBeforeThePromptDoesNotAnswerIt) {
  if (!GetParam().HandsOverKeysAtOnce) {
    GTEST_SKIP() << "this terminal hands keys over to the program seconds late";
  }
  BusyNews news(directory_, "01-01\r\nA headline without its text\r\n");
  TmuxPane pane(directory_.Path(), Tiding());
  ASSERT_TRUE(Eventually([&] { return pane.ShowsText("Generating WC5 output"); }));
  pane.SendKeys({"-l", "k"});  // the program is still converting
  ASSERT_TRUE(news.Finish());
  ASSERT_TRUE(Eventually([&] { return pane.ShowsText(kPrompt); }));
  EXPECT_TRUE(pane.ShowsText("Input past end of file in module TIDING"));
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(pane.ExitStatus().has_value()) << "the key typed before the prompt answered it";
  pane.SendKeys({"-l", "x"});
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 255);
}

TEST_P(Terminal, CtrlCAsTheKeyEndsTheStopAndRestoresTheTerminal) {
  TmuxPane pane(directory_.Path(), "stty -g > mode-before; " + Tiding() +
                                       "; status=$?; stty -g > mode-after; (exit $status)");
  ASSERT_TRUE(Eventually([&] { return pane.ShowsText(kPrompt); }));
  std::this_thread::sleep_for(500ms);
  pane.SendKeys({"C-c"});
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 255) << "Ctrl-C is just a key here";
  EXPECT_EQ(directory_.Read("mode-after"), directory_.Read("mode-before"));
}

TEST_P(Terminal, RedirectedInputMeansNoPrompt) {
  TmuxPane pane(directory_.Path(), Tiding() + " < /dev/null");
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 255);
  EXPECT_TRUE(pane.ShowsText("File not found in module TIDING   at address "));
  EXPECT_FALSE(pane.ShowsText(kPrompt));
}

TEST_P(Terminal, RedirectedOutputGetsTheLinesAloneAndTheScreenIsStillCleared) {
  directory_.Write("TIDING.TXT", kItem);
  TmuxPane pane(directory_.Path(), "echo left over from before; " + Tiding() + " > output");
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 0);
  std::string expected;
  for (const std::string& line : testing::NormalRunLines(testing::kWildcat))
    expected += line + "\r\n";
  EXPECT_EQ(directory_.Read("output"), expected);
  if (GetParam().DrawsWhileRedirected) {
    EXPECT_FALSE(pane.ShowsText("left over")) << "the screen was not cleared";
  }
}

TEST_P(Terminal, CtrlCDuringARunDoesNotStopIt) {
  std::string items;
  for (int item = 0; item < 20000; ++item) items += kItem;
  BusyNews news(directory_, items);
  TmuxPane pane(directory_.Path(), Tiding());
  ASSERT_TRUE(Eventually([&] { return pane.ShowsText("Generating WC5 output"); }));
  pane.SendKeys({"C-c"});  // the program is still converting
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(news.Finish());
  ASSERT_TRUE(Exits(pane));
  EXPECT_EQ(pane.ExitStatus(), 0);
  EXPECT_TRUE(pane.ShowsText("Processing Complete!"));
  std::string bulletin = directory_.Read("newsltr.bbs");
  EXPECT_TRUE(bulletin.ends_with("@ENTER@\r\n@CLS@\r\n"));
  std::size_t boxes = 0;
  for (std::size_t at = 0; (at = bulletin.find('\xD6', at)) != std::string::npos; ++at) ++boxes;
  EXPECT_EQ(boxes, GetParam().ReadsFifos ? 20000U : 1'020'000U);
}

INSTANTIATE_TEST_SUITE_P(Builds, Terminal,
                         ::testing::Values(Build{testing::NativeTiding(), 37, 40, true, true, true},
                                           Build{testing::WindowsTiding(), 39, 49, false, false,
                                                 false}),
                         [](const auto& info) { return info.param.Program.Name; });

}  // namespace
}  // namespace tiding
