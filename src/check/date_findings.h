// The date line as the callers' heading shows it: tiding takes bytes 1 and 2 for the day and
// bytes 4 and 5 for the month, whatever they hold. A day no month has, a month it does not know,
// and a date written in another order that it therefore reads wrongly are each a finding, which
// says what the heading shows and what to write instead.
#pragma once

#include <string_view>
#include <vector>

#include "bulletin/item_heading.h"
#include "check/line_finding.h"

namespace tiding::check {

inline constexpr std::string_view kBadDayCode = "bad-day";
inline constexpr std::string_view kDateOrderCode = "date-order";
inline constexpr std::string_view kUnknownMonthCode = "unknown-month";

// The findings of an item's date line, at their bytes in it. `heading` is the item's, as the
// frame's HeadingMaker made it, with the month it shows. A date line that reads as a valid day
// and month in another common order (year-month-day, month/day/year) but not in tiding's is one
// date-order finding, in place of a bad day and an unknown month.
std::vector<LineFinding> DateLineFindings(std::string_view date_line, const ItemHeading& heading);

}  // namespace tiding::check
