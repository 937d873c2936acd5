// The pager in the console itself, on a console held in memory: a screen at a time, Space for
// the next screen, Enter for the next line, Q to stop; rows counted as the console fills them.
#include <gtest/gtest.h>

#include "platform/console_pager.h"
#include "support/memory_host.h"

namespace tiding {
namespace {

using testing::ConsoleModel;

const std::string kPrompt(platform::kPagerPrompt);

std::string Lines(int first, int last) {
  std::string text;
  for (int line = first; line <= last; ++line) text += "line " + std::to_string(line) + "\n";
  return text;
}

std::vector<std::string> Screen(int first, int last, const std::string& bottom) {
  std::vector<std::string> rows;
  for (int line = first; line <= last; ++line) rows.push_back("line " + std::to_string(line));
  rows.push_back(bottom);
  return rows;
}

// Pages the text on a console of 10 rows, writing it in pieces of `piece` bytes until the
// pager's user quits it, as the program does; `quit` says whether the user did.
ConsoleModel Paged(const std::string& text, std::deque<char16_t> keys, std::size_t piece,
                   bool* quit = nullptr) {
  ConsoleModel console(10, 80);
  console.Keys = std::move(keys);
  platform::ConsoleText shown(console);
  platform::ConsolePager pager(console, shown);
  bool reader_gone = false;
  try {
    for (std::size_t at = 0; at < text.size(); at += piece) pager.Write(text.substr(at, piece));
  } catch (const platform::ReaderGone&) {
    reader_gone = true;
  }
  pager.Finish();
  shown.Finish();
  if (quit != nullptr) *quit = reader_gone;
  return console;
}

TEST(ConsolePager, SpaceShowsTheNextScreenEnterTheNextLineAndQStops) {
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
    bool quit = false;
    ConsoleModel console = Paged(Lines(1, 60), {u' ', u'\r', u'q'}, piece, &quit);
    EXPECT_TRUE(quit) << "the program hears of it at once";
    ASSERT_EQ(console.ScreensAtKeys.size(), 3U) << piece;
    EXPECT_EQ(console.ScreensAtKeys[0], Screen(1, 9, kPrompt)) << piece;
    EXPECT_EQ(console.ScreensAtKeys[1], Screen(10, 18, kPrompt)) << piece;
    EXPECT_EQ(console.ScreensAtKeys[2], Screen(11, 19, kPrompt)) << piece;
    // The prompt is gone, and nothing after the last line shown.
    EXPECT_EQ(console.Rows(), Screen(11, 19, "")) << piece;
    EXPECT_TRUE(console.AsFound());
  }
}

TEST(ConsolePager, OtherKeysAreNoAnswerAndTheLastScreenAsksNothing) {
  ConsoleModel console = Paged(Lines(1, 15), {u'x', 0xFFFF, u'Q'}, 100000);
  ASSERT_EQ(console.ScreensAtKeys.size(), 3U);
  EXPECT_EQ(console.ScreensAtKeys[2], Screen(1, 9, kPrompt));
  EXPECT_EQ(console.Rows(), Screen(1, 9, ""));

  // The rest fits the next screen: no prompt after it.
  bool quit = true;
  console = Paged(Lines(1, 15), {u' '}, 100000, &quit);
  EXPECT_FALSE(quit);
  EXPECT_EQ(console.ScreensAtKeys.size(), 1U);
  EXPECT_EQ(console.Rows(), Screen(7, 15, ""));

  // No keyboard to ask: the rest goes on unpaged.
  console = Paged(Lines(1, 40), {}, 100000);
  EXPECT_EQ(console.ScreensAtKeys.size(), 1U);
  EXPECT_EQ(console.Rows(), Screen(32, 40, ""));
}

TEST(ConsolePager, ARowIsWhatTheConsoleFills) {
  // Colours take no cell; a line of exactly the width takes one row, a longer one more, an
  // empty one one.
  std::string text = "\x1b[0;93;44m" + std::string(80, 'a') + "\x1b[0m\n" + std::string(200, 'b') +
                     "\n\n" + "é" + std::string(79, 'c') + "\n" + Lines(1, 20);
  ConsoleModel console = Paged(text, {u'q'}, 100000);
  ASSERT_EQ(console.ScreensAtKeys.size(), 1U);
  std::vector<std::string> expected = {std::string(80, 'a'),
                                       std::string(80, 'b'),
                                       std::string(80, 'b'),
                                       std::string(40, 'b'),
                                       "",
                                       "é" + std::string(79, 'c'),
                                       "line 1",
                                       "line 2",
                                       "line 3",
                                       kPrompt};
  EXPECT_EQ(console.ScreensAtKeys[0], expected);
  EXPECT_TRUE(console.ScrolledOff.empty());
}

}  // namespace
}  // namespace tiding
