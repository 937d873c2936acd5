/*
 * Carries one run from a cleared screen to an exit code. The arguments pick a style, ConvertNews
 * takes the news from the reader to the bulletin writer, and the style's own progress and
 * completion lines are printed around that. The reader and the writer live outside the try block,
 * so that a Failure thrown inside it can still have both closed by ErrorStop.
 */
#include "run/run_driver.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/version.h"
#include "bulletin/bulletin_writer.h"
#include "news/news_reader.h"
#include "run/console.h"
#include "run/conversion.h"
#include "run/error_stop.h"

namespace tiding {
namespace {

constexpr std::string_view kBullet = "\xFE ";
constexpr std::string_view kCopyright = "Written and kept up by the Tiding authors; free to use.";
constexpr std::string_view kAcknowledgement = "After Crier, the newslist generator by its authors.";

// "Tiding v3.0:  News file generator for Wildcat! v5", with the version of this build.
constexpr auto kTitle = [] {
  constexpr std::string_view kBefore = "Tiding v";
  constexpr std::string_view kAfter = ":  News file generator for Wildcat! v5";
  // The array has no closing NUL, so the title has to be printed with its size.
  std::array<char, kBefore.size() + kShortVersion.size() + kAfter.size()> title{};
  auto end = std::copy(kBefore.begin(), kBefore.end(), title.begin());
  end = std::copy(kShortVersion.begin(), kShortVersion.end(), end);
  std::copy(kAfter.begin(), kAfter.end(), end);
  return title;
}();

void ShowBanner(Console& console) {
  console.SetColour(PcColour::kWhite, PcColour::kBlack);
  // The bullet and its blank fill columns 1 and 2 of rows 1 to 3; the texts are then set beside
  // them from column 3.
  for (int row = 1; row <= 3; ++row) console.PrintLine(kBullet);
  console.SetColour(PcColour::kLightBlue, PcColour::kBlack);
  console.MoveCursor(1, 3);
  console.PrintLine({kTitle.data(), kTitle.size()});
  console.SetColour(PcColour::kYellow, PcColour::kBlack);
  console.MoveCursor(2, 3);
  console.PrintLine(kCopyright);
  console.MoveCursor(3, 3);
  console.PrintLine(kAcknowledgement);
  console.PrintLine({});
}

void PrintLines(Console& console, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) console.PrintLine(line);
}

}  // namespace

std::string ArgumentText(std::span<const std::string> arguments) {
  std::string text;
  for (const std::string& word : arguments) {
    // The first word is told by its address, not its content: a later word equal to it still gets
    // its blank, so "a" and "a" give "a a".
    if (&word != arguments.data()) text += ' ';
    text += word;
  }
  return text;
}

const BulletinStyle& ChooseBulletinStyle(std::string_view argument_text) {
  if (argument_text.find_first_not_of(' ') == std::string_view::npos) return kWildcatStyle;
  return kAnsiStyle;
}

int RunTiding(platform::Host& host) {
  host.IgnoreBreakKeys();
  Console console(host);
  NewsReader news(host);
  std::optional<BulletinWriter> bulletin;
  try {
    console.ClearScreen();
    ShowBanner(console);
    console.SetColour(PcColour::kLightGrey, PcColour::kBlack);

    const BulletinStyle& style = ChooseBulletinStyle(OutOfStringSpaceOnBadAlloc(
        Address::kArgumentText, [&] { return ArgumentText(host.Arguments()); }));
    bulletin.emplace(host, style);
    PrintLines(console, style.ProgressLines);

    // The news file first: a missing one leaves the bulletin file untouched.
    news.Open();
    ConvertNews(news, *bulletin);

    // The style says on which side of the closing its completion lines come; when they come after,
    // a failure while closing means they are not printed.
    if (style.CompletionBeforeClose) PrintLines(console, style.CompletionLines);
    bulletin->Close();
    news.Close();
    if (!style.CompletionBeforeClose) PrintLines(console, style.CompletionLines);
    host.RestoreBreakKeys();
    return kExitNormal;
  } catch (const Failure& failure) {
    return ErrorStop(failure, host,
                     {[&bulletin] {
                        // Empty when the failure came before emplace, and then there is no writer
                        // to close.
                        if (bulletin) bulletin->Close();
                      },
                      [&news] { news.Close(); }});
  }
}

}  // namespace tiding
