// The companions' text on a console of the Windows kind, held in memory: the SGR sequences the
// programs print turned into the console's attributes where the console will not act on them,
// handed to it as they are where it will; UTF-8 as the console's own characters; and the console
// as it was found at the end.
#include <gtest/gtest.h>

#include "platform/console_text.h"
#include "show/show_program.h"
#include "support/memory_host.h"
#include "support/source_tree.h"

namespace tiding {
namespace {

using testing::ConsoleModel;

#define ESC "\x1b"

struct AttributeCase {
  std::string Text;
  std::uint16_t Found;  // the console's attribute before the program
  // The attribute of each character written, in order.
  std::vector<std::uint16_t> Attributes;
};

// Writes the text in two pieces, split at `split`, on a console that will not act on SGR
// sequences, and gives the attributes of the characters written on its first row.
std::vector<std::uint16_t> AttributesOf(const AttributeCase& c, std::size_t split,
                                        ConsoleModel& console) {
  platform::ConsoleText text(console);
  text.Write(std::string_view(c.Text).substr(0, split));
  text.Write(std::string_view(c.Text).substr(split));
  std::vector<std::uint16_t> attributes;
  for (int column = 1; column <= 80 && console.CharacterAt(1, column) != u' '; ++column) {
    attributes.push_back(console.AttributeAt(1, column));
  }
  text.Finish();
  return attributes;
}

TEST(ConsoleText, SgrSequencesBecomeAttributes) {
  const std::vector<AttributeCase> cases = {
      {ESC "[0;94;40mA", 0x07, {0x09}},
      {ESC "[0;37;40mA" ESC "[0m", 0x07, {0x07}},
      {ESC "[1;31mA" ESC "[0mB", 0x07, {0x0C, 0x07}},
      {ESC "[31;1mA", 0x07, {0x0C}},
      // Bold stays on through a change of colour; a bright colour is no bold.
      {ESC "[1mA" ESC "[32mB" ESC "[22mC", 0x07, {0x0F, 0x0A, 0x02}},
      {ESC "[94mA" ESC "[32mB", 0x07, {0x09, 0x02}},
      {ESC "[0;30;107mA" ESC "[0;93;44mB", 0x07, {0xF0, 0x1E}},
      {ESC "[0;93;44mA" ESC "[39mB" ESC "[49mC", 0x07, {0x1E, 0x17, 0x07}},
      {ESC "[0;33;46mA" ESC "[0;95;100mB", 0x07, {0x36, 0x8D}},
      // An empty parameter is 0, and a parameter of no colour changes nothing.
      {ESC "[31mA" ESC "[mB" ESC "[;35mC", 0x07, {0x04, 0x07, 0x05}},
      {ESC "[4;31mA" ESC "[5;7;38mB", 0x07, {0x04, 0x04}},
      // The plain colours are the console's own, and its upper bits stay.
      {ESC "[31mA" ESC "[0mB" ESC "[1mC", 0x1F, {0x14, 0x1F, 0x1F}},
      {ESC "[42mA" ESC "[0mB", 0x8007, {0x8027, 0x8007}},
  };
  for (const AttributeCase& c : cases) {
    for (std::size_t split = 0; split <= c.Text.size(); ++split) {
      ConsoleModel console(3, 80, c.Found);
      EXPECT_EQ(AttributesOf(c, split, console), c.Attributes)
          << ::testing::PrintToString(c.Text) << " split at " << split;
      EXPECT_TRUE(console.AsFound()) << ::testing::PrintToString(c.Text);
    }
  }
}

TEST(ConsoleText, NoEscapeShowsAndNoneButSgrActs) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a" ESC "[2Jb" ESC "[5n" ESC "[?25lc", "abc"},
      {"a" ESC "[31", "a"},                  // the text ends inside the sequence
      {"a" ESC "(0b" ESC ESC "c", "a(0bc"},  // not a control sequence: the ESC alone is dropped
      {"a" ESC "[3\x01"
       "1mb",
       "a\x01"
       "1mb"},  // broken off by a control character
      {"a" ESC "[" + std::string(40, '1') + "mb", "ab"},
  };
  for (const auto& [text, shown] : cases) {
    ConsoleModel console(3, 80);
    platform::ConsoleText sink(console);
    sink.Write(text);
    EXPECT_EQ(console.Row(1), shown) << ::testing::PrintToString(text);
    EXPECT_EQ(console.AttributeAt(1, 1), 0x07) << ::testing::PrintToString(text);
  }
}

TEST(ConsoleText, Utf8BecomesTheConsolesCharacters) {
  ConsoleModel console(3, 80);
  platform::ConsoleText text(console);
  // Split inside a character, with bytes that are not UTF-8 among them.
  text.Write("\xc3");
  text.Write("\xa9 \xc3\xbc \xe2\x95");
  text.Write(
      "\x94 \xff \xc3"
      "A \xed\xa0\x80.\n");
  EXPECT_EQ(console.Row(1), "é ü ╔ \uFFFD \uFFFDA \uFFFD.");
  EXPECT_EQ(console.CharacterAt(1, 1), u'é');
  EXPECT_EQ(console.CursorRow(), 2);
}

TEST(ConsoleText, ALineThatFillsItsRowLeavesNoEmptyRow) {
  for (bool at_once : {true, false}) {
    ConsoleModel console(7, 10);
    console.MovesOnAtOnce = at_once;
    platform::ConsoleText text(console);
    text.Write(ESC "[0;37;40m0123456789" ESC "[0m\nabc\n0123456789abcdefghij\nend\n\n");
    std::string what = at_once ? "moves on at once" : "waits";
    EXPECT_EQ(console.Rows(), (std::vector<std::string>{"0123456789", "abc", "0123456789",
                                                        "abcdefghij", "end", "", ""}))
        << what;
    EXPECT_EQ(console.CursorRow(), 7) << what << ": the empty line at the end";
  }
}

// tiding-show on a console that will not act on SGR sequences: the example's boxes in their
// glyphs and colours, cell by cell, and no escape in any cell.
TEST(ConsoleText, TheExampleOnAConsoleWithoutSgr) {
  testing::MemoryHost host(200, 80);
  host.Files["newsltr.bbs"] = testing::ReadFile(testing::SourceFile("tests/golden/newsltr.bbs"));
  host.CommandLine = {"newsltr.bbs"};
  host.ShowsColour = true;
  host.OutputIsConsole = true;
  host.TextOnConsole = true;
  EXPECT_EQ(show::RunShow(host), 0);

  const ConsoleModel& console = host.Console;
  std::vector<std::string> rows = console.Rows();
  auto heading =
      std::find(rows.begin(), rows.end(),
                " ─────╢ January 04.  Two more nodes on line for the new year ╟─────────────────");
  ASSERT_NE(heading, rows.end());
  int row = static_cast<int>(heading - rows.begin()) + 1;
  EXPECT_EQ(rows[row - 2], "      ╓──────────────────────────────────────────────────────╖");
  EXPECT_EQ(rows[row], "      ╙──────────────────────────────────────────────────────╜");
  EXPECT_EQ(console.CharacterAt(row - 1, 7), u'╓');
  struct Expected {
    int Row;
    int Column;
    std::uint16_t Attribute;
  };
  for (const Expected& cell : std::vector<Expected>{{row - 1, 7, 0x09},
                                                    {row, 2, 0x09},
                                                    {row, 7, 0x09},
                                                    {row, 9, 0x0A},   // January
                                                    {row, 22, 0x0E},  // Two more nodes
                                                    {row, 62, 0x09},
                                                    {row, 79, 0x09},
                                                    {row + 1, 7, 0x09},
                                                    {row + 3, 1, 0x0F}}) {
    EXPECT_EQ(console.AttributeAt(cell.Row, cell.Column), cell.Attribute)
        << "row " << cell.Row << ", column " << cell.Column;
  }
  for (int r = 1; r <= 200; ++r) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_NE(console.CharacterAt(r, column), u'\x1b') << "row " << r << ", column " << column;
    }
  }
  EXPECT_TRUE(console.AsFound());
}

}  // namespace
}  // namespace tiding
