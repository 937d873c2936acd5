// The web page of the example's bulletin in a real browser: headless Chromium renders it to a
// screenshot, and the pixels must show every box whole (its left and right sides one unbroken
// stroke from the top corner to the bottom one, in the same pixel columns in every box) and the
// box, the month and the headline in their palette colours. A headline that holds a script, an
// ampersand and quotes comes out as text. Skipped where there is no chromium.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "support/png_image.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tiding {
namespace {

using testing::PngImage;
using testing::Rgb;

constexpr Rgb kLightBlue = {0x55, 0x55, 0xff};   // the box
constexpr Rgb kLightGreen = {0x55, 0xff, 0x55};  // the month and the day
constexpr Rgb kYellow = {0xff, 0xff, 0x55};      // the headline
// A row of the page is the font size high: 16 pixels.
constexpr int kRowHeight = 16;

// Whether a pixel shows the colour, or the colour blended into the black background at the edge
// of a stroke: the channels the colour has strong stand well above those it has weak.
bool Near(Rgb pixel, Rgb colour) {
  std::array<int, 3> shown = {pixel.Red, pixel.Green, pixel.Blue};
  std::array<int, 3> meant = {colour.Red, colour.Green, colour.Blue};
  int strong_least = 255;
  int weak_most = 0;
  for (std::size_t channel = 0; channel < 3; ++channel) {
    if (meant[channel] == 0xff) {
      strong_least = std::min(strong_least, shown[channel]);
    } else {
      weak_most = std::max(weak_most, shown[channel]);
    }
  }
  return strong_least >= 0x70 && strong_least - weak_most >= 0x40;
}

// A vertical stroke of the box colour: its column and where it starts and ends.
struct Stroke {
  int X, Top, Bottom;
};

std::vector<Stroke> LongStrokes(const PngImage& image, int at_least) {
  std::vector<Stroke> strokes;
  for (int x = 0; x < image.Width(); ++x) {
    int top = -1;
    for (int y = 0; y <= image.Height(); ++y) {
      bool box = y < image.Height() && Near(image.At(x, y), kLightBlue);
      if (box && top < 0) top = y;
      if (!box && top >= 0) {
        if (y - top >= at_least) strokes.push_back({x, top, y - 1});
        top = -1;
      }
    }
  }
  return strokes;
}

int CountOf(const PngImage& image, Rgb colour, int left, int right, int top, int bottom) {
  int count = 0;
  for (int y = std::max(top, 0); y <= std::min(bottom, image.Height() - 1); ++y) {
    for (int x = std::max(left, 0); x <= std::min(right, image.Width() - 1); ++x) {
      count += Near(image.At(x, y), colour) ? 1 : 0;
    }
  }
  return count;
}

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HasCommand("chromium")) GTEST_SKIP() << "chromium is not installed";
  }

  // Chromium, headless, with a profile of its own and nothing that reaches for the network.
  std::vector<std::string> Chromium(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"chromium",
                                        "--headless",
                                        "--disable-gpu",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--hide-scrollbars",
                                        "--user-data-dir=" + (directory_ / "profile").string()};
    // Chromium will not start as root without it; the project's users are not root.
    if (::geteuid() == 0) command.emplace_back("--no-sandbox");
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
  }

  std::string Page(const std::string& news) {
    directory_.Write("TIDING.TXT", news);
    testing::ProgramResult shown = testing::RunCommandIn(
        directory_.Path(), {testing::NativeCompanion("tiding-show").Command[0], "--html",
                            "TIDING.TXT", "-o", "page.html"});
    EXPECT_EQ(shown.ExitCode, 0);
    return "file://" + (directory_ / "page.html").string();
  }

  testing::ScratchDirectory directory_;
};

TEST_F(Browser, DrawsTheExampleWithItsBoxesWhole) {
  std::string page = Page(testing::ReadFile(testing::SourceFile("examples/TIDING.TXT")));
  std::filesystem::path screenshot = directory_ / "page.png";
  testing::RunCommandIn(directory_.Path(), Chromium({"--window-size=840,1140",
                                                     "--screenshot=" + screenshot.string(), page}));
  std::optional<PngImage> image = PngImage::Read(screenshot);
  ASSERT_TRUE(image.has_value()) << "no screenshot";
  // For the README, and for a person to look at.
  std::filesystem::copy_file(screenshot,
                             std::filesystem::path(TIDING_BINARY_DIR) / "example-page.png",
                             std::filesystem::copy_options::overwrite_existing);

  // The sides of a box run from the middle of its top row to the middle of its bottom row: two
  // rows high where the rows join, shorter where they leave a gap.
  std::map<int, std::vector<int>> strokes_by_box;  // the columns of each box, by its top
  for (const Stroke& stroke : LongStrokes(*image, 2 * kRowHeight - 4)) {
    // The strokes of one box start within a few pixels of each other.
    auto box = strokes_by_box.lower_bound(stroke.Top - 4);
    if (box == strokes_by_box.end() || box->first > stroke.Top + 4) {
      box = strokes_by_box.emplace(stroke.Top, std::vector<int>()).first;
    }
    box->second.push_back(stroke.X);
  }
  for (auto& [top, columns] : strokes_by_box) std::sort(columns.begin(), columns.end());
  ASSERT_EQ(strokes_by_box.size(), 8U) << "boxes drawn whole";
  std::vector<int> left_side;
  for (const auto& [top, columns] : strokes_by_box) {
    // Double lines: two strokes on the left, two on the right, a pixel or more wide each.
    std::vector<std::vector<int>> strokes;
    for (int x : columns) {
      if (strokes.empty() || x > strokes.back().back() + 1) strokes.emplace_back();
      strokes.back().push_back(x);
    }
    ASSERT_EQ(strokes.size(), 4U) << "the box at y " << top;
    std::vector<int> left = strokes[0];
    left.insert(left.end(), strokes[1].begin(), strokes[1].end());
    if (left_side.empty()) left_side = left;
    EXPECT_EQ(left, left_side) << "the left side of the box at y " << top
                               << " stands in other pixel columns";

    // Between the sides, in the middle row: the month and the headline.
    int inside_left = strokes[1].back() + 1;
    int inside_right = strokes[2].front() - 1;
    int middle = top + kRowHeight;
    int month = CountOf(*image, kLightGreen, inside_left, inside_right, middle - 6, middle + 6);
    int headline = CountOf(*image, kYellow, inside_left, inside_right, middle - 6, middle + 6);
    EXPECT_GT(month, 20) << "the month of the box at y " << top << " in light green";
    EXPECT_GT(headline, 20) << "the headline of the box at y " << top << " in yellow";
    EXPECT_EQ(CountOf(*image, kLightGreen, 0, strokes[0].front() - 1, middle - 6, middle + 6), 0);
  }
}

TEST_F(Browser, AHeadlineWithAScriptComesOutAsText) {
  std::string page = Page(
      "07-03-2027\r\n<script>document.title='PWNED'</script> & \"quotes\"\r\ntext\r\n/***/\r\n");
  testing::ProgramResult dom =
      testing::RunCommandIn(directory_.Path(), Chromium({"--dump-dom", page}));
  EXPECT_NE(dom.StandardOutput.find("<title>TIDING.TXT</title>"), std::string::npos)
      << dom.StandardOutput;
  EXPECT_NE(dom.StandardOutput.find("&lt;script&gt;document.title='PWNED'&lt;/script&gt; &amp; "
                                    "\"quotes\""),
            std::string::npos)
      << dom.StandardOutput;
  EXPECT_EQ(dom.StandardOutput.find("<script"), std::string::npos);
}

}  // namespace
}  // namespace tiding
