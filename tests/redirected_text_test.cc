// The companions' text for a file, a pipe or a pager where text files are in a code page with CR
// LF line ends, as on Windows; over a code page held here, a part of code page 850's.
#include "platform/redirected_text.h"

#include <gtest/gtest.h>

#include <map>

#include "check/check_program.h"
#include "show/show_program.h"
#include "support/memory_host.h"

namespace tiding {
namespace {

#define ESC "\x1b"

// ASCII, "é", the double-line box, the single line and the full block; none of the mixed box
// characters.
class PartOfCodePage850 final : public platform::CodePage {
 public:
  explicit PartOfCodePage850(bool box = true) {
    bytes_[U'é'] = '\x82';
    if (!box) return;
    for (auto [point, byte] : {std::pair{U'╔', 0xC9},
                               {U'╗', 0xBB},
                               {U'╚', 0xC8},
                               {U'╝', 0xBC},
                               {U'╠', 0xCC},
                               {U'╣', 0xB9},
                               {U'║', 0xBA},
                               {U'─', 0xC4},
                               {U'█', 0xDB}}) {
      bytes_[point] = static_cast<char>(byte);
    }
  }
  bool Has(char32_t point) override { return point < 0x80 || bytes_.contains(point); }
  void Append(std::u16string_view characters, std::string& to) override {
    for (char16_t unit : characters) {
      auto found = bytes_.find(unit);
      to += unit < 0x80 ? static_cast<char>(unit) : found != bytes_.end() ? found->second : '?';
    }
  }

 private:
  std::map<char32_t, char> bytes_;
};

std::string Redirected(const std::vector<std::string>& writes, platform::CodePage* code_page,
                       bool keep_sgr = false) {
  std::string file;
  testing::StringText target(file);
  platform::RedirectedText text(target, code_page, keep_sgr);
  for (const std::string& piece : writes) text.Write(piece);
  text.Finish();
  return file;
}

TEST(RedirectedText, LinesEndInCrLfAndCharactersAreInTheCodePage) {
  PartOfCodePage850 code_page;
  // Split anywhere: inside a character, between a CR and its LF, inside an escape sequence.
  EXPECT_EQ(Redirected({"Caf\xC3", "\xA9\n", "a\r", "\nb\n\n"}, &code_page),
            "Caf\x82\r\na\r\nb\r\n\r\n");
  EXPECT_EQ(Redirected({ESC "[1", ";35mwarning:" ESC "[0m x\n"}, &code_page), "warning: x\r\n");
  EXPECT_EQ(Redirected({ESC "[1", ";35mwarning:" ESC "[0m x\n"}, &code_page, true),
            ESC "[1;35mwarning:" ESC "[0m x\r\n");
  // Not UTF-8, and beyond the first plane: nothing of another character set.
  EXPECT_EQ(Redirected({"\xFF \xF0\x9F\x98\x80 \xE2\x82\xAC\n"}, &code_page), "? ? ?\r\n");
}

TEST(RedirectedText, ACharacterTheCodePageLacksIsWrittenAsItsNearestForm) {
  struct Case {
    std::string Text;
    std::string WithTheBox;
    std::string WithNoBox;
  };
  const Case cases[] = {
      // The bulletin's box: its mixed corners and joints become the double-line ones.
      {"╓──╖", "\xC9\xC4\xC4\xBB", "+--+"}, {"║╟─╢║", "\xBA\xCC\xC4\xB9\xBA", "|+-+|"},
      {"╙──╜", "\xC8\xC4\xC4\xBC", "+--+"}, {"╒╕╘╛╞╡", "\xC9\xBB\xC8\xBC\xCC\xB9", "++++++"},
      {"═┼▌█▓", "-+\xDB\xDB#", "-+###"},    {"├⌐ π", "+? ?", "+? ?"},
  };
  PartOfCodePage850 with_the_box;
  PartOfCodePage850 with_no_box(false);
  for (const Case& c : cases) {
    EXPECT_EQ(Redirected({c.Text}, &with_the_box), c.WithTheBox) << c.Text;
    EXPECT_EQ(Redirected({c.Text}, &with_no_box), c.WithNoBox) << c.Text;
  }
}

TEST(RedirectedText, Utf8AndBytesAsTheyAre) {
  std::string file;
  testing::StringText target(file);
  PartOfCodePage850 code_page;
  platform::RedirectedText text(target, &code_page, false);
  text.Write("é\n");
  text.InUtf8();
  text.Write("é ╓\n");
  text.AsIs();
  text.Write("{\"é\": 1}\n" ESC "[0m");
  EXPECT_EQ(file, "\x82\r\né ╓\r\n{\"é\": 1}\n" ESC "[0m");
  EXPECT_EQ(Redirected({"é ╓\n"}, nullptr), "é ╓\r\n");
}

// The programs ask for their text's form: output for tools as it is, and UTF-8 on --utf-8; a
// pager gets the colours only where --color=always asks.
TEST(RedirectedText, TheCompanionsAskForTheFormOfTheirText) {
  const std::string news = "01-13\r\nH\r\n/***/\r\n";
  struct Case {
    std::vector<std::string> Arguments;
    bool Show;
    std::vector<std::string> Forms;
  };
  const Case cases[] = {
      {{}, false, {}},
      {{"--format=json"}, false, {"as is"}},
      {{"--diff"}, false, {"as is"}},
      {{"--utf-8"}, false, {"utf-8"}},
      {{"--utf-8", "--diff"}, false, {"utf-8", "as is"}},
      {{"TIDING.TXT"}, true, {}},
      {{"TIDING.TXT", "--html"}, true, {"as is"}},
      {{"TIDING.TXT", "--utf-8"}, true, {"utf-8"}},
  };
  for (const Case& c : cases) {
    testing::MemoryHost host;
    host.Files["TIDING.TXT"] = news;
    host.CommandLine = c.Arguments;
    c.Show ? show::RunShow(host) : check::RunCheck(host);
    EXPECT_EQ(host.TextForms, c.Forms) << ::testing::PrintToString(c.Arguments);
  }

  std::string tall;
  for (int row = 0; row < 30; ++row) tall += "@07@row\r\n";
  for (const auto& [colour, kept] : {std::pair{"auto", false}, {"always", true}}) {
    testing::MemoryHost host;
    host.Files["newsltr.bbs"] = tall;
    host.OutputIsConsole = true;
    host.ShowsColour = true;
    host.CommandLine = {"newsltr.bbs", std::string("--color=") + colour};
    EXPECT_EQ(show::RunShow(host), 0);
    ASSERT_EQ(host.Pagers.size(), 1U);
    EXPECT_EQ(host.Pagers.front().KeepsColours, kept) << colour;
  }
}

}  // namespace
}  // namespace tiding
