/*
 * Runs the console on a host held in memory and reads back what its display shows: the text of
 * each row, the colours of single cells and the place of the cursor, all counted from 1. One test
 * drives a whole run of the program; most of the others build a console directly over a host
 * already marked as a console. The last leaves the host unmarked, so that the lines go to standard
 * output as bytes.
 */
#include "run/console.h"

#include <gtest/gtest.h>

#include "run/run_driver.h"
#include "support/memory_host.h"
#include "support/styles.h"

namespace tiding {
namespace {

using testing::MemoryHost;

TEST(Console, TheScreenAfterANormalRun) {
  for (const testing::Style& style : testing::kStyles) {
    MemoryHost host;
    host.OutputIsConsole = true;
    host.Files["TIDING.TXT"] = "01-01\r\nHeadline\r\n/***/\r\n";
    host.CommandLine = style.Arguments;
    ASSERT_EQ(RunTiding(host), 0);
    EXPECT_EQ(host.StandardOutput, "") << "a console run writes only to the screen";

    const auto& screen = host.Display;
    std::vector<std::string> rows = testing::NormalRunScreen(style, "\xFE");
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(screen.Row(row), row <= 7 ? rows[row - 1] : "") << "row " << row;
    }
    // The seven rows of the run end with the cursor at the start of the eighth.
    EXPECT_EQ(screen.CursorRow(), 8);
    EXPECT_EQ(screen.CursorColumn(), 1);

    for (int row = 1; row <= 3; ++row) {
      EXPECT_EQ(screen.At(row, 1).Foreground, 15);
      EXPECT_EQ(screen.At(row, 3).Foreground, row == 1 ? 9 : 14);
      EXPECT_EQ(screen.At(row, 3).Background, 0);
    }
    EXPECT_EQ(screen.At(5, 1).Foreground, 7);
    EXPECT_EQ(screen.At(7, 1).Foreground, 7);
    EXPECT_EQ(screen.At(25, 80).Foreground, 7) << "cleared in light grey";
    EXPECT_EQ(screen.At(25, 80).Background, 0);
  }
}

struct Screen {
  MemoryHost Host;
  tiding::Console Lines;

  // Host is declared before Lines, so it is built first, and AsConsole sets the flag before the
  // console's constructor is given the host.
  Screen(int rows, int columns) : Host(rows, columns), Lines(AsConsole(Host)) {}

  static MemoryHost& AsConsole(MemoryHost& host) {
    host.OutputIsConsole = true;
    return host;
  }
};

TEST(Console, ATextLongerThanTheRoomLeftStartsANewRow) {
  Screen screen(25, 80);
  screen.Lines.MoveCursor(1, 70);
  // Columns 70 to 80 leave room for 11 characters; 12 do not fit, so none of them stays on row 1.
  screen.Lines.PrintLine(std::string(12, 'a'));
  EXPECT_EQ(screen.Host.Display.Row(1), "");
  EXPECT_EQ(screen.Host.Display.Row(2), std::string(12, 'a'));
  EXPECT_EQ(screen.Host.Display.CursorRow(), 3);

  screen.Lines.MoveCursor(5, 70);
  screen.Lines.PrintLine(std::string(11, 'b'));  // exactly the room left
  EXPECT_EQ(screen.Host.Display.Row(5), std::string(69, ' ') + std::string(11, 'b'));
  EXPECT_EQ(screen.Host.Display.CursorRow(), 6);
}

TEST(Console, ACharacterBeyondTheLastColumnGoesToTheNextRow) {
  Screen wide(25, 132);
  wide.Lines.PrintLine(std::string(100, 'w'));
  EXPECT_EQ(wide.Host.Display.Row(1), std::string(80, 'w')) << "80 columns, whatever the terminal";
  EXPECT_EQ(wide.Host.Display.Row(2), std::string(20, 'w'));
  EXPECT_EQ(wide.Host.Display.CursorRow(), 3);

  Screen narrow(25, 40);
  // 100 characters at 40 a row fill rows 1 and 2 and leave 20 for row 3.
  narrow.Lines.PrintLine(std::string(100, 'n'));
  EXPECT_EQ(narrow.Host.Display.Row(1), std::string(40, 'n'));
  EXPECT_EQ(narrow.Host.Display.Row(3), std::string(20, 'n'));

  Screen exact(25, 80);
  exact.Lines.PrintLine(std::string(80, 'e'));
  EXPECT_EQ(exact.Host.Display.CursorRow(), 2) << "a full row ends the line once";
}

TEST(Console, EndingALineOnTheSecondLastRowScrollsAllButTheBottomRow) {
  Screen screen(25, 80);
  screen.Lines.MoveCursor(25, 1);
  screen.Host.Display.Write("bottom");
  screen.Lines.MoveCursor(1, 1);
  for (int line = 1; line <= 30; ++line) screen.Lines.PrintLine("line " + std::to_string(line));
  EXPECT_EQ(screen.Host.Display.Row(1), "line 8");
  EXPECT_EQ(screen.Host.Display.Row(23), "line 30");
  EXPECT_EQ(screen.Host.Display.Row(24), "");
  EXPECT_EQ(screen.Host.Display.Row(25), "bottom");
  EXPECT_EQ(screen.Host.Display.CursorRow(), 24);
}

TEST(Console, RedirectedOutputGetsTheLinesAndTheScreenStaysBlank) {
  MemoryHost host;
  Console console(host);
  // A colour leaves no bytes in redirected output, and FEh passes through unchanged.
  console.SetColour(PcColour::kYellow, PcColour::kBlack);
  console.PrintLine("\xFE text");
  console.PrintLine("");
  EXPECT_EQ(host.StandardOutput, "\xFE text\r\n\r\n");
  EXPECT_EQ(host.Display.Row(1), "");
}

}  // namespace
}  // namespace tiding
