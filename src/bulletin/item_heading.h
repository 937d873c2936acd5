// The values of an item's boxed heading: day, month name, the headline cut to fit, and the lengths
// of the box's rules. All lengths and sums are signed 16-bit, as the texts of the program are.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "news/news_item.h"

namespace tiding {

// The texts are views of the item's lines and of the month table, which both keep slack after
// them for copies in steps: a heading is used while its item is held, and dropped before the next
// one is made.
struct ItemHeading {
  std::string_view DayText;         // bytes 1 and 2 of the date line, as many as it has
  std::string_view MonthText;       // the month name after this item, with room after it
  std::string_view FittedHeadline;  // the headline, or its first part; blanks at its ends kept
  std::int16_t BoxWidth;            // rule characters in the top and bottom lines of the box
  std::int16_t TailLength;          // rule characters after the box on its middle line
};

// Derives each item's heading in file order, and keeps the month name that carries over from one
// item to the next: an item whose date line names no month gets the month of the one before.
class HeadingMaker {
 public:
  ItemHeading MakeItemHeading(const NewsItem& item);
  std::string_view MonthName() const { return month_name_; }

 private:
  std::string_view month_name_;  // empty until the first item with a recognised month
};

// The month that bytes 4 and 5 of a date line name, when they are exactly "01" to "12"; an item
// whose date line names none keeps the month of the item before it.
std::optional<std::string_view> MonthNameOf(std::string_view date_line);

// n horizontal box characters (C4h); a negative n fails. The text is part of one constant run of
// them, as long as the longest text.
std::string_view MakeRule(std::int16_t n);

// The text without its leading and trailing blanks (20h only).
std::string_view TrimBlanks(std::string_view text);

// The length of a text as the program counts it.
std::int16_t Length16(std::string_view text);

// a + b, wrapping as signed 16-bit arithmetic does.
std::int16_t Add16(std::int16_t a, std::int16_t b);

}  // namespace tiding
