// Where things stand in an item's lines in a bulletin, stated once: the writer joins them so, and
// the companions place their findings and warnings by it.
//
// An item's lines are:
//   TopLeft, rule of BoxWidth, ╖
//   MiddleLeft, month, blank, day, full stop and two blanks, HeadlineColour, headline,
//       MiddleRight, rule of TailLength
//   BottomLeft, rule of BoxWidth, ╜
//   AfterBox
//   BodyPrefix and each body line but the end-mark line
//   a blank line
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "bulletin/bulletin_style.h"
#include "bulletin/item_heading.h"

namespace tiding {

// An item's lines before its body: the box's top, middle and bottom lines, and the line after it.
inline constexpr std::size_t kLinesBeforeBody = 4;
// The blank line after its body.
inline constexpr std::size_t kLinesAfterBody = 1;
// The box's line that shows the day and the headline.
inline constexpr std::size_t kBoxMiddleLine = 1;

// The right corners of the top and bottom lines, one column each.
inline constexpr std::string_view kTopRightCorner = "\xB7";     // ╖
inline constexpr std::string_view kBottomRightCorner = "\xBD";  // ╜
// Between the month and the day, and between the day and the headline.
inline constexpr std::string_view kAfterMonth = " ";
inline constexpr std::string_view kAfterDay = ".  ";

// The date as the box shows it: the month, the day and the full stop after it.
inline std::string DateInBox(std::string_view month, std::string_view day) {
  return std::string(month) + std::string(kAfterMonth) + std::string(day) +
         std::string(kAfterDay.substr(0, 1));
}

// Where the box of a heading stands in a style's bulletin, in columns from 1.
struct BoxColumns {
  int Corners;     // of the right corners, on the top and bottom lines
  int MiddleSide;  // of the right side on the middle line
  int MiddleWidth;
};

// The box's columns, given how many columns each code of the style takes on a screen.
template <typename ShownColumns>
BoxColumns BoxColumnsOf(const ItemHeading& heading, const BulletinCodes& codes,
                        ShownColumns&& shown) {
  auto length = [](std::string_view text) { return static_cast<int>(text.size()); };
  int corners = shown(codes.TopLeft) + heading.BoxWidth + length(kTopRightCorner);
  int side = shown(codes.MiddleLeft) + length(heading.MonthText) + length(kAfterMonth) +
             length(heading.DayText) + length(kAfterDay) + shown(codes.HeadlineColour) +
             length(heading.FittedHeadline) + shown(codes.MiddleRight);
  return {corners, side, side + heading.TailLength};
}

}  // namespace tiding
