// Slips in the structure of a news file that tiding takes in its stride and the bulletin shows
// garbled: an end-mark line typed wrongly, one left out, an empty line between items, blanks at a
// headline's end, a CR alone inside a line. Each is found in the lines of one item as the reader
// gives them, with what the frame knows besides; those that rest on a guess say so.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "bulletin/bulletin_style.h"
#include "bulletin/item_heading.h"
#include "check/line_finding.h"
#include "news/news_item.h"

namespace tiding::check {

inline constexpr std::string_view kMistypedEndMarkCode = "mistyped-end-mark";
inline constexpr std::string_view kMissingEndMarkCode = "missing-end-mark";
inline constexpr std::string_view kEmptyLineBeforeItemCode = "empty-line-before-item";
inline constexpr std::string_view kTrailingBlanksCode = "trailing-blanks";
inline constexpr std::string_view kLoneCrCode = "lone-cr";

// The slips of one item, in the order of its lines: text lines that look like an end-mark line
// typed wrongly, or like the date line and headline of an item whose end-mark line before them
// is missing; empty lines before the item, which make its date line the headline; blanks at the
// end of the headline, as they show in the styles checked. `heading` is the item's, as the
// HeadingMaker of the frame made it. Positions are the item's lines (0 the date line) and bytes.
std::vector<LineFinding> ItemSlips(const NewsItem& item, const ItemHeading& heading,
                                   std::span<const BulletinStyle* const> styles);

// The finding of the item's line that tiding ends at a CR alone, in a file whose lines end in
// CR LF: an editor may show it and the next line as one, but tiding ends the line there. Nothing
// for the end-mark line, after which a new item starts however its line ends. At the CR.
std::optional<LineFinding> LoneCrFinding(const NewsItem& item, std::size_t line);

// Whether a line looks like a date line: a day and a month that tiding knows, "07-03-2027" or
// "07/03", and nothing but the year and blanks after them.
bool LooksLikeDateLine(std::string_view line);

// Whether a line that is not an end-mark line looks like one typed wrongly: " /***/", "/**/",
// "/****/", "\***\", "/***".
bool LooksLikeMistypedEndMark(std::string_view line);

// The empty lines (or lines of blanks) at the item's start when a date line follows them, which
// tiding takes for its date line and more; 0 for none.
std::size_t EmptyLinesBeforeDateLine(const NewsItem& item);

// The blanks at the end of a headline, as tiding counts them (20h alone).
std::size_t TrailingBlanksOf(std::string_view headline);

}  // namespace tiding::check
