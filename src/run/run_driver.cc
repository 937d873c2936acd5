#include "run/run_driver.h"

#include <memory>

#include "bulletin/ansi_bulletin.h"
#include "bulletin/wildcat_bulletin.h"
#include "news/news_reader.h"
#include "run/console.h"
#include "run/error_stop.h"

namespace tiding {
namespace {

constexpr int kBlack = 0;
constexpr int kLightGrey = 7;
constexpr int kLightBlue = 9;
constexpr int kYellow = 14;
constexpr int kBrightWhite = 15;

constexpr std::string_view kBullet = "\xFE ";
constexpr std::string_view kTitle = "Tiding v3.0:  News file generator for Wildcat! v5";
constexpr std::string_view kCopyright = "Written and kept up by the Tiding authors; free to use.";
constexpr std::string_view kAcknowledgement = "After Crier, the newslist generator by its authors.";

void ShowBanner(Console& console) {
  console.SetColour(kBrightWhite, kBlack);
  for (int row = 1; row <= 3; ++row) console.PrintLine(kBullet);
  console.SetColour(kLightBlue, kBlack);
  console.MoveCursor(1, 3);
  console.PrintLine(kTitle);
  console.SetColour(kYellow, kBlack);
  console.MoveCursor(2, 3);
  console.PrintLine(kCopyright);
  console.MoveCursor(3, 3);
  console.PrintLine(kAcknowledgement);
  console.PrintLine({});
}

std::unique_ptr<BulletinWriter> MakeBulletinWriter(BulletinStyle style, platform::Host& host) {
  if (style == BulletinStyle::Wildcat) return std::make_unique<WildcatBulletin>(host);
  return std::make_unique<AnsiBulletin>(host);
}

}  // namespace

BulletinStyle ChooseBulletinStyle(std::string_view argument_text) {
  if (argument_text.find_first_not_of(' ') == std::string_view::npos) return BulletinStyle::Wildcat;
  return BulletinStyle::Ansi;
}

int RunTiding(platform::Host& host, std::string_view argument_text) {
  host.IgnoreBreakKeys();
  Console console(host);
  NewsReader news(host);
  std::unique_ptr<BulletinWriter> bulletin;
  try {
    console.ClearScreen();
    ShowBanner(console);
    console.SetColour(kLightGrey, kBlack);

    BulletinStyle style = ChooseBulletinStyle(argument_text);
    bulletin = MakeBulletinWriter(style, host);
    if (style == BulletinStyle::Wildcat) {
      console.PrintLine("WC5 output option enabled.  Generating WC5 output . . .");
    } else {
      console.PrintLine("ANSI output option enabled.  Generating ANSI output . . .");
      console.PrintLine({});
    }

    // The news file first: a missing one leaves the bulletin file untouched.
    news.Open();
    bulletin->Create();
    bulletin->WriteHeader();
    NewsItem item;
    while (!news.AtEnd()) {
      news.ReadItem(item);
      bulletin->WriteItem(item);
      item.Release();
    }
    bulletin->WriteTrailer();

    if (style == BulletinStyle::Wildcat) {
      console.PrintLine({});
      console.PrintLine("Processing Complete!  Check out NEWSLTR.BBS for your output.");
      bulletin->Close();
      news.Close();
    } else {
      bulletin->Close();
      news.Close();
      console.PrintLine("Processing Complete!  Check out TIDING.ANS for your output.");
    }
    host.RestoreBreakKeys();
    return kExitNormal;
  } catch (const Failure& failure) {
    return ErrorStop(failure, host,
                     {[&] {
                        if (bulletin) bulletin->Close();
                      },
                      [&] { news.Close(); }});
  }
}

}  // namespace tiding
