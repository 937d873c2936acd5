#include "bulletin/item_heading.h"

#include <array>

#include "base/failure.h"
#include "base/limits.h"
#include "base/slack_copy.h"

namespace tiding {
namespace {

// The longest rule there can be: as long as the longest text. Made by the compiler, so that the
// program allocates nothing for it before it starts.
constexpr auto kLongestRule = [] {
  std::array<char, kLongestText + kCopySlack> rule{};
  rule.fill('\xC4');
  return rule;
}();

// The widest heading text that stays whole, and how the box's lengths follow from it.
constexpr std::int16_t kWidestHeading = 65;
constexpr std::int16_t kHeadingFrame = 7;
constexpr std::int16_t kBoxFrame = 8;
constexpr std::int16_t kBoxAndTail = 71;

// The month names, January first, with slack after them: a writer copies them in steps.
constexpr std::array<TextWithSlack<9>, 12> kMonthNames = {
    TextWithSlack<9>("January"), TextWithSlack<9>("February"), TextWithSlack<9>("March"),
    TextWithSlack<9>("April"),   TextWithSlack<9>("May"),      TextWithSlack<9>("June"),
    TextWithSlack<9>("July"),    TextWithSlack<9>("August"),   TextWithSlack<9>("September"),
    TextWithSlack<9>("October"), TextWithSlack<9>("November"), TextWithSlack<9>("December"),
};

std::int16_t Subtract16(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a) - static_cast<std::uint16_t>(b));
}

// At most `count` bytes of the text from `start` (counted from 0) on.
std::string_view Field(std::string_view text, std::size_t start, std::size_t count) {
  if (start >= text.size()) return {};
  return text.substr(start, count);
}

}  // namespace

std::int16_t Length16(std::string_view text) { return static_cast<std::int16_t>(text.size()); }

std::int16_t Add16(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a) + static_cast<std::uint16_t>(b));
}

std::string_view TrimBlanks(std::string_view text) {
  // Most headlines have no blank at either end: a byte at each end is looked at.
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

std::string_view MakeRule(std::int16_t n) {
  if (n < 0) Fail({.What = Cause::kNoRoomForBox}, Address::kMakeRule);
  return {kLongestRule.data(), static_cast<std::size_t>(n)};
}

std::optional<std::string_view> MonthNameOf(std::string_view date_line) {
  // Exactly two digits, "01" to "12": no blank, no sign, no third digit.
  std::string_view field = Field(date_line, 3, 2);
  if (field.size() != 2 || (field[0] != '0' && field[0] != '1') || field[1] < '0' ||
      field[1] > '9') {
    return std::nullopt;
  }
  int number = (field[0] - '0') * 10 + (field[1] - '0');
  if (number < 1 || number > 12) return std::nullopt;
  return kMonthNames[static_cast<std::size_t>(number - 1)].View();
}

ItemHeading HeadingMaker::MakeItemHeading(const NewsItem& item) {
  if (std::optional<std::string_view> month = MonthNameOf(item.DateLine())) month_name_ = *month;
  ItemHeading heading;
  heading.DayText = Field(item.DateLine(), 0, 2);
  heading.MonthText = month_name_;

  std::int16_t month_length = Length16(month_name_);
  std::int16_t width =
      Add16(Add16(month_length, Length16(TrimBlanks(item.Headline()))), kHeadingFrame);
  std::string_view fitted = item.Headline();
  if (width > kWidestHeading) {
    // The cut counts the blanks at the headline's ends, though the width did not.
    std::int16_t kept = Subtract16(Length16(item.Headline()), Subtract16(width, kWidestHeading));
    fitted = fitted.substr(0, static_cast<std::size_t>(kept));
  }
  heading.FittedHeadline = fitted;
  heading.BoxWidth = Add16(Add16(month_length, Length16(TrimBlanks(fitted))), kBoxFrame);
  heading.TailLength = Subtract16(kBoxAndTail, heading.BoxWidth);
  return heading;
}

}  // namespace tiding
