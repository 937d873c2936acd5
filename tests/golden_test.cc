// The bundled example news file through the built program, against bulletins reviewed by hand.
#include <gtest/gtest.h>

#include <regex>

#include "support/lines.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/styles.h"

namespace tiding {
namespace {

using testing::ReadFile;
using testing::SourceFile;
using testing::SplitCrLf;

// How each style's lines stand on the screen.
struct Geometry {
  const testing::Style& Style;
  std::regex Code;  // what takes no column on the screen
  std::size_t LeftEdge;
  std::size_t MiddleLineColumns;
};

const Geometry kGeometries[] = {
    {testing::kWildcat, std::regex("@[0-9A-F]{2}@"), 6, 79},
    {testing::kAnsi, std::regex("\x1b\\[[0-9;]*m"), 5, 78},
};

TEST(Golden, TheExampleGivesTheReviewedBulletins) {
  for (const testing::Style& style : testing::kStyles) {
    testing::ScratchDirectory directory;
    std::filesystem::copy_file(SourceFile("examples/TIDING.TXT"), directory / "TIDING.TXT");
    ASSERT_EQ(testing::RunTidingIn(directory.Path(), {.Arguments = style.Arguments}).ExitCode, 0);
    EXPECT_EQ(directory.Read(style.Bulletin),
              ReadFile(SourceFile("tests/golden/" + style.Bulletin)))
        << style.Bulletin;
  }
}

// The line as the screen shows it: one column a byte, codes taking none.
std::string OnScreen(const std::string& line, const std::regex& code) {
  return std::regex_replace(line, code, "");
}

TEST(Golden, BoxesLineUpWhereDayAndHeadlineAreWhole) {
  for (const Geometry& geometry : kGeometries) {
    std::vector<std::string> lines =
        SplitCrLf(ReadFile(SourceFile("tests/golden/" + geometry.Style.Bulletin)));
    int boxes_checked = 0;
    for (std::size_t index = 1; index + 2 < lines.size(); ++index) {
      std::string top = OnScreen(lines[index], geometry.Code);
      if (top.find('\xD6') == std::string::npos) continue;
      std::string middle = OnScreen(lines[index + 1], geometry.Code);
      std::string bottom = OnScreen(lines[index + 2], geometry.Code);
      EXPECT_EQ(top.find('\xD6'), geometry.LeftEdge);
      EXPECT_EQ(middle.find('\xB6'), geometry.LeftEdge);
      EXPECT_EQ(bottom.find('\xD3'), geometry.LeftEdge);
      // Every headline of the example has two-character days and no blanks at its ends.
      EXPECT_EQ(middle.size(), geometry.MiddleLineColumns) << middle;
      EXPECT_EQ(top.find('\xB7'), middle.find('\xC7'));
      EXPECT_EQ(bottom.find('\xBD'), middle.find('\xC7'));
      ++boxes_checked;
    }
    EXPECT_EQ(boxes_checked, 8) << geometry.Style.Bulletin;
  }
}

}  // namespace
}  // namespace tiding
