// The built program, run in a fresh directory on real files, with standard output redirected.
#include <gtest/gtest.h>

#include "support/lines.h"
#include "support/reports.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/styles.h"

namespace tiding {
namespace {

using testing::JoinCrLf;
using testing::NormalRunLines;
using testing::ProgramResult;
using testing::ReportTexts;
using testing::RunTidingIn;
using testing::ScratchDirectory;
using testing::SplitCrLf;
using testing::Style;

// Each test of this suite runs once per entry of testing::kStyles, which the instantiation at the
// end of the file supplies.
class EachStyle : public ::testing::TestWithParam<Style> {};

// One complete item: date line, headline, one body line and the end mark. Nothing follows the last
// CR LF, because even one blank line there would be read as the start of another item (see
// BlankLineAfterTheLastEndMark).
const std::string kItem = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";

// Tests compare the whole list of reports with this one-element list, so a second report line
// fails them too.
std::vector<std::string> One(const std::string& text) { return {text}; }

TEST_P(EachStyle, RedirectedOutputHoldsTheLinesAlone) {
  ScratchDirectory directory;
  directory.Write("TIDING.TXT", kItem);
  ProgramResult result = RunTidingIn(directory.Path(), {.Arguments = GetParam().Arguments});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardOutput, JoinCrLf(NormalRunLines(GetParam())));
}

TEST(EndToEnd, TheArgumentChoosesTheStyle) {
  struct Case {
    std::vector<std::string> Arguments;
    const Style& Chosen;
  };
  // Arguments that are empty or hold nothing but spaces count as no argument. Anything else
  // chooses the ANSI style, even a tab or an option such as --help, which has no meaning of its
  // own.
  const Case cases[] = {
      {{}, testing::kWildcat},      {{"   "}, testing::kWildcat}, {{"", " "}, testing::kWildcat},
      {{"x"}, testing::kAnsi},      {{"/w"}, testing::kAnsi},     {{"\t"}, testing::kAnsi},
      {{" ", "x"}, testing::kAnsi}, {{"--help"}, testing::kAnsi},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case, so that a bulletin left by an earlier case cannot satisfy
    // or upset the checks below.
    ScratchDirectory directory;
    directory.Write("TIDING.TXT", kItem);
    EXPECT_EQ(RunTidingIn(directory.Path(), {.Arguments = c.Arguments}).ExitCode, 0);
    EXPECT_TRUE(directory.Holds(c.Chosen.Bulletin)) << c.Chosen.Bulletin;
    EXPECT_FALSE(directory.Holds(c.Chosen.OtherBulletin))
        << c.Chosen.OtherBulletin << " was touched";
  }
}

// The news file has to be opened before the bulletin is created or cut. Otherwise a run without
// news would leave an empty bulletin or destroy an earlier one, and the two halves of this test
// check for each.
TEST_P(EachStyle, AMissingNewsFileLeavesTheBulletinAlone) {
  const Style& style = GetParam();
  ScratchDirectory none;
  ProgramResult result = RunTidingIn(none.Path(), {.Arguments = style.Arguments});
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(ReportTexts(result.StandardOutput), One("File not found"));
  // The report follows the progress lines.
  std::string before_report = JoinCrLf(testing::BannerLines()) + JoinCrLf(style.ProgressLines);
  // A report opens with its own CR LF, so a blank line separates it from the last progress line.
  EXPECT_TRUE(result.StandardOutput.starts_with(before_report + "\r\nFile not found"))
      << result.StandardOutput;
  EXPECT_FALSE(none.Holds(style.Bulletin)) << "a bulletin was created";

  ScratchDirectory old;
  const std::string old_bytes = "an earlier bulletin\r\n\x1a";
  old.Write(style.Bulletin, old_bytes);
  EXPECT_EQ(RunTidingIn(old.Path(), {.Arguments = style.Arguments}).ExitCode, 255);
  EXPECT_EQ(old.Read(style.Bulletin), old_bytes);
}

// The news text is appended to kItem, so the run has one good item behind it when the failure
// comes.
struct StoppingCase {
  const char* Name;
  std::string NewsAfterFirstItem;
  std::string Report;
};

// The cases stop the run in three ways: the news ends before an end mark, a line is too long, or
// an item has too many lines. A lone blank line after the last end mark belongs to the first kind,
// since it begins an item that never ends.
const StoppingCase kStoppingCases[] = {
    {"EndsInsideAnItem", "01-04\r\nSecond\r\nno end mark\r\n", "Input past end of file"},
    {"EndsAfterADateLine", "01-04\r\n", "Input past end of file"},
    {"BlankLineAfterTheLastEndMark", "\r\n", "Input past end of file"},
    {"LineOf32767Bytes", "01-04\r\nSecond\r\n" + std::string(32767, 'x') + "\r\n/***/\r\n",
     "Illegal function call"},
    {"ItemOf1001BodyLines",
     [] {
       // The loop gives 1000 text lines, and with the end mark 1001 lines follow the headline.
       std::string item = "01-04\r\nSecond\r\n";
       for (int line = 1; line <= 1000; ++line) item += "text\r\n";
       return item + "/***/\r\n";
     }(),
     "Subscript out of range"},
};

class StoppingNewsFiles : public ::testing::TestWithParam<StoppingCase> {};

// GoogleTest finds this by argument-dependent lookup and prints the short name instead of the
// object's raw bytes.
void PrintTo(const StoppingCase& stopping_case, std::ostream* out) { *out << stopping_case.Name; }

TEST_P(StoppingNewsFiles, ReportAndKeepEveryEarlierItem) {
  ScratchDirectory directory;
  directory.Write("TIDING.TXT", kItem + GetParam().NewsAfterFirstItem);
  // Both runs can share the directory because each style writes a bulletin of its own name.
  for (const Style& style : testing::kStyles) {
    ProgramResult result = RunTidingIn(directory.Path(), {.Arguments = style.Arguments});
    EXPECT_EQ(result.ExitCode, 255);
    EXPECT_EQ(ReportTexts(result.StandardOutput), One(GetParam().Report)) << result.StandardOutput;
    // The box takes three lines, so the first item is 3 + 1 + 1 + 1 = 6 lines and the header makes
    // 7. A partly written second item or a trailer would raise the count.
    std::vector<std::string> lines = SplitCrLf(directory.Read(style.Bulletin));
    // The header and the first item (box, line after it, text, blank line), and no trailer.
    ASSERT_EQ(lines.size(), 1U + 6) << style.Name;
    EXPECT_TRUE(lines.back().empty());
  }
}

// The names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(EndToEnd, StoppingNewsFiles, ::testing::ValuesIn(kStoppingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// An item reaches the bulletin only once its end mark has been read, so neither the second
// headline nor its text may appear, while the first item stays.
TEST(EndToEnd, ANewsFileThatEndsInsideTheSecondItemHasNoTrailer) {
  ScratchDirectory directory;
  directory.Write("TIDING.TXT", kItem + "01-04\r\nSecond\r\ntext\r\n");
  EXPECT_EQ(RunTidingIn(directory.Path()).ExitCode, 255);
  std::string bulletin = directory.Read("newsltr.bbs");
  EXPECT_EQ(bulletin.find("@ENTER@"), std::string::npos);
  EXPECT_EQ(bulletin.find("Second"), std::string::npos);
  EXPECT_NE(bulletin.find("A headline"), std::string::npos);
}

TEST(EndToEnd, ANegativeTailLeavesTheTopLineLast) {
  ScratchDirectory directory;
  // The headline is 60 letters and 12 spaces, 72 bytes, and the item has no body line.
  directory.Write("TIDING.TXT", kItem + "01-09\r\n" + std::string(60, 'h') + std::string(12, ' ') +
                                    "\r\n/***/\r\n");
  ProgramResult result = RunTidingIn(directory.Path());
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(ReportTexts(result.StandardOutput), One("Illegal function call"));
  std::string bulletin = directory.Read("newsltr.bbs");
  // The top line of the box was complete before the failure, and nothing of the headline's line
  // may follow it. In code page 437 these bytes draw a left corner, 77 horizontal strokes and a
  // right corner.
  EXPECT_TRUE(bulletin.ends_with("@0F@  @09@    \xD6" + std::string(77, '\xC4') + "\xB7\r\n"));
}

// The line is 3 bytes shorter than the 32767 that stop both styles, so the outcome depends on the
// style.
TEST(EndToEnd, ABodyLineOf32764BytesStopsOnlyTheWildcatStyle) {
  ScratchDirectory directory;
  const std::string line(32764, 'b');
  directory.Write("TIDING.TXT", kItem + "01-04\r\nSecond\r\n" + line + "\r\n/***/\r\n");

  ProgramResult wildcat = RunTidingIn(directory.Path());
  EXPECT_EQ(wildcat.ExitCode, 255);
  EXPECT_EQ(ReportTexts(wildcat.StandardOutput), One("Illegal function call"));
  std::vector<std::string> lines = SplitCrLf(directory.Read("newsltr.bbs"));
  ASSERT_EQ(lines.size(), 1U + 6 + 4) << "the second item's box and blank line, not the line";
  EXPECT_EQ(lines.back(), "");

  ProgramResult ansi = RunTidingIn(directory.Path(), {.Arguments = {"x"}});
  EXPECT_EQ(ansi.ExitCode, 0);
  // Header, first item and the 4 lines before the text fill indexes 0 to 10, so the text is at
  // index 11, with nothing added to it.
  EXPECT_EQ(SplitCrLf(directory.Read("tiding.ans")).at(1 + 6 + 4), line);
}

TEST_P(EachStyle, ALongerOldBulletinIsReplacedWhole) {
  const Style& style = GetParam();
  ScratchDirectory fresh;
  fresh.Write("TIDING.TXT", kItem);
  RunTidingIn(fresh.Path(), {.Arguments = style.Arguments});

  ScratchDirectory old;
  old.Write("TIDING.TXT", kItem);
  // Far longer than the new bulletin. If the old file were overwritten but not cut, its tail of
  // 'o' bytes would remain and the comparison with the fresh run would fail.
  old.Write(style.Bulletin, std::string(100000, 'o'));
  EXPECT_EQ(RunTidingIn(old.Path(), {.Arguments = style.Arguments}).ExitCode, 0);
  EXPECT_EQ(old.Read(style.Bulletin), fresh.Read(style.Bulletin));
}

TEST(EndToEnd, ADanglingLinkNamedLikeTheBulletinIsNotFollowed) {
  // Creating the bulletin through the link would create a file wherever the link points.
  ScratchDirectory directory;
  directory.Write("TIDING.TXT", kItem);
  // The link's target is relative to the link's own directory. With this directory in place,
  // following the link would succeed in creating the file, so its absence proves that the link was
  // not followed.
  std::filesystem::create_directory(directory / "elsewhere");
  std::filesystem::create_symlink("elsewhere/planted", directory / "newsltr.bbs");
  ProgramResult result = RunTidingIn(directory.Path());
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(ReportTexts(result.StandardOutput), One("Too many files")) << result.StandardOutput;
  EXPECT_FALSE(directory.Holds("elsewhere/planted"));
}

// In contrast to the dangling link, a link whose target exists is written through, and a target
// that has no length to cut must not count as a failure.
TEST(EndToEnd, ALinkToADeviceIsWrittenWithoutCutting) {
  ScratchDirectory directory;
  directory.Write("TIDING.TXT", kItem);
  std::filesystem::create_symlink("/dev/null", directory / "newsltr.bbs");
  ProgramResult result = RunTidingIn(directory.Path());
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, EachStyle, ::testing::ValuesIn(testing::kStyles),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace tiding
