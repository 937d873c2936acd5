// The Windows build's tiding.exe, run under wine, against the program built here: byte for byte
// the same bulletins, the same redirected console lines and the same exit codes, on the example
// and on a table of edge cases; and the real faults that wine can bring about. Skipped where the
// Windows build or wine is missing, except where CI runs (CI=true): there a missing Windows build
// fails, so that a CI run that builds it after the suite, or not at all, cannot stop comparing
// the two hosts unseen.
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

#include "support/eventually.h"
#include "support/reports.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/styles.h"

namespace tiding {
namespace {

using testing::ProgramResult;
using testing::ScratchDirectory;
using testing::Style;

std::string Repeat(const std::string& text, int count) {
  std::string repeated;
  for (int time = 0; time < count; ++time) repeated += text;
  return repeated;
}

const std::string kItem = "07-03-2027\r\nA headline\r\nSome text\r\n/***/\r\n";

struct NewsCase {
  std::string Name;
  std::string News;  // the news file, or no file at all when this is "none"
};

std::vector<NewsCase> NewsCases() {
  std::string body_lines = Repeat("text\r\n", 999);
  return {
      {"Example", testing::ReadFile(testing::SourceFile("examples/TIDING.TXT"))},
      {"Missing", "none"},
      {"Empty", ""},
      {"OnlyAnEndOfFileByte", "\x1a"},
      {"LinesEndingInCrAlone", "01-02\rHeadline\rtext\r/***/\r"},
      {"LinesEndingInLfAlone", "01-02\nHeadline\ntext\n/***/\n"},
      {"LfCrInsideALine", "01-02\r\nHead\n\rline\r\ntext\r\r\n/***/"},
      {"NulBytes", std::string("01-02\r\nHe\0ad\r\n/*\0**/\r\n", 22)},
      {"EndOfFileByteInside", kItem + "\x1a" + kItem},
      {"EndOfFileByteInsideAnItem", "01-02\r\nHeadline\r\ntext\x1a/***/\r\n"},
      {"BlankLineAfterTheLastItem", kItem + "\r\n"},
      {"EndsInsideAnItem", kItem + "01-04\r\nSecond\r\nno end mark\r\n"},
      {"CarriedAndUnknownMonths", "01-05\r\nMay\r\n/***/\r\n02-13\r\nStill May\r\n/***/\r\n"},
      {"LongHeadlineCut", "01-09\r\n" + std::string(72, 'h') + "\r\n/***/\r\n"},
      {"NegativeTail",
       kItem + "01-09\r\n" + std::string(60, 'h') + std::string(12, ' ') + "\r\n/***/\r\n"},
      {"BoxWidthOverflow", kItem + "01-09\r\n" + std::string(32752, 'h') + "\r\n/***/\r\n"},
      {"LineOf32763Bytes", "01-01\r\nH\r\n" + std::string(32763, 'b') + "\r\n/***/\r\n"},
      {"LineOf32764Bytes", "01-01\r\nH\r\n" + std::string(32764, 'b') + "\r\n/***/\r\n"},
      {"LineOf32766Bytes", "01-01\r\nH\r\n" + std::string(32766, 'b') + "\r\n/***/\r\n"},
      {"LineOf32767Bytes", "01-01\r\nH\r\n" + std::string(32767, 'b') + "\r\n/***/\r\n"},
      {"ItemOf1000BodyLines", "01-01\r\nH\r\n" + body_lines + "/***/\r\n"},
      {"ItemOf1001BodyLines", "01-01\r\nH\r\n" + body_lines + "text\r\n/***/\r\n"},
      {"ManyBlocks", Repeat(kItem, 3000)},
      {"CodePage437AndEscapes", "01-01\r\n\xC9\xCD\xBB \x1b[5m\r\n\x80\xFF@0C@\r\n/***/\r\n"},
  };
}

struct Outcome {
  int ExitCode;
  std::string Output;
  std::string Bulletin;  // "none" when there is none
};

Outcome RunIn(const testing::BuiltProgram& program, const NewsCase& news,
              const std::vector<std::string>& arguments, const std::string& bulletin) {
  ScratchDirectory directory;
  if (news.News != "none") directory.Write("TIDING.TXT", news.News);
  ProgramResult result =
      testing::RunTidingIn(directory.Path(), {.Arguments = arguments, .Program = program});
  return {result.ExitCode, result.StandardOutput,
          directory.Holds(bulletin) ? directory.Read(bulletin) : "none"};
}

bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

TEST(WindowsBuildPresence, EveryProgramIsBuiltWhereCIRuns) {
  for (const char* name : {"tiding", "tiding-check", "tiding-show"}) {
    std::string missing = testing::WindowsCompanion(name).Missing;
    if (missing.empty()) continue;
    if (!InContinuousIntegration()) GTEST_SKIP() << missing;
    ADD_FAILURE() << missing << ", and CI=true: the program suite runs after the Windows build";
  }
}

class WindowsBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string& missing = testing::WindowsTiding().Missing;
    if (missing.empty()) return;
    if (InContinuousIntegration()) FAIL() << missing << ", and CI=true";
    GTEST_SKIP() << missing;
  }
};

TEST_F(WindowsBuild, WritesWhatTheLinuxBuildWrites) {
  int compared = 0;
  for (const NewsCase& news : NewsCases()) {
    // Both styles, and an argument of blanks alone.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"x"},
          std::vector<std::string>{"  "}}) {
      std::string bulletin =
          arguments == std::vector<std::string>{"x"} ? "tiding.ans" : "newsltr.bbs";
      Outcome linux_run = RunIn(testing::NativeTiding(), news, arguments, bulletin);
      Outcome windows_run = RunIn(testing::WindowsTiding(), news, arguments, bulletin);
      std::string what = news.Name + (arguments.empty() ? "" : ", argument '" + arguments[0] + "'");
      EXPECT_EQ(windows_run.ExitCode, linux_run.ExitCode) << what;
      EXPECT_EQ(windows_run.Output, linux_run.Output) << what;
      EXPECT_TRUE(windows_run.Bulletin == linux_run.Bulletin)
          << what << ": the bulletins differ (" << windows_run.Bulletin.size() << " and "
          << linux_run.Bulletin.size() << " bytes)";
      ++compared;
    }
  }
  EXPECT_EQ(compared, 72);
}

TEST_F(WindowsBuild, TheExampleGivesTheReviewedBulletins) {
  for (const Style& style : testing::kStyles) {
    Outcome run = RunIn(testing::WindowsTiding(), NewsCases()[0], style.Arguments, style.Bulletin);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Bulletin,
              testing::ReadFile(testing::SourceFile("tests/golden/" + style.Bulletin)));
  }
}

TEST_F(WindowsBuild, ADirectoryNamedLikeTheBulletin) {
  for (const Style& style : testing::kStyles) {
    ScratchDirectory directory;
    directory.Write("TIDING.TXT", kItem);
    std::filesystem::create_directory(directory / style.Bulletin);
    ProgramResult result = testing::RunTidingIn(
        directory.Path(), {.Arguments = style.Arguments, .Program = testing::WindowsTiding()});
    EXPECT_EQ(result.ExitCode, 255);
    EXPECT_EQ(testing::ReportTexts(result.StandardOutput),
              std::vector<std::string>{"Path/File access error"});
    EXPECT_TRUE(std::filesystem::is_empty(directory / style.Bulletin));
  }
}

TEST_F(WindowsBuild, ABulletinHeldOpenAgainstWritingIsLeftAlone) {
  // Another program holds the bulletin open, letting others read it but not write it.
  ScratchDirectory directory;
  directory.Write("TIDING.TXT", kItem);
  directory.Write("newsltr.bbs", "the bulletin the board shows");
  testing::RunningProgram holder(directory.Path(), {TIDING_WINE_RUN, TIDING_WINDOWS_HOLD_FILE,
                                                    "newsltr.bbs", "held", "release"});
  ASSERT_TRUE(testing::Eventually([&] { return directory.Holds("held"); }));
  ProgramResult result =
      testing::RunTidingIn(directory.Path(), {.Program = testing::WindowsTiding()});
  directory.Write("release", "");
  EXPECT_EQ(holder.Finish().ExitCode, 0);
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(testing::ReportTexts(result.StandardOutput),
            std::vector<std::string>{"Permission denied"});
  EXPECT_EQ(directory.Read("newsltr.bbs"), "the bulletin the board shows");
}

TEST_F(WindowsBuild, AFullDiskOnAWineDrive) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small disk";
  // A drive letter of wine's mapped to a small tmpfs, which the bulletin does not fit.
  ScratchDirectory directory;
  std::filesystem::create_directory(directory / "disk");
  std::string disk = (directory / "disk").string();
  ASSERT_EQ(testing::RunCommandIn("/", {"mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", disk})
                .ExitCode,
            0);
  std::string news = Repeat(
      "12-06-2027\r\nA headline of about thirty bytes\r\nA line of text that fills some of the "
      "item.\r\nAnd one more line.\r\n/***/\r\n",
      200);
  directory.Write("disk/TIDING.TXT", news);
  std::string drive = std::string(TIDING_WINE_PREFIX) + "/dosdevices/t:";
  std::filesystem::remove(drive);
  std::filesystem::create_directory_symlink(disk, drive);
  ProgramResult result = testing::RunCommandIn(
      directory.Path(),
      {TIDING_WINE_RUN, "cmd", "/c", "t: & cd \\ & Z:" + testing::WindowsTiding().Command.back()});
  std::string bulletin = directory.Read("disk/newsltr.bbs");
  std::filesystem::remove(drive);
  testing::RunCommandIn("/", {"umount", disk});

  Outcome whole = RunIn(testing::NativeTiding(), {"", news}, {}, "newsltr.bbs");
  ASSERT_GT(whole.Bulletin.size(), bulletin.size());
  EXPECT_EQ(testing::ReportTexts(result.StandardOutput), std::vector<std::string>{"Disk full"})
      << result.StandardOutput;
  EXPECT_EQ(bulletin, whole.Bulletin.substr(0, bulletin.size())) << "a prefix of the bulletin";
  EXPECT_GT(bulletin.size(), 0U);
}

}  // namespace
}  // namespace tiding
