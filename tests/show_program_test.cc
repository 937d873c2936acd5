// The built tiding-show, and the Windows build's under wine, on real files: the example's
// bulletins and news file as plain text and as a web page, the same from both builds, the
// default file of the current directory, and failed writes to the standard streams.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/scratch_directory.h"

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

TEST_P(ShowProgram, WritesThePageToAFile) {
  ProgramResult shown = Show(GetParam(), directory_.Path(), {"--html", "-o", "news.html"});
  EXPECT_EQ(shown.ExitCode, 0);
  EXPECT_EQ(shown.StandardOutput, "");
  std::string page = directory_.Read("news.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(page.find("<title>newsltr.bbs</title>"), std::string::npos);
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
