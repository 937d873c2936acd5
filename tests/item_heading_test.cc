/*
 * Checks how the date line and headline of a news item become a heading: day, month name, headline
 * cut to fit, box width and the tail that is left over. Each table case starts with a fresh
 * HeadingMaker, may run an earlier item through it so that its month can carry over, and then
 * compares the heading of the item under test. Two more tests stand on either side of the point
 * where 16-bit sums wrap. The last ones cover the rule and the trimming of blanks.
 */
#include "bulletin/item_heading.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/failure_of.h"

namespace tiding {
namespace {

NewsItem Item(std::string_view date_line, std::string_view headline) {
  NewsItem item;
  item.Lines.Append(date_line);
  item.Lines.Append(headline);
  item.Lines.Append("/***/");
  return item;
}

struct HeadingCase {
  const char* Name;
  std::string MonthBefore;  // the date line of an earlier item, or empty for none
  std::string DateLine;
  std::string Headline;
  std::string Day;
  std::string Month;
  std::string Fitted;
  int BoxWidth;
  int TailLength;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failure
// would dump the struct's raw bytes.
void PrintTo(const HeadingCase& heading_case, std::ostream* out) { *out << heading_case.Name; }

// These strings must stay above kHeadingCases, which copies them: within one file, such objects
// are initialized from top to bottom.
const std::string k20(20, 'h');
const std::string k70(70, 'h');
const std::string k60(60, 'h');
// 72 bytes whose 49th is a blank and whose 48th is not.
const std::string k72 = std::string(48, 'h') + " " + std::string(23, 'h');
const std::string k80(80, 'h');
const std::string k55(55, 'h');

// The expected numbers fit one sum: month, headline without its end blanks, and 7; what exceeds 65
// is cut from the untrimmed headline. For k60 with 12 blanks in September, 9 + 60 + 7 = 76, so 11
// of the 72 bytes go and 61 stay. The box is then 9 + 60 + 8 = 77 and the tail 71 - 77 = -6.
const HeadingCase kHeadingCases[] = {
    {"SeventhOfMarch", "", "07-03-2027", k20, "07", "March", k20, 33, 38},
    {"LongHeadlineIsCut", "", "01-09", k70, "01", "September", std::string(49, 'h'), 66, 5},
    {"CutEndingInABlank", "", "01-09", k72, "01", "September", k72.substr(0, 49), 65, 6},
    {"TwelveTrailingBlanksGiveANegativeTail", "", "01-09", k60 + std::string(12, ' '), "01",
     "September", k60 + " ", 77, -6},
    {"FiveTrailingBlanksGiveNoTail", "", "01-09", k60 + std::string(5, ' '), "01", "September",
     std::string(54, 'h'), 71, 0},
    {"LeadingBlanksSurviveTheCut", "", "01-05", "   " + k80, "01", "May",
     "   " + std::string(55, 'h'), 66, 5},
    {"WidthOfExactly65IsNotCut", "", "01-05", k55, "01", "May", k55, 66, 5},
    {"WidthOf66CutsOneByte", "", "01-05", k55 + "h", "01", "May", k55, 66, 5},
    {"Month13CarriesOver", "01-04", "02-13", k20, "02", "April", k20, 33, 38},
    {"MonthWithTrailingBlankCarriesOver", "01-04", "02-3 ", k20, "02", "April", k20, 33, 38},
    {"MonthWithLeadingBlankCarriesOver", "01-04", "02- 3", k20, "02", "April", k20, 33, 38},
    {"MonthZeroCarriesOver", "01-12", "02-00", k20, "02", "December", k20, 36, 35},
    {"FirstItemWithoutMonth", "", "02-xx", k20, "02", "", k20, 28, 43},
    {"OneByteDateLine", "01-06", "7", k20, "7", "June", k20, 32, 39},
    {"EmptyDateLine", "01-06", "", k20, "", "June", k20, 32, 39},
    {"FourByteDateLine", "01-06", "02-1", k20, "02", "June", k20, 32, 39},
    {"EmptyHeadline", "", "01-07", "", "01", "July", "", 12, 59},
    {"BlankHeadlineKeepsItsBlanks", "", "01-07", "    ", "01", "July", "    ", 12, 59},
    {"DigitsAreNotTested", "", "ab-10-x", k20, "ab", "October", k20, 35, 36},
};

class HeadingCases : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingCases, GiveTheirValues) {
  const HeadingCase& c = GetParam();
  HeadingMaker headings;
  // The month is kept in the maker from item to item, so the earlier item must go through the same
  // object, and first.
  if (!c.MonthBefore.empty()) headings.MakeItemHeading(Item(c.MonthBefore, "earlier"));
  NewsItem item = Item(c.DateLine, c.Headline);
  ItemHeading heading = headings.MakeItemHeading(item);
  EXPECT_EQ(heading.DayText, c.Day);
  EXPECT_EQ(heading.MonthText, c.Month);
  EXPECT_EQ(heading.FittedHeadline, c.Fitted);
  EXPECT_EQ(heading.BoxWidth, c.BoxWidth);
  EXPECT_EQ(heading.TailLength, c.TailLength);
  EXPECT_EQ(headings.MonthName(), c.Month);
}

INSTANTIATE_TEST_SUITE_P(MakeItemHeading, HeadingCases, ::testing::ValuesIn(kHeadingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MakeItemHeading, SixteenBitSumsWrapAndAreNotCut) {
  // "September" and a headline of 32,752 bytes: month and headline reach 32,761 bytes, so the
  // width wraps below zero, nothing is cut, and the box width wraps too.
  HeadingMaker headings;
  std::string headline(32752, 'h');
  NewsItem item = Item("01-09", headline);
  ItemHeading heading = headings.MakeItemHeading(item);
  EXPECT_EQ(heading.FittedHeadline.size(), headline.size());
  EXPECT_EQ(heading.BoxWidth, 9 + 32752 + 8 - 65536);
  EXPECT_LT(heading.BoxWidth, 0);
}

TEST(MakeItemHeading, OneLessThanTheWrapIsCut) {
  HeadingMaker headings;
  // 9 + 32,751 + 7 is 32,767, the largest signed 16-bit value, so the width is still seen as too
  // great: 32,702 bytes are cut and 49 stay.
  NewsItem item = Item("01-09", std::string(32751, 'h'));
  ItemHeading heading = headings.MakeItemHeading(item);
  EXPECT_EQ(heading.FittedHeadline.size(), 49U);
  EXPECT_EQ(heading.BoxWidth, 66);
}

TEST(MakeRule, GivesThatManyRuleCharactersAndFailsBelowZero) {
  EXPECT_EQ(MakeRule(0), "");
  EXPECT_EQ(MakeRule(3), "\xC4\xC4\xC4");
  EXPECT_EQ(testing::ErrorCodeOf([] { MakeRule(-1); }), ErrorCode::kIllegalFunctionCall);
}

TEST(TrimBlanks, RemovesOnlySpacesAtTheEnds) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("    "), "");
  EXPECT_EQ(TrimBlanks(""), "");
  // The explicit length keeps the NUL, where a view of the bare literal would end. Tab and NUL
  // stand at the ends, so the blanks inside them must survive.
  const std::string_view tab_and_nul("\t a \0", 5);
  EXPECT_EQ(TrimBlanks(tab_and_nul), tab_and_nul);
}

}  // namespace
}  // namespace tiding
